// The compiled runtime inside hunspell-asm, which ships no types for it.
declare module 'hunspell-asm/dist/cjs/lib/node/hunspell.js' {
  const createRuntime: (module: Record<string, unknown>) => unknown;
  export default createRuntime;
}
