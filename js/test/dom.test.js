// The page script in headless Chromium: on every real page and a page of our own, the DOM with
// the inserted anchors taken out is the page's own DOM, and the anchors are the ones the native
// program writes, but for those inside what the script leaves alone (code, pre, form fields, SVG,
// editable text). A page whose script cannot run stays as it was.
//   node dom.test.js PACKAGE_DIR NATIVE_BUILD_DIR MODULES_DIR (where playwright-core is installed)
// Chromium is /usr/bin/chromium or ODKAZ_CHROMIUM; without it the test is skipped (exit status 77).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const [packageDir, nativeBuild, modulesDir] = process.argv.slice(2);
const program = path.join(nativeBuild || '', 'odkaz');
const chromium = process.env.ODKAZ_CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(chromium)) {
  console.log(`skipped: no Chromium at ${chromium} (set ODKAZ_CHROMIUM)`);
  process.exit(77);
}
if (!fs.existsSync(program)) {
  console.error(`the native program is not in "${nativeBuild || ''}": build it first (the README's test command)`);
  process.exit(1);
}
const driver = path.join(path.resolve(modulesDir), 'playwright-core');
if (!fs.existsSync(driver)) {
  console.log(`skipped: no playwright-core in ${modulesDir} (npm ci in the tools folder installs it; it needs Node 20)`);
  process.exit(77);
}
const {chromium: browserType} = require(driver);
const domScript = fs.readFileSync(path.join(packageDir, 'odkaz-dom.js'));

const kTemplate = 'https://odkaz.test/{osis}/{usfm}[/{chapter}][#v{verse}]';
const kRuns = [
  {args: ['--books=table', `--url=${kTemplate}`], data: {url: kTemplate}},
  {args: ['--books=all', `--url=${kTemplate}`], data: {url: kTemplate, books: 'all'}},
];

// The page's bytes with the script element first in its head (or at its top): Latin-1 keeps
// every byte as it is.
function withScript(bytes, data) {
  const attributes = Object.entries(data).map(([k, v]) => ` data-${k}="${v}"`).join('');
  const tag = `<script src="/odkaz-dom.js"${attributes}></script>`;
  const page = bytes.toString('latin1');
  const head = page.search(/<head[^>]*>/i);
  const at = head < 0 ? 0 : head + page.slice(head).indexOf('>') + 1;
  return Buffer.from(page.slice(0, at) + tag + page.slice(at), 'latin1');
}

// In the page before its scripts: the anchors it had of its own, once its DOM is there.
const kRecordOwnAnchors = `document.addEventListener('DOMContentLoaded', () => {
  window.ownAnchors = new Set(document.querySelectorAll('a'));
});`;

// The page's serialized DOM with the anchors the script inserted taken out, and those anchors.
function takeOutInserted() {
  const inserted = [...document.querySelectorAll('a')].filter((a) => !window.ownAnchors.has(a));
  const anchors = inserted.map((a) => [a.getAttribute('href'), a.textContent, a.attributes.length, a.childNodes.length]);
  for (const a of inserted) a.replaceWith(...a.childNodes);
  return {dom: document.documentElement.outerHTML, anchors};
}

// The native program's anchors in its output's DOM (the template's addresses) but for those the
// script leaves alone, each with its href and text, and the DOM with all of them taken out.
function nativeAnchors(prefix) {
  const alone = 'a a, script a, style a, textarea a, code a, pre a, noscript a, option a, select a, title a, ' +
                'template a, button a, iframe a, object a, [contenteditable]:not([contenteditable="false"]) a';
  const ours = [...document.querySelectorAll('a')].filter((a) => (a.getAttribute('href') || '').startsWith(prefix));
  const kept = ours.filter((a) => !a.matches(alone) && a.namespaceURI === 'http://www.w3.org/1999/xhtml' &&
                                  !a.closest('svg, math'));
  const anchors = kept.map((a) => [a.getAttribute('href'), a.textContent, 1, a.childNodes.length]);
  for (const a of ours) a.replaceWith(...a.childNodes);
  return {dom: document.documentElement.outerHTML, anchors};
}

