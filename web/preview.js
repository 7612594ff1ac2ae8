// The preview of a converted page: the page's text with the anchors the core inserts, marked, for
// a sandboxed frame's srcdoc. Its policy lets nothing load (no image, style sheet or script of the
// page), a click on a link goes nowhere, and a refresh the page asks for is not made.
'use strict';

const kPreviewNonce = 'odkaz-preview';
const kPreviewHead =
  `<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; ` +
  `script-src 'nonce-${kPreviewNonce}'">` +
  '<style>a[data-odkaz-new]{background:#ffe27a;outline:1px solid #c99a00;border-radius:2px;color:#123;}' +
  'a[data-odkaz-new][data-odkaz-doubtful]{background:#ffb4a6;outline-color:#c0392b;}</style>' +
  `<script nonce="${kPreviewNonce}">for (const t of ['click', 'submit', 'auxclick'])` +
  ' addEventListener(t, (e) => e.preventDefault(), true);</script>';

function odkazEscapeAttribute(text) {
  return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
}

// input: the page's bytes; citations: the worker's, in the order of the page.
function odkazPreview(input, citations, charset) {
  const decoder = new TextDecoder(charset);
  const parts = [];
  let at = 0;
  for (const c of citations) {
    parts.push(decoder.decode(input.subarray(at, c.offset)));
    const title = odkazEscapeAttribute(`${c.osis} → ${c.href}`);
    parts.push(`<a href="${odkazEscapeAttribute(c.href)}" title="${title}" data-odkaz-new=""` +
               `${c.doubtful ? ' data-odkaz-doubtful=""' : ''}>`);
    parts.push(decoder.decode(input.subarray(c.offset, c.offset + c.length)), '</a>');
    at = c.offset + c.length;
  }
  parts.push(decoder.decode(input.subarray(at)));
  const page = parts.join('').replace(/http-equiv\s*=\s*(["']?)\s*refresh/gi, 'http-equiv=$1x-refresh');
  // The policy first, after a doctype so that the page keeps its mode.
  const doctype = /^\s*<!doctype[^>]*>/i.exec(page);
  const cut = doctype ? doctype[0].length : 0;
  return page.slice(0, cut) + kPreviewHead + page.slice(cut);
}
