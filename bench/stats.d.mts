export function seededRandom(seed: number): () => number;
export function percentile(values: readonly number[], share: number): number;
export function median(values: readonly number[]): number;
export function timeSync(run: () => unknown): number;
export function timed(work: () => unknown): Promise<number>;
export function printRow(label: string, figure: readonly number[], floor: readonly number[], goalMs: number): void;
