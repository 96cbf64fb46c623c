// A select must be able to show the value it holds. A stored value that is no
// longer among the choices (an archived subject, a kind this version does not
// list) stays as an extra option, so saving the dialog never drops it.

export interface SelectOption {
  value: string;
  label: string;
}

/** The options, with the current value added at the end when none of them holds it. */
export function withCurrentOption(options: readonly SelectOption[], current: string, label: string = current): SelectOption[] {
  if (options.some((option) => option.value === current)) return [...options];
  return [...options, { value: current, label }];
}
