// Stands in, in the built interface, for Node's https module, which
// pptxgenjs loads only under Node to fetch pictures by address. Our slides
// hand it every picture as data, so the page never needs it.

export default {};
