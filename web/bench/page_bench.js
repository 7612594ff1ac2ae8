// The converter page's pace in headless Chromium (a benchmark, not a test): a 1 MB page of
// make_page, and a folder of 100 pages of 100 kB with the progress bar watched, each against the
// native program on the same files.
//   node page_bench.js SITE_DIR NATIVE_BUILD_DIR MODULES_DIR
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {openSite, converted} = require('../test/browser.js');

const [siteDir, nativeBuild, modulesDir] = process.argv.slice(2);
const makePage = path.join(nativeBuild, 'bench', 'make_page');
const program = path.join(nativeBuild, 'odkaz');

function nativeSeconds(files) {
  const start = process.hrtime.bigint();
  for (const f of files) execFileSync(program, ['-q', '--books=table', '-o', '/dev/null', f]);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

async function pageSeconds(tab, selector, files) {
  // The progress bar's values as the page shows them, taken at every frame.
  await tab.evaluate(() => {
    window.progressSeen = new Set();
    const watch = () => {
      window.progressSeen.add(document.getElementById('progress').value);
      requestAnimationFrame(watch);
    };
    watch();
  });
  const start = process.hrtime.bigint();
  await tab.setInputFiles(selector, files);
  await converted(tab);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  return {seconds, progress: await tab.evaluate(() => window.progressSeen.size)};
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'odkaz-page-bench-'));
  const big = path.join(dir, 'big.htm');
  execFileSync(makePage, ['1M', big]);
  const folder = path.join(dir, 'site');
  fs.mkdirSync(folder);
  const pages = [];
  for (let i = 0; i < 100; ++i) {
    const file = path.join(folder, `page${String(i).padStart(3, '0')}.htm`);
    execFileSync(makePage, ['100K', file, String(i + 1)]);
    pages.push(file);
  }
  const {tab, close} = await openSite(siteDir, modulesDir);
  try {
    for (let run = 0; run < 3; ++run) {
      const one = await pageSeconds(tab, '#pages', [big]);
      const many = await pageSeconds(tab, '#folder', folder);
      const nativeOne = nativeSeconds([big]);
      const nativeMany = nativeSeconds(pages);
      console.log(`run ${run + 1}: 1 MB page ${one.seconds.toFixed(3)} s (program ${nativeOne.toFixed(3)} s, ` +
                  `${(one.seconds / nativeOne).toFixed(1)}x); 100 pages of 100 kB ${many.seconds.toFixed(3)} s ` +
                  `(program, one run each, ${nativeMany.toFixed(3)} s, ${(many.seconds / nativeMany).toFixed(1)}x), ` +
                  `${many.progress} progress values seen`);
    }
  } finally {
    await close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
