// The calls of the odkaz package: Bible citations in Czech HTML pages become links.

/** The options of the library, each optional. */
export interface Options {
  /** Absolute addresses ("http://HOST/~mirtok/BIBLE/GN.HTM#1:2") instead of relative ones. */
  absolute?: boolean;
  /** The host of absolute addresses; `defaultHost` when not given. */
  host?: string;
  /**
   * The address of every link from a template: `{page}` ("GN"), `{osis}` ("Gen"), `{usfm}` ("GEN"),
   * `{chapter}`, `{verse}`; a part in square brackets is left out when a placeholder in it has no
   * value: "https://example.cz/{osis}[/{chapter}][#v{verse}]". `absolute` and `host` are then not
   * used. A bad template throws an Error saying what is wrong.
   */
  url?: string;
  /**
   * The families of book forms to link, comma-separated, the earlier winning: "table" (the default),
   * "ecumenical", "catholic", "names", "kralice", "short" (only when named), or "all" (every family
   * but "short"). An unknown family throws an Error.
   */
  books?: string;
  /**
   * The user's own forms, before all families: one "FORM<TAB>OSIS" a line ("Jn\tJohn"); blank lines
   * and "#" comments are skipped. A bad line throws an Error naming its number.
   */
  bookForms?: string;
}

/** One anchor the conversion inserts. */
export interface Citation<Text> {
  /**
   * Where the anchor's visible text begins and how long it is: in bytes of the page for a
   * Uint8Array, in UTF-16 code units (string indices) for a string.
   */
  offset: number;
  length: number;
  /** The book's abbreviation as the page wrote it: its bytes in the page's encoding, or a string. */
  book: Text;
  /** The address's chapter and verse; 0 where the address has none. */
  chapter: number;
  verse: number;
  /** The anchor's address: "GN.HTM#1:2". */
  href: string;
  /** The book's OSIS code: "Gen", "1Cor", "Jude". */
  osis: string;
}

/**
 * The page with an anchor around every citation. A Uint8Array is read in its own encoding
 * (the byte-order mark, a charset declaration, else UTF-8 if it is UTF-8 throughout, else
 * Windows-1250) and the result holds the same bytes the program writes; a string is read as the
 * text it is, whatever charset it declares. Throws an Error for a bad option, a TypeError for an
 * option of a wrong name or type or a string with a lone surrogate.
 */
export function convert(page: Uint8Array, options?: Options): Uint8Array;
export function convert(page: string, options?: Options): string;

/** The anchors `convert` would insert, in the order of the page. */
export function findCitations(page: Uint8Array, options?: Options): Citation<Uint8Array>[];
export function findCitations(page: string, options?: Options): Citation<string>[];

/** The version of the core, the same as the program's. */
export const version: string;
/** The host of absolute addresses when `host` is not given. */
export const defaultHost: string;
/** The families of book forms when `books` is not given. */
export const defaultBooks: string;
