// Choosing pictures for an editor that takes them: on the desktop the host's
// dialog answers and the host copies the chosen files; in the preview the
// page's own chooser, a hidden file input that the editor renders.
import { useRef, type ReactElement } from 'react';
import { useAction } from '../shell/kit/useAction';
import { chooseInHostDialog, choosesInHostDialog } from './chooseFiles';
import { placeImageFiles, type ImageDropTarget } from './imageDropTargets';
import { IMAGE_ACCEPT, IMAGE_DIALOG_FILTER } from './imageFiles';

export interface PictureChooser {
  /** Opens the chooser; the pictures chosen go to the target. */
  choose: () => Promise<void>;
  /** The page's chooser, to render anywhere in the editor; null without a target. */
  input: ReactElement | null;
}

/** Chooses pictures into `target`, or nothing while it is null. */
export function usePictureChooser(target: ImageDropTarget | null): PictureChooser {
  const action = useAction();
  const fileInput = useRef<HTMLInputElement>(null);
  const choose = async () => {
    if (!choosesInHostDialog()) return fileInput.current?.click();
    const chosen = await action(chooseInHostDialog)(IMAGE_DIALOG_FILTER);
    if (chosen && target) await placeImageFiles(target, chosen);
  };
  const input = target && (
    <input
      ref={fileInput}
      type="file"
      accept={IMAGE_ACCEPT}
      multiple
      hidden
      onChange={(event) => {
        const files = [...(event.target.files ?? [])];
        event.target.value = '';
        void placeImageFiles(target, files);
      }}
    />
  );
  return { choose, input };
}
