// The converter page in headless Chromium, opened from the disk: a folder of our own pages (with a
// page the core refuses and a file that is no page) and the real pages are converted with each
// link target and family of forms, and the downloaded bytes, of one page and the zip's entries,
// are the native program's with the same options. The links counted per page are the program's
// anchors, the preview marks them, a drop converts, the language follows the browser and its
// switch, a bad template is told, and no request leaves the page's own files.
//   node page.test.js SITE_DIR NATIVE_BUILD_DIR MODULES_DIR (where playwright-core is installed)
// With ODKAZ_SCREENSHOT=FILE it also saves a picture of the page with the sample converted.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync, spawnSync} = require('node:child_process');
const {openSite, converted} = require('./browser.js');

const [siteDir, nativeBuild, modulesDir] = process.argv.slice(2);
const program = path.join(nativeBuild || '', 'odkaz');
if (!fs.existsSync(program)) {
  console.error(`the native program is not in "${nativeBuild || ''}": build it first (the README's test command)`);
  process.exit(1);
}
const source = path.resolve(__dirname, '..', '..');
const strings = (() => {
  const text = fs.readFileSync(path.join(siteDir, 'strings.js'), 'utf8');
  return new Function(`${text}; return odkazStrings;`)();
})();

const kTemplate = 'https://bible.test/{usfm}[/{chapter}][#v{verse}]';
const kRuns = [
  {form: {target: 'relative', books: 'table'}, args: ['--books=table']},
  {form: {target: 'absolute', books: 'table,names', host: 'bible.test:8080'},
   args: ['--books=table,names', '-a', '--host=bible.test:8080']},
  {form: {target: 'biblenet', books: 'all'}, args: ['--books=all', '--url=https://www.biblenet.cz/b/{osis}[/{chapter}]']},
  {form: {target: 'template', books: 'table,ecumenical', template: kTemplate},
   args: ['--books=table,ecumenical', `--url=${kTemplate}`]},
];

function native(args, file) {
  const run = spawnSync(program, ['-q', ...args, '-o', '-', file]);
  return run.status === 0 ? run.stdout : null;
}
const same = (bytes, expected) => expected !== null && expected !== undefined && bytes.equals(expected);
const anchorCount = (bytes) => bytes.toString('latin1').split('<A HREF="').length - 1;

// Our own folder: the sample, a page of our own in Windows-1250 one folder down, a page in UTF-16
// (refused) and a text file (not a page, left out).
function ownFolder() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'odkaz-page-'));
  const dir = path.join(top, 'stranky');
  fs.mkdirSync(path.join(dir, 'kazani'), {recursive: true});
  fs.copyFileSync(path.join(source, 'examples', 'ukazka.htm'), path.join(dir, 'ukazka.htm'));
  const own = '<html><head><meta http-equiv="Content-Type" content="text/html; charset=windows-1250"></head>' +
              '<body><p>Čteme Gn 1,2-5.7; Mt 5 a Sk 1, 8. Žalm 23 a Jan 3,16, také Skutky 2,1 a Jk 1,5.</p></body></html>';
  // Windows-1250 by hand for the few letters used: Č 0xC8, Ž 0x8E, č 0xE8.
  const cp1250 = Buffer.from(own.replace(/Č/g, '\xc8').replace(/Ž/g, '\x8e').replace(/č/g, '\xe8'), 'latin1');
  fs.writeFileSync(path.join(dir, 'kazani', 'nedele.htm'), cp1250);
  fs.writeFileSync(path.join(dir, 'utf16.htm'), Buffer.concat([Buffer.from([0xff, 0xfe]),
                                                                Buffer.from('<p>Gn 1,1</p>', 'utf16le')]));
  fs.writeFileSync(path.join(dir, 'poznamky.txt'), 'Gn 1,1\n');
  return {top, dir};
}

function unzip(file) {
  const script = 'import zipfile,sys,json,base64\nz=zipfile.ZipFile(sys.argv[1])\n' +
                 'print(json.dumps({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()}))';
  const entries = JSON.parse(execFileSync('python3', ['-c', script, file], {maxBuffer: 1 << 28}));
  return new Map(Object.entries(entries).map(([n, b]) => [n, Buffer.from(b, 'base64')]));
}

