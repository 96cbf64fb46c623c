// Pictures go into the PowerPoint file once each, however many slides show
// them. pptxgenjs stores a picture anew for every slide that adds it (and
// only as base64 text), so slides get a tiny stand-in named after the
// picture, and afterwards every stand-in's relation is pointed at one media
// part per picture that holds the file's own bytes.

import JSZip from 'jszip';
import type { ExportPicture } from '../../../export/exportDocument';
import { zipParts } from '../../../export/zipParts';

/** A 1 × 1 PNG: what slides hold until the real picture is put in. */
export const STAND_IN_PNG = 'image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';

const PICTURE_NAME = /^Billede (\d+)$/;

/** The object name of the stand-in for picture number `index` (from 0). */
export const standInName = (index: number) => `Billede ${index + 1}`;

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * The presentation with each stand-in replaced by its picture
 * (`pictures[index]`, the index its name carries), each picture stored once
 * and without recompression, as the file's parts in order (each picture's
 * own bytes among them); the stand-ins are removed.
 */
export async function placePictures(pptx: Uint8Array, pictures: readonly ExportPicture[]): Promise<Uint8Array[]> {
  const zip = await JSZip.loadAsync(pptx);
  const standIns = new Set<string>();
  const used = new Set<number>();
  const mediaName = (index: number) => `billede-${index + 1}.${pictures[index].type === 'JPEG' ? 'jpeg' : 'png'}`;
  for (const slidePath of Object.keys(zip.files).filter((name) => /^ppt\/slides\/slide\d+\.xml$/.test(name))) {
    const xml = await zip.file(slidePath)!.async('string');
    const relsPath = slidePath.replace(/^ppt\/slides\//, 'ppt/slides/_rels/') + '.rels';
    let rels = await zip.file(relsPath)!.async('string');
    for (const [pic] of xml.matchAll(/<p:pic>[\s\S]*?<\/p:pic>/g)) {
      const name = /<p:cNvPr [^>]*?name="([^"]*)"/.exec(pic)?.[1] ?? '';
      const embed = /<a:blip r:embed="(rId\d+)"/.exec(pic)?.[1];
      const match = PICTURE_NAME.exec(name);
      const index = match ? Number(match[1]) - 1 : -1;
      if (!embed || !pictures[index]) continue;
      const relation = new RegExp(`(<Relationship Id="${escapeRegExp(embed)}"[^>]*?Target=")([^"]*)(")`);
      const target = relation.exec(rels)?.[2];
      if (!target) continue;
      standIns.add(target.replace(/^\.\.\//, 'ppt/'));
      rels = rels.replace(relation, `$1../media/${mediaName(index)}$3`);
      used.add(index);
    }
    zip.file(relsPath, rels);
  }
  for (const path of standIns) zip.remove(path);
  for (const index of used) zip.file(`ppt/media/${mediaName(index)}`, pictures[index].bytes);
  // Every part is stored, none packed: photos are packed already, and JSZip
  // gives each packed part a packer of about 270 kB, so the 150-odd small
  // XML parts of a 30-slide deck cost the page some 50 MB at once to save
  // about 200 kB of file.
  return zipParts(zip, { compression: 'STORE' });
}