async function main() {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'odkaz-chromium-'));
  const context = await browserType.launchPersistentContext(profile, {
    executablePath: chromium,
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...(root ? ['--no-sandbox'] : [])],
  });
  const problems = [];
  try {
    await context.addInitScript(kRecordOwnAnchors);
    const errors = [];
    // Every address is answered here: the pages, the script, and nothing from outside.
    const served = new Map();
    await context.route('**/*', (route) => {
      const url = new URL(route.request().url());
      const page = served.get(url.host + url.pathname);
      // The script for the pages of odkaz.test; on plain.test it cannot be loaded.
      if (url.host === 'odkaz.test' && url.pathname === '/odkaz-dom.js')
        return route.fulfill({body: domScript, contentType: 'text/javascript'});
      if (page) return route.fulfill({body: page.bytes, headers: page.headers});
      return route.fulfill({status: 404, body: ''});
    });
    const open = async (host, name, bytes, charset, extraHeaders = {}) => {
      served.set(`${host}/${name}`, {bytes, headers: {'content-type': `text/html; charset=${charset}`, ...extraHeaders}});
      const tab = await context.newPage();
      tab.on('pageerror', (e) => errors.push(`${name}: ${e.message}`));
      tab.on('console', (m) => { if (m.type() === 'error' && m.text().startsWith('odkaz:')) errors.push(`${name}: ${m.text()}`); });
      await tab.goto(`http://${host}/${name}`, {waitUntil: 'load'});
      return tab;
    };

    // Our own page: what the script leaves alone, and the text around it.
    const own = Buffer.from(`<!DOCTYPE html><html><head><title>Gn 1,1</title><style>/* Gn 1,2 */</style></head><body>
<p>Viz Gn 1,2-5.7; Mt 5 a <b>Ž 23</b>, &lt;b&gt; (Sk 1, 8) &amp; 1K 13,4&nbsp;a J&nbsp;3,16.</p>
<p><a href="x">Gn 2,1</a> <code>Gn 2,2</code> <pre>Gn 2,3</pre> <textarea>Gn 2,4</textarea>
<select><option>Gn 2,5</option></select> <button>Gn 2,6</button> <noscript>Gn 2,7</noscript>
<svg><text>Gn 2,8</text></svg> <div contenteditable="true">Gn 2,9 <span>Gn 2,10</span></div>
<div contenteditable="false">Ex 3,14</div> <script>var s = "Gn 2,11";</script>
<script>document.currentScript.after(document.createTextNode('Gn 2,12 \\uD800'))</script><span>Ex 3,15</span></p></body></html>`);
    {
      const tab = await open('odkaz.test', 'own.htm', withScript(own, {url: kTemplate}), 'utf-8');
      const {anchors} = await tab.evaluate(takeOutInserted);
      const found = anchors.map(([href, text]) => `${text} ${href}`);
      const expected = [['Gn 1,2', 'Gen/GEN/1#v2'], ['5', 'Gen/GEN/1#v5'], ['7', 'Gen/GEN/1#v7'], ['Mt 5', 'Matt/MAT/5'],
                        ['Ž 23', 'Ps/PSA/23'], ['Sk 1, 8', 'Acts/ACT/1#v8'], ['1K 13,4', '1Cor/1CO/13#v4'],
                        ['J\u00a03,16', 'John/JHN/3#v16'], ['Ex 3,14', 'Exod/EXO/3#v14'], ['Ex 3,15', 'Exod/EXO/3#v15']]
        .map(([text, at]) => `${text} https://odkaz.test/${at}`);
      if (found.join('\n') !== expected.join('\n'))
        problems.push(`own page: the anchors are ${found.join(' | ')}\n  instead of ${expected.join(' | ')}`);
      await tab.close();
    }

    // A page whose script cannot run, blocked by the page's policy or missing, stays as it was.
    for (const [host, headers] of [['odkaz.test', {'content-security-policy': "script-src 'self'"}], ['plain.test', {}]]) {
      const name = 'own.htm';
      const tab = await open(host, name, withScript(own, {url: kTemplate}), 'utf-8', headers);
      const {anchors} = await tab.evaluate(takeOutInserted);
      if (anchors.length) problems.push(`${host}/${name}: ${anchors.length} anchors though the script could not run`);
      // Blocked by the policy, the script says why on the console.
      if (host === 'odkaz.test' && !errors.some((e) => e.includes('odkaz: the citations were not linked')))
        problems.push(`${host}/${name}: the script failed without a word on the console`);
      errors.length = 0;
      await tab.close();
    }

    const dir = process.env.ODKAZ_REAL_PAGES || '/work/shared/realdata';
    const names = fs.existsSync(dir) ? fs.readdirSync(dir).filter((n) => /\.html?$/i.test(n)).sort() : [];
    if (names.length === 0) console.log(`no real pages in ${dir}: only our own page was tried`);
    let pages = 0;
    for (const name of names) {
      const bytes = fs.readFileSync(path.join(dir, name));
      const charset = /cp1250/.test(name) ? 'windows-1250' : 'utf-8';
      for (const {args, data} of kRuns) {
        const what = `${name} ${args.join(' ')}`;
        const linked = await open('odkaz.test', name, withScript(bytes, data), charset);
        const byScript = await linked.evaluate(takeOutInserted);
        await linked.close();
        const original = await open('plain.test', name, withScript(bytes, data), charset);
        const before = await original.evaluate(takeOutInserted);
        await original.close();
        const native = execFileSync(program, ['-q', ...args, '-'], {input: bytes});
        const converted = await open('plain.test', `native-${name}`, withScript(native, data), charset);
        const byProgram = await converted.evaluate(nativeAnchors, 'https://odkaz.test/');
        await converted.close();
        if (byScript.dom !== before.dom) problems.push(`${what}: the DOM without the inserted anchors is not the page's`);
        if (byProgram.dom !== before.dom) problems.push(`${what}: the program's output without its anchors is not the page's DOM`);
        const a = byScript.anchors.map((x) => JSON.stringify(x));
        const b = byProgram.anchors.map((x) => JSON.stringify(x));
        if (a.join('\n') !== b.join('\n')) {
          const first = a.findIndex((x, i) => x !== b[i]);
          problems.push(`${what}: ${a.length} anchors against the program's ${b.length}; the first that differs: ` +
                        `${a[first]} against ${b[first]}`);
        }
        if (b.length === 0 && name.startsWith('01')) problems.push(`${what}: no anchors at all`);
        ++pages;
      }
    }
    problems.push(...errors);
    if (problems.length === 0) console.log(`the script linked ${pages} page loads as the program does`);
  } finally {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  for (const p of problems) console.error(p);
  process.exit(problems.length ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
