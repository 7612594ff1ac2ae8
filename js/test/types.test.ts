// The declarations as a TypeScript program sees them: what they accept, what they give, and
// (each @ts-expect-error) what they refuse. Checked by tsc, never run.
import * as odkaz from 'odkaz';

const bytes: Uint8Array = odkaz.convert(new Uint8Array([71, 110, 32, 49]), {books: 'all'});
const text: string = odkaz.convert('Gn 1,2', {url: 'https://example.cz/{usfm}[.{chapter}]', absolute: false});
const options: odkaz.Options = {host: 'bible.example.cz', bookForms: 'Jn\tJohn'};
const inBytes: odkaz.Citation<Uint8Array>[] = odkaz.findCitations(bytes, options);
const inText: odkaz.Citation<string>[] = odkaz.findCitations(text);
const first: {offset: number; length: number; chapter: number; verse: number; href: string; osis: string} = inText[0];
const book: Uint8Array = inBytes[0].book;
const version: string = odkaz.version + odkaz.defaultHost + odkaz.defaultBooks;

// @ts-expect-error: a string page gives a string
const notBytes: Uint8Array = odkaz.convert('Gn 1,2');
// @ts-expect-error: the page is a string or a Uint8Array
odkaz.convert(42);
// @ts-expect-error: no such option
odkaz.convert('Gn 1,2', {bookform: 'Jn\tJohn'});
// @ts-expect-error: absolute is a boolean
odkaz.findCitations('Gn 1,2', {absolute: 'yes'});
// @ts-expect-error: a string page's book is a string
const notText: Uint8Array = odkaz.findCitations('Gn 1,2')[0].book;

export {first, book, version, notBytes, notText};
