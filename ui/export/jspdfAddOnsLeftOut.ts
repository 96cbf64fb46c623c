// Stands in, in the built interface, for html2canvas, DOMPurify and canvg:
// jsPDF loads them only for its HTML and SVG add-ons, which the document
// writers never call. Left out, they cost neither the build nor the page; a
// call that reached them would fail here instead.

export default function leftOut(): never {
  throw new Error("jsPDF's HTML and SVG add-ons are not part of this build");
}
