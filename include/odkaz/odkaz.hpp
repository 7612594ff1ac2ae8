// odkaz as a library: converts a Czech HTML page so that its Bible citations become links, or
// lists the citations it would link. The bytes outside the inserted anchors stay as they were.
// The page is read as the program reads it: UTF-8, Windows-1250 or ISO-8859-2, by its byte-order
// mark, its charset declaration or its bytes; a page in another charset (UTF-16, KOI8-R) throws
// odkaz::charset_error.
//
//     #include <odkaz/odkaz.hpp>
//     std::string page = odkaz::convert(html);                    // relative links, "GN.HTM#1:2"
//     for (const odkaz::Citation& c : odkaz::find_citations(html)) // where they stand
//         std::cout << c.offset << ' ' << c.href << '\n';
//     std::string again = odkaz::unlink(page);                    // html, byte for byte
//     odkaz::Options options;
//     options.url = "https://example.cz/{osis}[/{chapter}][#v{verse}]";
//     options.books = "table,names";
//     options.book_forms = "Jn\tJohn\n1 Jn\t1John\n";         // what a books file holds
//     std::string custom = odkaz::convert(html, options);
//
// The same calls for C and other languages are in <odkaz/odkaz.h>.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "odkaz/config.hpp"
#include "odkaz/export.h"

namespace odkaz {

struct Options {
    // Absolute addresses ("http://HOST/~mirtok/BIBLE/GN.HTM#1:2") instead of relative ones.
    bool absolute = false;
    // The host of absolute addresses.
    std::string host = std::string(kBuiltInHost);
    // When not empty, the address of every link from this template instead: {page} (the site's
    // page name, "GN"), {osis} ("Gen"), {usfm} ("GEN"), {chapter}, {verse}; a part in square brackets is left out
    // when a placeholder in it has no value: "https://example.cz/{osis}[/{chapter}][#v{verse}]".
    // absolute and host are then not used; a bad template throws std::invalid_argument.
    std::string url;
    // The families of book forms to link, comma-separated; where two read a form differently the
    // earlier wins: "table" (the house table's 75 abbreviations, the default), "ecumenical" (the
    // Czech ecumenical translation's abbreviations), "catholic" (the Czech Catholic liturgical
    // ones), "names" (the books' full names), "kralice" (the Kralice Bible's and Bible 21's
    // abbreviations), "short" (short forms that are often something else in text, read only when
    // named), or "all" (the five but "short", the table first). An unknown family throws
    // std::invalid_argument.
    std::string books = "table";
    // The user's own forms, before all families: the text of a books file, one "FORM<TAB>OSIS" a
    // line ("Jn\tJohn", "1 Jn\t1John"); blank lines and "#" comments are skipped. A bad line throws
    // std::invalid_argument naming its number.
    std::string book_forms;
};

// A page in a charset the conversion cannot read: what() is "cannot read charset " and its name
// as the page declares it ("koi8-r") or as its byte-order mark tells ("UTF-16LE").
class ODKAZ_EXPORT charset_error : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The page with an anchor around every citation: the same bytes the program writes for that
// page and answer.
ODKAZ_EXPORT std::string convert(std::string_view page, const Options& options = {});

// One anchor the conversion inserts.
struct Citation {
    // Where the anchor's visible text begins in the page (0-based), and its length in bytes.
    std::size_t offset = 0;
    std::size_t length = 0;
    // The book's abbreviation as the page wrote it, in the page's encoding ("\x8E" for "Ž" in a
    // Windows-1250 page, "\xAE" in an ISO-8859-2 one).
    std::string book;
    // The address's chapter and verse; 0 where the address has none.
    int chapter = 0;
    int verse = 0;
    // The anchor's address: "GN.HTM#1:2", or "http://HOST/~mirtok/BIBLE/GN.HTM#1:2".
    std::string href;
    // The book's OSIS code: "Gen", "1Cor", "Jude".
    std::string osis;
};

// The anchors convert would insert, in the order of the page.
ODKAZ_EXPORT std::vector<Citation> find_citations(std::string_view page, const Options& options = {});

// The page without the anchors convert writes: unlink(convert(page, options), options) is the
// page again, byte for byte. An anchor is taken out when convert would write it there, over the
// same text and with its address in one of convert's forms: the table's page, relative or
// absolute with options.host, or options.url's when it is set (options.absolute is not read).
// Anchors written by people stay.
ODKAZ_EXPORT std::string unlink(std::string_view page, const Options& options = {});

}  // namespace odkaz
