// Random pages for the property tests: citations of the house table (and, when asked, of the other
// families' forms and their parts), numbers, markup, entities, Czech words and stray bytes, in
// Windows-1250 or in UTF-8. The same generator state gives the same page on every machine.
#include "testing/generated_page.hpp"

#include <cstddef>
#include <vector>

namespace citation::testing {

namespace {

// Picks one entry with equal chance, so a text listed twice in the vector comes up twice as often.
// The result refers into the caller's vector and is good only as long as that vector lives
// unchanged. The unnamed namespace keeps this function local. Including
// testing/conversion_case.hpp here would bring in a second Pick with the same parameters and make
// the calls below ambiguous.
const std::string& Pick(std::mt19937& rng, const std::vector<std::string>& pieces)
{
    // Both bounds are inclusive, hence the - 1. The vector must not be empty: size() - 1 would
    // wrap around to the largest size_t and the index would land far outside it.
    return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
}

}  // namespace

// Builds the page by appending randomly chosen fragments with nothing put between them, so
// neighbours can fuse into new words, numbers or broken markup. The flag utf8 selects the book
// lists and the meta tag, while otherForms only widens the choice of books. The generator is taken
// by reference and moves on, so successive calls with one generator continue its sequence. Adding,
// removing or reordering a draw changes the pages a given seed leads to.
std::string GeneratePage(std::mt19937& rng, bool utf8, bool otherForms)
{
    // Forms of the other families and their parts: numbers before a book, the rest alone, words
    // of longer forms, everyday words.
    static const std::vector<std::string> forms1250 = {"Jan",         "\xD8\xEDm",
                                                       "1",           "2.",
                                                       "I.",          "III.",
                                                       "5.",          "Kor",
                                                       "1.Kor",       "Moj\x9E\xED\x9Aova",
                                                       "P\xEDse\xF2", "p\xEDsn\xED",
                                                       "Skutky",      "apo\x9Atol\xF9",
                                                       "\x8El",       "Luk\xE1\x9A",
                                                       "L",           "Ju",
                                                       "Jud",         "Dan",
                                                       "Z",           "Za",
                                                       "Zjeven\xED",  "Janovo",
                                                       "Sam",         "II.Sam"};
    // Not aligned with forms1250 by position or length, so the same draw can give different forms
    // in the two encodings.
    static const std::vector<std::string> formsUtf8 = {"Jan",
                                                       "\xC5\x98\xC3\xADm",
                                                       "1",
                                                       "2.",
                                                       "I.",
                                                       "3",
                                                       "Kor",
                                                       "1.Kor",
                                                       "Moj\xC5\xBE\xC3\xAD\xC5\xA1ova",
                                                       "P\xC3\xADse\xC5\x88",
                                                       "p\xC3\xADsn\xC3\xAD",
                                                       "\xC5\xBDl",
                                                       "L",
                                                       "Jud",
                                                       "Z",
                                                       "Zjeven\xC3\xAD",
                                                       "Janovo",
                                                       "IV.Moj\xC5\xBE\xC3\xAD\xC5\xA1ova"};
    // The letter after "\x8E" stands in a literal of its own because a hex escape takes in every
    // hex digit that follows: "\x8Ed" would be read as the single value 0x8ED, which does not fit
    // a char.
    static const std::vector<std::string> books1250 = {"Gn",
                                                       "Mt",
                                                       "1K",
                                                       "3Jan",
                                                       "\x8E",
                                                       "P\xF8",
                                                       "\xD8",
                                                       "\x8E"
                                                       "d",
                                                       "Sk",
                                                       "Daniel",
                                                       "J",
                                                       "Zj",
                                                       "2Kr",
                                                       "Iz",
                                                       "gn",
                                                       "Lukáš"};
    // Accented letters take two bytes here, such as C5 98 where Windows-1250 has the single byte
    // D8. "\xC5\xBD" is kept apart from its "d" so that the escape ends after BD.
    static const std::vector<std::string> booksUtf8 = {"Gn",
                                                       "Mt",
                                                       "1K",
                                                       "\xC5\xBD",
                                                       "P\xC5\x99",
                                                       "\xC5\x98",
                                                       "\xC5\xBD"
                                                       "d",
                                                       "Sk",
                                                       "Lk",
                                                       "1Kr"};
    // Used in both encodings alike, so a page declared as UTF-8 can receive a lone 0x96 or 0xA0,
    // and a Windows-1250 page the three bytes E2 80 93. The single space is repeated to make it
    // more frequent. Tags are drawn independently, so an opening one need not get its closing one.
    // The comment, script and ALT entries put citations where they are not running text.
    static const std::vector<std::string> pieces = {" ",
                                                    " ",
                                                    " ",
                                                    "  ",
                                                    "\r\n",
                                                    "\t",
                                                    "\f",
                                                    "(",
                                                    ")",
                                                    ";",
                                                    ",",
                                                    ".",
                                                    "-",
                                                    ":",
                                                    "<",
                                                    ">",
                                                    "[",
                                                    "]",
                                                    "*",
                                                    "^",
                                                    "~",
                                                    "#",
                                                    "+",
                                                    "&nbsp;",
                                                    "&#160;",
                                                    "&#xA0;",
                                                    "&amp;",
                                                    "&",
                                                    "<P>",
                                                    "</p>",
                                                    "<br />",
                                                    "<a href=\"x\">",
                                                    "</a>",
                                                    "<!-- Gn 1,2 -->",
                                                    "<script>Mt 5</script>",
                                                    "<title>",
                                                    "</title>",
                                                    "<IMG ALT=\"Gn 1,2\">",
                                                    "a",
                                                    "je",
                                                    "kniha",
                                                    "srv.",
                                                    "v.",
                                                    "\xE8ten\xED",
                                                    "$1F",
                                                    "+5",
                                                    "007",
                                                    "300",
                                                    "99999",
                                                    "20b",
                                                    "5nn",
                                                    "2v",
                                                    "1,",
                                                    "1,2",
                                                    "1,2-5.7",
                                                    "13,4.",
                                                    "10:32-34",
                                                    "\x96",
                                                    "\x97",
                                                    "\xA0",
                                                    "\xE2\x80\x93",
                                                    "\xC2\xA0",
                                                    "\xEF\xBB\xBF"};
    // Written before anything random, so even a page of zero pieces declares its charset in UTF-8
    // mode.
    std::string page = utf8 ? "<meta charset=\"utf-8\">" : "";
    // The range of number runs past 255, the largest value Val accepts. Bytes are drawn as int
    // because the standard does not allow uniform_int_distribution over character types.
    std::uniform_int_distribution<int> kind(0, 9), number(0, 400), any(0, 255);
    // A copy, since the static lists are shared by all calls and the insertion below must not grow
    // them.
    std::vector<std::string> books = utf8 ? booksUtf8 : books1250;
    if (otherForms) {
        const auto& more = utf8 ? formsUtf8 : forms1250;
        books.insert(books.end(), more.begin(), more.end());
    }
    // Counts pieces, not bytes: one piece may be a single byte or a whole citation. Zero is
    // possible.
    const int length = std::uniform_int_distribution<int>(0, 120)(rng);
    for (int k = 0; k < length; ++k) {
        // Of the ten equally likely values, one gives a bare book, one a citation, three a number,
        // one a raw byte, and the remaining four fall to default and give a piece.
        switch (kind(rng)) {
        case 0: page += Pick(rng, books); break;
        case 1: {
            // A whole citation: book, chapter, and verses with their separators.
            static const std::vector<std::string> gaps = {" ", "&nbsp;", "\r\n", " (", "", "  "};
            static const std::vector<std::string> separators = {",", ", ", ".", "-", " - ", ":", "\x96", "; "};
            page += Pick(rng, books);
            page += Pick(rng, gaps);
            // Folds 0 to 400 into 0 to 59, so chapter 0 occurs too; a draw of 63 gives chapter 3.
            page += std::to_string(number(rng) % 60);
            // The count is drawn once, in the initializer. Zero leaves book and chapter alone; two
            // rounds can turn "Gn 3" into "Gn 3,5" and then "Gn 3,5-7".
            for (int v = std::uniform_int_distribution<int>(0, 4)(rng); v > 0; --v) {
                page += Pick(rng, separators);
                // Each number is independent of the one before, so ranges may run backwards, as in
                // "12-5".
                page += std::to_string(number(rng) % 40);
            }
            break;
        }
        case 2:
        case 3:
        // Digits may join those already at the end of the page: 300 followed by 400 reads as
        // 300400.
        case 4: page += std::to_string(number(rng)); break;
        // Can be a zero byte, which std::string stores like any other, or half of a UTF-8
        // sequence.
        case 5: page += static_cast<char>(any(rng)); break;
        default: page += Pick(rng, pieces); break;
        }
    }
    return page;
}

}  // namespace citation::testing
