// A 100-page document in the stored rich-text format: 240,000 characters of
// headings, paragraphs, bullet lists, one table and 20 note links.

const WORDS = ['celle', 'membran', 'energi', 'proces', 'vækst', 'analyse', 'forsøg', 'resultat', 'teori', 'model'];

function sentence(seed, length) {
  let text = '';
  for (let i = 0; text.length < length; i += 1) text += `${WORDS[(seed + i * 7) % WORDS.length]} `;
  return `${text.slice(0, length - 1)}.`;
}

const text = (value) => ({ type: 'text', text: value });
const paragraph = (...content) => ({ type: 'paragraph', content });

/** The document and the number of characters of text in it. */
export function bigDocument(linkTargets) {
  const blocks = [];
  let chars = 0;
  let links = 0;
  let table = false;
  for (let page = 0; chars < 240_000; page += 1) {
    const heading = `Afsnit ${page + 1}`;
    blocks.push({ type: 'heading', attrs: { level: (page % 3) + 1 }, content: [text(heading)] });
    chars += heading.length;
    for (let p = 0; p < 4; p += 1) {
      const body = sentence(page * 4 + p, 480);
      if (p === 0 && links < linkTargets.length) {
        const target = linkTargets[links++];
        blocks.push(paragraph(text(body), { type: 'noteLink', attrs: { note: target.id, label: target.title } }));
        chars += body.length + target.title.length;
      } else {
        blocks.push(paragraph(text(body)));
        chars += body.length;
      }
    }
    const items = [sentence(page, 60), sentence(page + 1, 60), sentence(page + 2, 60)];
    blocks.push({ type: 'bulletList', content: items.map((item) => ({ type: 'listItem', content: [paragraph(text(item))] })) });
    chars += 180;
    if (!table && page === 50) {
      table = true;
      const cell = (type, value) => ({ type, attrs: { colspan: 1, rowspan: 1, colwidth: null }, content: [paragraph(text(value))] });
      const row = (type, r) => ({ type: 'tableRow', content: [0, 1, 2].map((c) => cell(type, `R${r}K${c}`)) });
      blocks.push({ type: 'table', content: [row('tableHeader', 0), row('tableCell', 1), row('tableCell', 2)] });
      chars += 36;
    }
  }
  return { doc: { type: 'doc', content: blocks }, chars };
}