async function main() {
  // A browser of its own for each run, which starts from a page as a person opens it.
  const foreign = [];
  const errors = [];
  let site = null;
  let tab = null;
  const restart = async (how = {locale: 'cs-CZ'}) => {
    if (site) {
      foreign.push(...site.foreign);
      errors.push(...site.errors);
      await site.close();
    }
    site = await openSite(siteDir, modulesDir, how);
    tab = site.tab;
  };
  await restart();
  const problems = [];
  let compared = 0;
  const {top, dir} = ownFolder();
  const realDir = process.env.ODKAZ_REAL_PAGES || '/work/shared/realdata';
  const real = fs.existsSync(realDir) ? fs.readdirSync(realDir).filter((n) => /\.html?$/i.test(n)).sort() : [];
  if (real.length === 0) console.log(`no real pages in ${realDir}: only our own pages were tried`);
  try {
    const text = (selector) => tab.locator(selector).first().textContent();
    if (await text('h1') !== strings.cs.title) problems.push(`in a Czech browser the heading is "${await text('h1')}"`);
    if (await tab.getAttribute('body', 'data-worker') !== 'yes') problems.push('the page converts without a worker');

    const setForm = async (form) => {
      if (form.host !== undefined || form.target === 'absolute') {
        await tab.selectOption('#target', form.target);
        await tab.fill('#host', form.host || '');
        await tab.dispatchEvent('#host', 'change');
      }
      if (form.template !== undefined) {
        await tab.selectOption('#target', form.target);
        await tab.fill('#template', form.template);
        await tab.dispatchEvent('#template', 'change');
      }
      await tab.selectOption('#target', form.target);
      await tab.selectOption('#books', form.books);
    };
    const rows = () => tab.$$eval('#results tbody tr', (trs) => trs.map((tr) => ({
      path: tr.cells[0].textContent, outcome: tr.cells[1].textContent, links: tr.cells[2].textContent,
      doubtful: tr.cells[3].textContent, refused: tr.classList.contains('refused')})));
    // Headless Chromium drops one of many downloads that come fast (one in eleven here) with no
    // word: a click that starts none within two seconds is made again, three times at most.
    const download = async (click) => {
      for (let attempt = 1; ; ++attempt) {
        const started = tab.waitForEvent('download', {timeout: 2000});
        await click();
        try {
          const file = await started;
          return {name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path())};
        } catch (e) {
          if (attempt === 4) throw e;
        }
      }
    };


    for (const {form, args} of kRuns) {
      const what = args.join(' ');
      await restart();
      await setForm(form);

      // The folder, chosen with the folder input: the zip keeps its name and its subfolder.
      await tab.setInputFiles('#folder', dir);
      await converted(tab);
      const folderRows = await rows();
      const expectedPaths = ['stranky/kazani/nedele.htm', 'stranky/ukazka.htm', 'stranky/utf16.htm'];
      if (folderRows.map((r) => r.path).join() !== expectedPaths.join())
        problems.push(`${what}: the folder's rows are ${folderRows.map((r) => r.path).join()}`);
      const refused = folderRows.find((r) => r.path === 'stranky/utf16.htm');
      if (!refused || !refused.refused || !/UTF-16/.test(refused.outcome))
        problems.push(`${what}: the UTF-16 page is not refused with its reason: ${refused && refused.outcome}`);
      const zip = await download(() => tab.click('#download-all'));
      if (zip.name !== 'stranky.zip') problems.push(`${what}: the zip is named ${zip.name}`);
      const entries = unzip(await (async () => {
        const f = path.join(top, 'out.zip');
        fs.writeFileSync(f, zip.bytes);
        return f;
      })());
      if ([...entries.keys()].sort().join() !== expectedPaths.slice(0, 2).join())
        problems.push(`${what}: the zip holds ${[...entries.keys()].join()}`);
      for (const [name, bytes] of entries) {
        const expected = native(args, path.join(top, name));
        if (!same(bytes, expected)) problems.push(`${what}: ${name} in the zip is not the program's`);
        ++compared;
      }
      if (native(args, path.join(dir, 'utf16.htm')) !== null) problems.push('the program converts the UTF-16 page');
      for (const r of folderRows.filter((row) => !row.refused)) {
        const file = path.join(top, r.path);
        const n = anchorCount(native(args, file)) - anchorCount(fs.readFileSync(file));
        if (Number(r.links) !== n) problems.push(`${what}: ${r.path} counts ${r.links} links, the program inserts ${n}`);
        // Doubtful: what the table alone does not find.
        const table = anchorCount(native(args.filter((a) => !a.startsWith('--books')).concat('--books=table'), file)) -
                      anchorCount(fs.readFileSync(file));
        if (Number(r.doubtful) !== n - table)
          problems.push(`${what}: ${r.path} has ${r.doubtful} doubtful, the table alone misses ${n - table}`);
      }

      // The real pages and the sample, chosen as files: each downloaded alone and in the zip.
      if (real.length) {
        const files = real.map((n) => path.join(realDir, n));
        await tab.setInputFiles('#pages', files);
        await converted(tab);
        const realRows = await rows();
        const all = unzip(await (async () => {
          const f = path.join(top, 'real.zip');
          fs.writeFileSync(f, (await download(() => tab.click('#download-all'))).bytes);
          return f;
        })());
        for (let i = 0; i < realRows.length; ++i) {
          const name = realRows[i].path;
          const expected = native(args, path.join(realDir, name));
          if (realRows[i].refused) {
            if (expected !== null) problems.push(`${what}: ${name} is refused: ${realRows[i].outcome}`);
            continue;
          }
          const button = tab.locator('#results tbody tr').nth(i).locator('button[data-action="download"]');
          const single = await download(() => button.click());
          if (single.name !== name) problems.push(`${what}: ${name} downloads as ${single.name}`);
          if (!same(single.bytes, expected)) problems.push(`${what}: ${name} alone is not the program's`);
          if (!all.has(name) || !same(all.get(name), expected)) problems.push(`${what}: ${name} in the zip is not the program's`);
          compared += 2;
        }
      }
    }

    // The preview of the sample: the inserted anchors marked, a click going nowhere.
    await restart({locale: 'cs-CZ', viewport: {width: 960, height: 800}});
    await setForm(kRuns[0].form);
    await tab.setInputFiles('#folder', dir);
    await converted(tab);
    await tab.click('#results tbody tr:nth-child(2) button[data-action="show"]');
    const frame = tab.frameLocator('#preview');
    await frame.locator('body').waitFor();
    const marked = await frame.locator('a[data-odkaz-new]').count();
    const sampleLinks = (await rows())[1].links;
    if (String(marked) !== sampleLinks) problems.push(`the preview marks ${marked} anchors of ${sampleLinks}`);
    if (marked) {
      await frame.locator('a[data-odkaz-new]').first().click();
      if (await tab.locator('#preview').evaluate((f) => f.contentWindow.length) !== 0 || site.foreign.length)
        problems.push('a click in the preview went somewhere');
    }
    if (!(await tab.locator('#detail-books').textContent()).includes('Gen'))
      problems.push('the sample\'s books are not listed');

    // With every family, our own page's doubtful citations listed and marked.
    await tab.selectOption('#books', 'all');
    await converted(tab);
    await tab.click('#results tbody tr:nth-child(1) button[data-action="show"]');
    await frame.locator('body').waitFor();
    const listed = await tab.locator('#detail-doubtful li').allTextContents();
    const doubtfulCount = (await rows())[0].doubtful;
    const markedDoubtful = await frame.locator('a[data-odkaz-doubtful]').allTextContents();
    if (String(listed.length) !== doubtfulCount || listed.length === 0 ||
        markedDoubtful.join() !== listed.map((l) => l.split(' → ')[0]).join())
      problems.push(`doubtful: ${doubtfulCount} counted, listed ${listed.join(' | ')}, marked ${markedDoubtful.join(' | ')}`);
    if (process.env.ODKAZ_SCREENSHOT) await tab.screenshot({path: process.env.ODKAZ_SCREENSHOT, fullPage: true});

    // The switch to English.
    await tab.click('#language');
    if (await text('h1') !== strings.en.title || await tab.getAttribute('html', 'lang') !== 'en')
      problems.push('the language switch does not give English');

    // A page dropped on the page.
    await tab.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(['<p>Viz Mt 5,3 a Ř 3,23n.</p>'], 'dropped.htm', {type: 'text/html'}));
      document.getElementById('drop').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true,
                                                                           cancelable: true}));
    });
    await tab.waitForFunction(() => document.querySelector('#results tbody tr td')?.textContent === 'dropped.htm');
    await converted(tab);
    const dropped = await rows();
    if (dropped.length !== 1 || dropped[0].links !== '2') problems.push(`the dropped page: ${JSON.stringify(dropped)}`);

    // A template the core cannot use is told, and nothing is converted.
    await setForm({target: 'template', books: 'table', template: 'https://bible.test/{book}'});
    await tab.waitForFunction(() => /\{book\}/.test(document.getElementById('status').textContent));
    if ((await rows()).length) problems.push('a bad template still converted');

    // A folder dropped: its entries read in batches, the pages of its subfolder with their paths,
    // the file that is no page left out.
    await restart();
    const droppedFolder = {'slozka/a.htm': '<p>Gn 1,1 a Ž 23.</p>', 'slozka/b.txt': 'Gn 1,1',
                           'slozka/pod/c.html': '<p>Mt 5 a J 3,16</p>'};
    await tab.evaluate((files) => {
      const entry = (fullPath) => {
        const name = fullPath.split('/').pop();
        if (fullPath in files)
          return {isFile: true, isDirectory: false, name, fullPath: `/${fullPath}`,
                  file: (ok) => setTimeout(() => ok(new File([files[fullPath]], name)))};
        const children = [...new Set(Object.keys(files).filter((p) => p.startsWith(`${fullPath}/`))
          .map((p) => `${fullPath}/${p.slice(fullPath.length + 1).split('/')[0]}`))].map(entry);
        const batches = children.map((c) => [c]);
        return {isFile: false, isDirectory: true, name, fullPath: `/${fullPath}`,
                createReader: () => ({readEntries: (ok) => setTimeout(() => ok(batches.shift() || []))})};
      };
      const event = new Event('drop', {bubbles: true, cancelable: true});
      const item = {kind: 'file', webkitGetAsEntry: () => entry('slozka'), getAsFile: () => null};
      Object.defineProperty(event, 'dataTransfer', {value: {items: [item]}});
      document.getElementById('drop').dispatchEvent(event);
    }, droppedFolder);
    await tab.waitForFunction(() => document.querySelectorAll('#results tbody tr').length === 2);
    await converted(tab);
    const droppedRows = await rows();
    if (droppedRows.map((r) => `${r.path} ${r.links}`).join() !== 'slozka/a.htm 2,slozka/pod/c.html 2')
      problems.push(`the dropped folder: ${JSON.stringify(droppedRows)}`);
    const droppedZip = await download(() => tab.click('#download-all'));
    const droppedFile = path.join(top, droppedZip.name);
    fs.writeFileSync(droppedFile, droppedZip.bytes);
    for (const [name, bytes] of unzip(droppedFile)) {
      const file = path.join(top, 'dropped', name);
      fs.mkdirSync(path.dirname(file), {recursive: true});
      fs.writeFileSync(file, droppedFolder[name] || '');
      if (!(name in droppedFolder) || !same(bytes, native(['--books=table'], file)))
        problems.push(`the dropped folder's zip: ${name} is not the program's`);
    }

    // In an English browser where no worker starts, the page converts on its own thread.
    await restart({locale: 'en-US', initScript: 'window.Worker = function () { throw new Error("no workers"); };'});
    if (await text('h1') !== strings.en.title) problems.push(`in an English browser the heading is "${await text('h1')}"`);
    if (await tab.getAttribute('body', 'data-worker') !== 'no') problems.push('the page without workers says it has one');
    await tab.setInputFiles('#folder', dir);
    await converted(tab);
    const here = await download(() => tab.click('#download-all'));
    const hereFile = path.join(top, 'here.zip');
    fs.writeFileSync(hereFile, here.bytes);
    const hereEntries = unzip(hereFile);
    if (hereEntries.size !== 2) problems.push(`without a worker the zip holds ${[...hereEntries.keys()].join()}`);
    for (const [name, bytes] of hereEntries)
      if (!same(bytes, native(['--books=table'], path.join(top, name))))
        problems.push(`without a worker ${name} is not the program's`);
  } finally {
    foreign.push(...site.foreign);
    errors.push(...site.errors);
    await site.close();
    fs.rmSync(top, {recursive: true, force: true});
  }
  problems.push(...errors.map((e) => `page error: ${e}`));
  if (foreign.length) problems.push(`requests beyond the page's files: ${foreign.join(', ')}`);
  for (const p of problems) console.error(p);
  if (problems.length === 0) console.log(`the page gave the program's bytes for ${compared} downloads`);
  process.exit(problems.length ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
