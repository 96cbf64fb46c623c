// A round badge with an education's initials on a tint picked from its name,
// so the same name always looks the same.

import { SUBJECT_COLORS, tintClass } from './kit/subjects';
import { classNames } from './kit/format';

export function initials(name: string): string {
  const trimmed = name.trim();
  const words = trimmed.split(/\s+/).filter(Boolean);
  const letters =
    words.length >= 2
      ? Array.from(words[0])[0] + Array.from(words[1])[0]
      : Array.from(trimmed).slice(0, 2).join('');
  return letters.toUpperCase();
}

/** The tint of a name: a 32-bit hash over its characters, modulo the five colours. */
export function avatarColor(name: string): string {
  let hash = 0;
  for (const char of name) hash = (hash * 31 + char.charCodeAt(0)) >>> 0;
  return SUBJECT_COLORS[hash % SUBJECT_COLORS.length].key;
}

export function Avatar({ name, size = 32 }: { name: string; size?: number }) {
  return (
    <span
      className={classNames('avatar', tintClass(avatarColor(name)), 'bg-tint', 'text-tint')}
      style={{ width: size, height: size, fontSize: size * 0.38 }}
      aria-hidden="true"
    >
      {initials(name)}
    </span>
  );
}
