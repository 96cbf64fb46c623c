import { useLayoutEffect, useRef, useState } from 'react';

/** The element's content width, following its resizes; `initial` until it is measured. */
export function useWidth<T extends HTMLElement = HTMLDivElement>(initial: number) {
  const ref = useRef<T>(null);
  const [width, setWidth] = useState(initial);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return undefined;
    const measure = () => {
      const found = element.clientWidth;
      if (found > 0) setWidth(found);
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, width] as const;
}
