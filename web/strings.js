// The converter page's texts in Czech and English; {name} marks a value put in.
'use strict';

const odkazStrings = {
  cs: {
    title: 'odkaz: odkazy na biblická místa',
    intro: 'Vyberte stránky HTML a tato stránka v nich udělá z biblických citací („Gn 1,2-5.7“, „Mt 5“, ' +
           '„Sk 1, 8“) odkazy; jiný bajt stránky se nezmění. Všechno se děje v tomto prohlížeči: ' +
           'žádná stránka ani nic jiného se nikam neposílá.',
    drop: 'Sem přetáhněte stránky nebo celou složku, nebo je vyberte:',
    choosePages: 'Vybrat stránky…',
    chooseFolder: 'Vybrat složku…',
    target: 'Kam odkazy vedou',
    targetRelative: 'Relativní stránky tabulky, jak je píše program (GN.HTM#1:2)',
    targetAbsolute: 'Absolutní stránky tabulky (http://HOST/~mirtok/BIBLE/GN.HTM#1:2)',
    targetBiblenet: 'Česká biblická společnost, biblenet.cz (https://www.biblenet.cz/b/Gen/1)',
    targetTemplate: 'Vlastní šablona adresy',
    host: 'Hostitel:',
    template: 'Šablona:',
    templateHelp: 'Šablona zná {page} (GN), {osis} (Gen), {usfm} (GEN), {chapter} a {verse}; část v [hranatých ' +
                  'závorkách] se vynechá, když některé místo v ní nemá hodnotu.',
    books: 'Zápisy knih',
    booksTable: 'Tabulka programu (výchozí)',
    booksEcumenical: 'Tabulka a ekumenické zkratky',
    booksCatholic: 'Tabulka a katolické zkratky',
    booksNames: 'Tabulka a plná jména knih',
    booksAll: 'Všechny rodiny',
    doubtfulHelp: 'Pochybné jsou citace, které najdou jen přidané rodiny, ne tabulka programu: zkontrolujte je, ' +
                  'zkratka nebo jméno může být obyčejné slovo.',
    encoding: 'Kódování',
    encodingHelp: 'Stránka se čte jako v programu: UTF-8, když začíná značkou BOM, hlásí charset=utf-8 nebo je ' +
                  'celá v UTF-8; ISO-8859-2, když ho hlásí; jinak Windows-1250. Výsledek má stejné kódování. ' +
                  'Stránku v jiném kódování (UTF-16, UTF-32, KOI8-R, …) program nečte: u ní se ukáže proč a ' +
                  'nepřevede se nic.',
    page: 'Stránka',
    outcome: 'Výsledek',
    links: 'Odkazy',
    doubtful: 'Pochybné',
    downloadAll: 'Stáhnout vše (zip)',
    download: 'Stáhnout',
    show: 'Ukázat',
    clear: 'Vyprázdnit',
    converting: 'Převádím {done} z {total}…',
    finished: 'Převedeno {converted} z {total} stránek, odkazů {links}.',
    converted: 'převedena',
    refused: 'nepřevedena: {reason}',
    booksOf: 'Odkazy podle knih',
    doubtfulOf: 'Pochybné citace',
    noDoubtful: 'Žádná pochybná citace.',
    noLinks: 'Stránka nemá žádnou citaci.',
    badOptions: 'Volby nejdou použít: {reason}',
    nothing: 'Ve složce není žádná stránka HTML.',
    language: 'English',
  },
  en: {
    title: 'odkaz: links to Bible citations',
    intro: 'Choose HTML pages and this page turns their Bible citations ("Gn 1,2-5.7", "Mt 5", "Sk 1, 8") into ' +
           'links, every other byte of the page unchanged. It all happens in this browser: no page and nothing ' +
           'else is sent anywhere.',
    drop: 'Drop pages or a whole folder here, or choose them:',
    choosePages: 'Choose pages…',
    chooseFolder: 'Choose a folder…',
    target: 'Where the links lead',
    targetRelative: 'The table\'s pages, relative, as the program writes them (GN.HTM#1:2)',
    targetAbsolute: 'The table\'s pages, absolute (http://HOST/~mirtok/BIBLE/GN.HTM#1:2)',
    targetBiblenet: 'The Czech Bible Society\'s biblenet.cz (https://www.biblenet.cz/b/Gen/1)',
    targetTemplate: 'An address template of your own',
    host: 'Host:',
    template: 'Template:',
    templateHelp: 'The template knows {page} (GN), {osis} (Gen), {usfm} (GEN), {chapter} and {verse}; a part in ' +
                  '[square brackets] is left out when a placeholder in it has no value.',
    books: 'Book forms',
    booksTable: 'The program\'s table (the default)',
    booksEcumenical: 'The table and the ecumenical abbreviations',
    booksCatholic: 'The table and the Catholic abbreviations',
    booksNames: 'The table and the books\' full names',
    booksAll: 'Every family',
    doubtfulHelp: 'Doubtful are the citations that only the added families find, not the program\'s table: check ' +
                  'them, the abbreviation or name may be an everyday word.',
    encoding: 'Encoding',
    encodingHelp: 'A page is read as the program reads it: as UTF-8 when it begins with a byte-order mark, ' +
                  'declares charset=utf-8 or is UTF-8 throughout; as ISO-8859-2 when it declares it; else as ' +
                  'Windows-1250. The result keeps its encoding. A page in another encoding (UTF-16, UTF-32, ' +
                  'KOI8-R, ...) is not read: it is listed with the reason and nothing of it is converted.',
    page: 'Page',
    outcome: 'Outcome',
    links: 'Links',
    doubtful: 'Doubtful',
    downloadAll: 'Download all (zip)',
    download: 'Download',
    show: 'Show',
    clear: 'Clear',
    converting: 'Converting {done} of {total}…',
    finished: 'Converted {converted} of {total} pages, {links} links.',
    converted: 'converted',
    refused: 'not converted: {reason}',
    booksOf: 'Links by book',
    doubtfulOf: 'Doubtful citations',
    noDoubtful: 'No doubtful citation.',
    noLinks: 'The page has no citation.',
    badOptions: 'The options cannot be used: {reason}',
    nothing: 'The folder holds no HTML page.',
    language: 'Česky',
  },
};
