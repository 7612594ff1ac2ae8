// The package's calls under Node: bytes and strings, the options, and the errors.
//   node api.test.js PACKAGE_DIR
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const packageDir = path.resolve(process.argv[2]);
const odkaz = require(packageDir);

const bytes = (...parts) => Uint8Array.from(parts.flatMap((p) => (typeof p === 'string' ? [...Buffer.from(p, 'latin1')] : p)));
const text = (b) => Buffer.from(b).toString('latin1');
const anchor = (href, inner) => `<A HREF="${href}">${inner}</A>`;

test('a Windows-1250 page as bytes gives the bytes with anchors inserted', () => {
  // "Ž 23,1 a Př 3": Ž is 0x8E, ř 0xF8.
  const page = bytes('<p>', [0x8e], ' 23,1 a P', [0xf8], ' 3.</p>');
  const converted = odkaz.convert(page);
  assert.ok(converted instanceof Uint8Array);
  assert.equal(text(converted), `<p>${anchor('Z.HTM#23:1', '\x8E 23,1')} a ${anchor('PR.HTM#3', 'P\xF8 3')}.</p>`);
  assert.equal(text(page), '<p>\x8E 23,1 a P\xF8 3.</p>', 'the page given stays as it was');
  const [z, pr] = odkaz.findCitations(page);
  assert.deepEqual({...z, book: [...z.book]}, {offset: 3, length: 6, book: [0x8e], chapter: 23, verse: 1, href: 'Z.HTM#23:1', osis: 'Ps'});
  assert.deepEqual([pr.offset, pr.length, pr.chapter, pr.verse, pr.osis], [12, 4, 3, 0, 'Prov']);
});

test('a string is read as the text it is, whatever charset it declares', () => {
  for (const head of ['', '<meta charset="windows-1250">', '<meta charset="utf-8">', '\uFEFF']) {
    const page = `${head}<p>Ž 23,1 a 😀 Př 3; Sk 1, 8</p>`;
    assert.equal(odkaz.convert(page),
                 `${head}<p>${anchor('Z.HTM#23:1', 'Ž 23,1')} a 😀 ${anchor('PR.HTM#3', 'Př 3')}; ${anchor('SK.HTM#1:8', 'Sk 1, 8')}</p>`,
                 JSON.stringify(head));
    const found = odkaz.findCitations(page);
    assert.deepEqual(found.map((c) => page.slice(c.offset, c.offset + c.length)), ['Ž 23,1', 'Př 3', 'Sk 1, 8'], JSON.stringify(head));
    assert.deepEqual(found.map((c) => c.book), ['Ž', 'Př', 'Sk']);
  }
  // The same page as bytes reads the declaration: a UTF-8 "Ž" in a page declared Windows-1250 is
  // two letters that name no book.
  const declared = '<meta charset="windows-1250"><p>Ž 23,1</p>';
  assert.equal(Buffer.from(odkaz.convert(new Uint8Array(Buffer.from(declared)))).toString(), declared);
  // Text at the very start reads as it does in bytes that begin with it.
  for (const page of ['2 Sam 1,1', '1K 13,4 a dále']) {
    assert.equal(odkaz.convert(page, {books: 'all'}),
                 Buffer.from(odkaz.convert(new Uint8Array(Buffer.from(page)), {books: 'all'})).toString(), page);
    assert.equal(odkaz.findCitations(page, {books: 'all'})[0].offset, 0, page);
  }
  assert.equal(odkaz.convert(''), '');
  assert.equal(odkaz.convert(new Uint8Array()).length, 0);
});

