// The help line to the maker: a new message in the student's own mail
// program, with nothing of their data in it. The address is a build setting
// (TAVRUN_SUPPORT_EMAIL, handed to the interface build by CMake); without one
// the help box is left out.

import { APP_NAME, APP_VERSION } from '../../shell/kit/brand';

export const SUPPORT_EMAIL: string = (import.meta.env.TAVRUN_SUPPORT_EMAIL as string | undefined) ?? '';

/** The mailto address of a help message to `address`, subject and body URI-encoded. */
export function helpMailUrl(address: string): string {
  const subject = `${APP_NAME} ${APP_VERSION} — hjælp`;
  const body = [
    'Hej BELKAR,',
    '',
    `(Skriv dit problem her. Noter og filer fra ${APP_NAME} følger ikke med.)`,
    '',
    '—',
    `Version ${APP_VERSION}`,
  ].join('\n');
  return `mailto:${address}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}
