// The converter's work on one page, run in its Web Worker (odkaz-worker.js holds it with the core):
// the converted bytes, the citations with their books, and the doubtful ones, those that only the
// added families find. A page the core refuses comes back with the core's reason and no output.
'use strict';

function odkazConverterWork(odkaz, post) {
  // The charset the page's text is shown in, by the rule the core reads it by; only for showing the
  // books and the preview: the converted bytes are the core's.
  function pageCharset(bytes) {
    if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return 'utf-8';
    const head = new TextDecoder('latin1').decode(bytes.subarray(0, 4096));
    const declared = /charset\s*=\s*["']?\s*([A-Za-z0-9_:.-]+)/i.exec(head);
    if (declared) {
      const name = declared[1].toLowerCase();
      if (name === 'utf-8' || name === 'utf8') return 'utf-8';
      if (/^(iso-?8859-2|latin-?2|l2|iso_8859-2)$/.test(name)) return 'iso-8859-2';
      return 'windows-1250';
    }
    try {
      new TextDecoder('utf-8', {fatal: true}).decode(bytes);
      return 'utf-8';
    } catch {
      return 'windows-1250';
    }
  }

  function convertPage(bytes, options) {
    const output = odkaz.convert(bytes, options);
    const found = odkaz.findCitations(bytes, options);
    const books = options.books || odkaz.defaultBooks;
    const byTable = books === 'table' ? null : new Set(odkaz.findCitations(bytes, {...options, books: 'table'})
                                                           .map((c) => c.offset));
    const charset = pageCharset(bytes);
    const decoder = new TextDecoder(charset);
    const citations = found.map((c) => ({
      offset: c.offset,
      length: c.length,
      book: decoder.decode(c.book),
      text: decoder.decode(bytes.subarray(c.offset, c.offset + c.length)),
      osis: c.osis,
      href: c.href,
      doubtful: byTable !== null && !byTable.has(c.offset),
    }));
    return {output, citations, charset};
  }

  return (job) => {
    try {
      const result = convertPage(job.bytes, job.options);
      post({id: job.id, ...result}, [result.output.buffer]);
    } catch (e) {
      post({id: job.id, error: e instanceof Error ? e.message : String(e)});
    }
  };
}
