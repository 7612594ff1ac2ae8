// The package's calls over the WebAssembly core, for Node (index.js) and the page script
// (odkaz-dom.js) alike: the page as a Uint8Array gives the converted bytes, read in the page's
// encoding as the program reads it; a string gives a string, read as the text it is. The options
// are the library's, checked here so that a wrong name or type is a TypeError that says which.
'use strict';

function odkazCalls(core) {
  const kOptionTypes = {absolute: 'boolean', host: 'string', url: 'string', books: 'string', bookForms: 'string'};

  function checkedOptions(options) {
    if (options === undefined || options === null) return {};
    if (typeof options !== 'object') throw new TypeError('odkaz: the options must be an object');
    const checked = {};
    for (const [name, value] of Object.entries(options)) {
      const type = kOptionTypes[name];
      if (type === undefined)
        throw new TypeError(`odkaz: unknown option "${name}" (known: ${Object.keys(kOptionTypes).join(', ')})`);
      if (value === undefined) continue;
      if (typeof value !== type) throw new TypeError(`odkaz: the option "${name}" must be a ${type}`);
      if (type === 'string' && /\p{Cs}/u.test(value))
        throw new TypeError(`odkaz: the option "${name}" holds a lone surrogate`);
      checked[name] = value;
    }
    return checked;
  }

  // A string goes in as UTF-8 behind a byte-order mark, so that the core reads it as the text it
  // is whatever charset the page declares, and an empty comment, so that the text begins after
  // markup as it does in a page (the core takes the mark for a byte of the first word); the
  // prefix comes off the result.
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true});
  const kPrefix = encoder.encode('\uFEFF<!---->');
  const kPrefixUnits = '\uFEFF<!---->'.length;

  function textBytes(page) {
    if (/\p{Cs}/u.test(page)) throw new TypeError('odkaz: the page holds a lone surrogate, which has no UTF-8 form');
    const bytes = new Uint8Array(kPrefix.length + page.length * 3);
    bytes.set(kPrefix);
    const {written} = encoder.encodeInto(page, bytes.subarray(kPrefix.length));
    return bytes.subarray(0, kPrefix.length + written);
  }

  function pageBytes(page) {
    if (page instanceof Uint8Array) return page;
    throw new TypeError('odkaz: the page must be a string or a Uint8Array');
  }

  function convert(page, options) {
    const checked = checkedOptions(options);
    if (typeof page === 'string') return decoder.decode(core.convertBytes(textBytes(page), checked).subarray(kPrefix.length));
    return core.convertBytes(pageBytes(page), checked);
  }

  // The UTF-16 index of each byte offset of the UTF-8 bytes, for offsets in ascending order.
  function textIndexer(bytes) {
    let byte = 0;
    let index = 0;
    return (offset) => {
      for (; byte < offset; ++byte) {
        const b = bytes[byte];
        if ((b & 0xc0) !== 0x80) index += b >= 0xf0 ? 2 : 1;
      }
      return index;
    };
  }

  function findCitations(page, options) {
    const checked = checkedOptions(options);
    if (typeof page !== 'string') return core.findCitationsInBytes(pageBytes(page), checked);
    const bytes = textBytes(page);
    const indexOf = textIndexer(bytes);
    return core.findCitationsInBytes(bytes, checked).map((c) => {
      const offset = indexOf(c.offset) - kPrefixUnits;
      const end = indexOf(c.offset + c.length) - kPrefixUnits;
      return {...c, offset, length: end - offset, book: decoder.decode(c.book)};
    });
  }

  const defaults = core.defaults();
  return {convert, findCitations, version: defaults.version, defaultHost: defaults.host, defaultBooks: defaults.books};
}

if (typeof module === 'object' && module.exports) module.exports = odkazCalls;
