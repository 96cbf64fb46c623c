// The calculator on input built to run away: ((x+y)^12)^12 must answer
// "Tallene bliver for store." in under 100 ms.
//
//   npx vite-node bench/textcheck/calc.bench.ts
//
// Floor: the same call on "2+3", the cost of a calculation that does no
// algebra, measured in the same run. Printed: the median of 50 runs of each
// and their ratio, and the slowest single run of the runaway input.

import { calc } from '../../ui/editors/abc/calc';
import { median, timeSync } from '../stats.mjs';

const RUNS = 50;
const RUNAWAY = ['((x+y)^12)^12', '((a+b+c+d+e+f)^4)^3', '(a+b+c+d+e+f+g+h+i+j)^12'];

const timings = (input: string) => Array.from({ length: RUNS }, () => timeSync(() => calc(input)));

const floor = median(timings('2+3'));
console.log(`floor "2+3": median ${floor.toFixed(3)} ms`);
for (const input of RUNAWAY) {
  const answer = calc(input);
  const times = timings(input);
  const slowest = Math.max(...times);
  const ok = slowest < 100;
  console.log(
    `${input}: "${answer.text}" median ${median(times).toFixed(2)} ms, slowest ${slowest.toFixed(2)} ms ` +
      `(goal < 100 ms ${ok ? 'met' : 'MISSED'}), ${(median(times) / floor).toFixed(0)}× the floor`,
  );
}
