// The page script: once the page is loaded, links the citations of its text where a reader sees
// them, with the options of the script element's data attributes:
//   <script src="odkaz-dom.js" data-url="https://example.cz/{usfm}[/{chapter}]" data-books="all"></script>
// It inserts the anchors and nothing else. Text inside links, scripts, styles, form fields, code,
// preformatted text, SVG and MathML, and anything the reader may edit stays as it is; should
// anything fail, the page stays as it was and the console says why.
'use strict';

function odkazLinkPage(script, makeCalls) {
  const kSkipped = new Set(['A', 'SCRIPT', 'STYLE', 'TEXTAREA', 'CODE', 'PRE', 'NOSCRIPT', 'OPTION', 'SELECT',
                            'TITLE', 'TEMPLATE', 'BUTTON', 'IFRAME', 'OBJECT']);
  const kHtml = 'http://www.w3.org/1999/xhtml';

  function options() {
    const data = script ? script.dataset : {};
    const o = {};
    if (data.url !== undefined) o.url = data.url;
    if (data.books !== undefined) o.books = data.books;
    if (data.host !== undefined) o.host = data.host;
    if (data.bookForms !== undefined) o.bookForms = data.bookForms;
    if (data.absolute !== undefined) o.absolute = data.absolute !== 'false';
    return o;
  }

  // The text as it stands in a page's source, so that the core reads it as text: "&", "<" and
  // ">" as references. at[i] is where the source's i-th character comes from in the text.
  function asSource(text) {
    if (!/[&<>]/.test(text)) return {source: text, at: null};
    let source = '';
    const at = [];
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      const written = c === '&' ? '&amp;' : c === '<' ? '&lt;' : c === '>' ? '&gt;' : c;
      source += written;
      for (let k = 0; k < written.length; ++k) at.push(i);
    }
    at.push(text.length);
    return {source, at};
  }

  function linkText(node, calls, o) {
    const {source, at} = asSource(node.data);
    const found = calls.findCitations(source, o);
    // From the last, so that the offsets before stay where they are.
    for (let k = found.length - 1; k >= 0; --k) {
      const c = found[k];
      const begin = at ? at[c.offset] : c.offset;
      const end = at ? at[c.offset + c.length] : c.offset + c.length;
      const cited = node.splitText(begin);
      cited.splitText(end - begin);
      const anchor = node.ownerDocument.createElement('a');
      anchor.setAttribute('href', c.href);
      cited.parentNode.replaceChild(anchor, cited);
      anchor.appendChild(cited);
    }
  }

  function link() {
    const body = document.body;
    if (!body) return;
    const o = options();
    const calls = makeCalls();
    const walker = document.createTreeWalker(body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
      acceptNode(node) {
        // Text with a lone surrogate, which has no UTF-8 form, is left as it is.
        if (node.nodeType === Node.TEXT_NODE)
          return /\S/.test(node.data) && !/\p{Cs}/u.test(node.data) ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
        if (node.namespaceURI !== kHtml || kSkipped.has(node.tagName) || node.isContentEditable) return NodeFilter.FILTER_REJECT;
        return NodeFilter.FILTER_SKIP;
      },
    });
    // The nodes first: linking splits them.
    const texts = [];
    for (let n = walker.nextNode(); n; n = walker.nextNode()) texts.push(n);
    for (const t of texts) linkText(t, calls, o);
  }

  function run() {
    try {
      link();
    } catch (e) {
      console.error(`odkaz: the citations were not linked: ${e && e.message}`);
    }
  }

  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', run, {once: true});
  else
    run();
}
