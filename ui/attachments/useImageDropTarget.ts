import { useEffect, useRef } from 'react';
import { pushImageDropTarget, type ImageDropTarget } from './imageDropTargets';

/** Makes the target the newest one while the component is mounted; the latest target given is used at drop time. */
export function useImageDropTarget(target: ImageDropTarget | null): void {
  const holder = useRef<{ current: ImageDropTarget } | null>(null);
  if (target) {
    if (holder.current) holder.current.current = target;
    else holder.current = { current: target };
  }
  const active = target !== null;
  useEffect(() => {
    if (!active || !holder.current) return undefined;
    return pushImageDropTarget(holder.current);
  }, [active]);
}
