// How the browser preview hands the student a file: a download through a
// temporary link. The address stays valid a while after the click, since a
// browser may only start reading it once the click has returned.

const DOWNLOAD_RELEASE_MS = 10_000;

export function downloadInBrowser(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_RELEASE_MS);
}
