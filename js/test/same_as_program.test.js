// The package against the native program, page by page: convert's bytes are the program's output
// for the same page and options, findCitations' anchors the ones its --list=json names, and a
// page given as text converts to the program's output read as text.
//   node same_as_program.test.js generated|real PACKAGE_DIR NATIVE_BUILD_DIR WORK_DIR
// The real pages are read from /work/shared/realdata (or ODKAZ_REAL_PAGES); without them the
// test is skipped (exit status 77).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const [which, packageDir, nativeBuild, workDir] = process.argv.slice(2);
const odkaz = require(path.resolve(packageDir));

function fail(message) {
  console.error(message);
  process.exit(1);
}

const program = nativeBuild && path.join(nativeBuild, 'odkaz');
const makePage = nativeBuild && path.join(nativeBuild, 'bench', 'make_page');
if (!program || !fs.existsSync(program) || !fs.existsSync(makePage))
  fail(`the native program and make_page are not in "${nativeBuild || ''}": build it first (the README's ` +
       'test command, with the benchmarks) or set ODKAZ_NATIVE_BUILD to its folder');

// The pages: [name, bytes, the encoding the program reads them in].
function pages() {
  if (which === 'generated') {
    fs.mkdirSync(workDir, {recursive: true});
    // Small and large: from 4 MiB up the program converts in chunks on threads, the package in one.
    return [['16K', 1], ['200K', 2], ['200K', 3], ['5M', 4]].map(([size, seed]) => {
      const file = path.join(workDir, `page_${size}_${seed}.htm`);
      execFileSync(makePage, [size, file, String(seed)]);
      return [`generated ${size} seed ${seed}`, fs.readFileSync(file), 'windows-1250'];
    });
  }
  const dir = process.env.ODKAZ_REAL_PAGES || '/work/shared/realdata';
  if (!fs.existsSync(dir)) {
    console.log(`skipped: no real pages in ${dir} (set ODKAZ_REAL_PAGES to a folder of pages)`);
    process.exit(77);
  }
  const names = fs.readdirSync(dir).filter((n) => /\.html?$/i.test(n)).sort();
  if (names.length === 0) fail(`no *.htm pages in ${dir}`);
  return names.map((n) => [n, fs.readFileSync(path.join(dir, n)), /cp1250/.test(n) ? 'windows-1250' : 'utf-8']);
}

const kTemplate = 'https://example.cz/bible/{osis}/{usfm}[/{chapter}][#v{verse}]';
// The library reads the table alone unless told otherwise; the command line every family.
const kRuns = [
  [['--books=table'], {}],
  [['--books=all'], {books: 'all'}],
  [['--books=table', `--url=${kTemplate}`], {url: kTemplate}],
  [['--books=all', `--url=${kTemplate}`], {books: 'all', url: kTemplate}],
  [['--books=table', '-a', '--host=bible.example.cz'], {absolute: true, host: 'bible.example.cz'}],
];

const environment = {...process.env};
delete environment.ODKAZ_HOST;
delete environment.ODKAZ_BOOKS;
const run = (args, input) => execFileSync(program, ['-q', ...args, '-'], {input, env: environment, maxBuffer: 1 << 30});

const problems = [];
let checked = 0;
for (const [name, bytes, encoding] of pages()) {
  const text = new TextDecoder(encoding).decode(bytes);
  for (const [args, options] of kRuns) {
    const what = `${name} ${args.join(' ') || '(no options)'}`;
    const expected = run(args, bytes);
    const converted = odkaz.convert(bytes, options);
    if (Buffer.compare(Buffer.from(converted), expected) !== 0) {
      let at = 0;
      while (at < expected.length && converted[at] === expected[at]) ++at;
      problems.push(`${what}: convert differs from the program at byte ${at} ` +
                    `(${converted.length} bytes against ${expected.length})`);
    }
    if (odkaz.convert(text, options) !== new TextDecoder(encoding).decode(expected))
      problems.push(`${what}: convert of the page as text is not the program's output as text`);

    const listed = run([...args, '--list=json'], bytes).toString('utf-8').split('\n').filter(Boolean).map(JSON.parse);
    const found = odkaz.findCitations(bytes, options);
    const key = (c) => [c.offset, c.length, c.href, c.osis, c.chapter || 0, c.verse || 0].join(' ');
    const wanted = listed.map(key).join('\n');
    if (found.map(key).join('\n') !== wanted)
      problems.push(`${what}: findCitations differs from --list (${found.length} against ${listed.length} anchors)`);
    if (listed.length === 0 && args.length === 0 && which === 'generated')
      problems.push(`${what}: a generated page without a citation tests nothing`);
    ++checked;
  }
}
for (const p of problems) console.error(p);
if (problems.length > 0) process.exit(1);
console.log(`${checked} conversions the same as the program's`);
