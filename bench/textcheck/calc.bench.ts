// The calculator on input built to run away: ((x+y)^12)^12 must answer
// "Tallene bliver for store." in under 100 ms.
//
//   npx vite-node bench/textcheck/calc.bench.ts
//
// Floor: the same call on "2+3", the cost of a calculation that does no
// algebra, measured in the same run. Printed: the median of 50 runs of each
// and their ratio, and the slowest single run of the runaway input.

import { performance } from 'node:perf_hooks';
import { calc } from '../../ui/editors/abc/calc';

const RUNS = 50;
const RUNAWAY = ['((x+y)^12)^12', '((a+b+c+d+e+f)^4)^3', '(a+b+c+d+e+f+g+h+i+j)^12'];

function timings(input: string): number[] {
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now();
    calc(input);
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b);
}

const median = (sorted: number[]) => sorted[Math.floor(sorted.length / 2)];
const floor = median(timings('2+3'));
console.log(`floor "2+3": median ${floor.toFixed(3)} ms`);
for (const input of RUNAWAY) {
  const answer = calc(input);
  const times = timings(input);
  const ok = times[times.length - 1] < 100;
  console.log(
    `${input}: "${answer.text}" median ${median(times).toFixed(2)} ms, slowest ${times[times.length - 1].toFixed(2)} ms ` +
      `(goal < 100 ms ${ok ? 'met' : 'MISSED'}), ${(median(times) / floor).toFixed(0)}× the floor`,
  );
}