test('the options are the library\'s', () => {
  const page = 'Gn 1,2 a Jud 3 a Sir 1,1';
  const cases = [
    [{}, `${anchor('GN.HTM#1:2', 'Gn 1,2')} a ${anchor('JUD.HTM#3', 'Jud 3')} a Sir 1,1`],
    [{absolute: true, host: 'bible.test'},
     `${anchor('http://bible.test/~mirtok/BIBLE/GN.HTM#1:2', 'Gn 1,2')} a ${anchor('http://bible.test/~mirtok/BIBLE/JUD.HTM#3', 'Jud 3')} a Sir 1,1`],
    [{absolute: true}, `${anchor(`http://${odkaz.defaultHost}/~mirtok/BIBLE/GN.HTM#1:2`, 'Gn 1,2')} a ` +
                       `${anchor(`http://${odkaz.defaultHost}/~mirtok/BIBLE/JUD.HTM#3`, 'Jud 3')} a Sir 1,1`],
    [{url: 'x/{usfm}/{osis}[.{chapter}[.{verse}]]'}, `${anchor('x/GEN/Gen.1.2', 'Gn 1,2')} a ${anchor('x/JDT/Jdt.3', 'Jud 3')} a Sir 1,1`],
    [{url: '{usfm}[.{chapter}]', books: 'all'}, `${anchor('GEN.1', 'Gn 1,2')} a ${anchor('JDT.3', 'Jud 3')} a ${anchor('SIR.1', 'Sir 1,1')}`],
    [{url: '{usfm}', books: 'catholic,table'}, `${anchor('GEN', 'Gn 1,2')} a ${anchor('JUD', 'Jud 3')} a ${anchor('SIR', 'Sir 1,1')}`],
    [{bookForms: '# mine\n\nSir\tGen\n'}, `${anchor('GN.HTM#1:2', 'Gn 1,2')} a ${anchor('JUD.HTM#3', 'Jud 3')} a ${anchor('GN.HTM#1:1', 'Sir 1,1')}`],
    [{books: undefined, url: undefined}, `${anchor('GN.HTM#1:2', 'Gn 1,2')} a ${anchor('JUD.HTM#3', 'Jud 3')} a Sir 1,1`],
  ];
  for (const [options, expected] of cases) {
    assert.equal(odkaz.convert(page, options), expected, JSON.stringify(options));
    assert.deepEqual(odkaz.findCitations(page, options).map((c) => c.href),
                     [...expected.matchAll(/HREF="([^"]*)"/g)].map((m) => m[1]), JSON.stringify(options));
  }
  assert.equal(odkaz.defaultBooks, 'table');
});

test('a bad option is an Error with the library\'s message, a wrong name or type a TypeError', () => {
  const cases = [
    [{url: 'x/{book}'}, Error, /unknown placeholder \{book\}.*\{usfm\}/],
    [{url: 'x/[{chapter}'}, Error, /'\[' without/],
    [{url: 'a b'}, Error, /character 2/],
    [{books: 'table,bogus'}, Error, /unknown book family "bogus"/],
    [{bookForms: 'Jn\tJohn\nbroken line\n'}, Error, /^line 2: /],
    [{bookForms: 'Jn\tNope'}, Error, /unknown OSIS code "Nope"/],
    [{bookform: 'Jn\tJohn'}, TypeError, /unknown option "bookform"/],
    [{absolute: 'yes'}, TypeError, /"absolute" must be a boolean/],
    [{host: 7}, TypeError, /"host" must be a string/],
    [{url: 'x/\uD800'}, TypeError, /lone surrogate/],
    ['table', TypeError, /must be an object/],
  ];
  for (const [options, type, message] of cases) {
    for (const call of [odkaz.convert, odkaz.findCitations]) {
      assert.throws(() => call('Gn 1,2', options), (e) => e.constructor === type && message.test(e.message), JSON.stringify(options));
    }
  }
  for (const page of [42, null, undefined, [71, 110], new Uint16Array(2), 'Gn 1,2 \uDC00']) {
    assert.throws(() => odkaz.convert(page), TypeError, String(page));
    assert.throws(() => odkaz.findCitations(page), TypeError, String(page));
  }
  // The module goes on working after an error.
  assert.equal(odkaz.convert('Gn 1,2'), anchor('GN.HTM#1:2', 'Gn 1,2'));
});

test('the package names the project\'s version and its files are there', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(packageDir, 'package.json'), 'utf-8'));
  assert.equal(manifest.name, 'odkaz');
  assert.equal(manifest.version, odkaz.version);
  assert.match(manifest.version, /^\d+\.\d+\.\d+$/);
  for (const file of manifest.files) assert.ok(fs.existsSync(path.join(packageDir, file)), file);
  assert.equal(manifest.types, 'index.d.ts');
});
