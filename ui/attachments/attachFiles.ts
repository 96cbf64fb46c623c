// Storing a choice or a drop of several files: every file is tried, and the
// ones that failed are named with their reason in one message, so a student
// knows which to try again.

import { addAttachments, type AttachmentOwnerType, type PickedFile } from '../data/attachments';
import { UserFacingError } from '../data/failures';
import type { AttachmentRow } from '../data/orphanAttachments';
import { errorText } from '../shell/kit/errorText';

export function failedFilesMessage(failed: ReadonlyArray<{ file: PickedFile; error: unknown }>): string {
  const parts = failed.map(({ file, error }) => {
    const reason = errorText(error);
    return `“${file.name || 'Indsat billede'}”: ${/[.!?]$/.test(reason) ? reason : `${reason}.`}`;
  });
  return `Kunne ikke vedhæfte ${parts.join(' ')}`;
}

/** Stores the files in order; rejects naming the failed ones once the others are stored. */
export async function attachFiles(
  ownerType: AttachmentOwnerType,
  ownerId: string,
  files: readonly PickedFile[],
): Promise<AttachmentRow[]> {
  const { added, failed } = await addAttachments(ownerType, ownerId, files);
  if (failed.length > 0) {
    for (const { error } of failed) console.error(error);
    throw new UserFacingError(failedFilesMessage(failed));
  }
  return added;
}
