// The linker's state: the input buffer and the scanner's positions, the book in force and the
// parser's values, the copy position of the link writer, and the driver's file names. One
// instance serves the program's run; a conversion in a test or a benchmark uses one of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "plinto/text/string255.hpp"

namespace citation {

using plinto::String255;

// Buffer positions are 1-based, as the scanner and the link writer count; wide enough for any
// file that fits in memory.
using Pozice = std::int64_t;

// The two encodings the conversion reads.
enum class PageEncoding : std::uint8_t { Windows1250, Utf8 };
// The charsets of the pages it reads: ISO-8859-2 is read as Windows-1250 through a byte
// permutation (plinto::Iso88592ToWindows1250), and what it writes is mapped back.
enum class Charset : std::uint8_t { Windows1250, Utf8, Iso88592 };
constexpr PageEncoding EncodingOf(Charset charset)
{
    return charset == Charset::Utf8 ? PageEncoding::Utf8 : PageEncoding::Windows1250;
}

class AddressTemplate;
class BookForms;

// What ended an item.
enum class Delimiter : std::uint8_t {
    Whitespace,  // HTML whitespace, a non-breaking space in any of its forms
    Other,  // a delimiter that is no whitespace: "(", ";", "]", ...
    OpenBracket,  // "[": an apparatus may put a verse in brackets, "Mk 6,[35]"
    Markup,  // a tag, a comment or a whole element whose content is never linked
    End,  // the end of the buffer
};

// A continuation the last item left open: the next item, when it follows after whitespace
// only and begins with a digit (a comma for ChapterBeforeComma), carries on the same citation.
enum class Pending : std::uint8_t {
    None,
    ChapterComma,  // "Sk 1, 8": a chapter and its comma, the verse to come
    VerseSeparator,  // "Mt 6, 25 – 34": a verse and a separator, a further verse to come
    ChapterRange,  // "Mt 5 - 7": a chapter alone and a dash, the range's last chapter to come
    ChapterBeforeComma,  // "Iz 40 ,1-5": a chapter, whitespace, then its comma
    PsalmBeforeComma,  // "Žl 19(18),2–3": a psalm, its other number in parentheses, then its comma
};

// Which rules parse the items: the rule table, or the rules as they stood before it (the oracle
// of the differential tests).
enum class RuleEngine : std::uint8_t { Table, Legacy };

// What stands between the last non-empty item and the current one, from the least to the most:
// a gap counts as its strongest delimiter.
enum class Gap : std::uint8_t {
    Whitespace,  // whitespace only: "Gn 1", and the book's anchor takes the book along
    Bracket,  // whitespace and "[": "Mk 6,[35]"
    Other,  // another delimiter or a mark: "Gn 1; 2", "Ex 25,30; [+]29,33"
    Markup,  // a tag or a comment: the citation is over
};
constexpr Gap GapOf(Delimiter d)
{
    switch (d) {
    case Delimiter::Whitespace: return Gap::Whitespace;
    case Delimiter::OpenBracket: return Gap::Bracket;
    case Delimiter::Markup: return Gap::Markup;
    default: return Gap::Other;
    }
}
constexpr Gap Wider(Gap a, Gap b) { return a < b ? b : a; }

// Where the book in force comes from: the house table (whose forms name their pages), one of the
// table's forms that are everyday words ("Na", "Za", "Z"), the forms beyond the table, or one of
// those that is an everyday word (it links only a chapter with a verse).
enum class BookForm : std::uint8_t { Table, TableEverydayWord, Beyond, BeyondEveryday };

// The citation in force, item by item: what the last item left open, which anchor comes next,
// what the last one was, how its verses are listed, whether the last item named the book, and
// what stands since the last item. With the book in force (ret, book, page) and the chapter
// (kapitola), it is all the rules carry from one item to the next.
struct CitationState {
    Pending open = Pending::None;
    enum class Next : std::uint8_t { Verse, First } next = Next::Verse;  // First: the citation's first anchor, a book anchor
    enum class Last : std::uint8_t { Other, ChapterAlone, Verse } last = Last::Other;  // the last anchor
    enum class Style : std::uint8_t { Comma, Colon } style = Style::Comma;  // Colon: commas list the chapter's verses
    enum class Previous : std::uint8_t { Other, Book } previous = Previous::Other;  // the last non-empty item
    Gap gap = Gap::Whitespace;
    BookForm form = BookForm::Table;
};

// Told now and then how far a long conversion has come (a few times per megabyte of input), so
// a caller can show it or stop the conversion.
class ProgressWatch {
public:
    virtual ~ProgressWatch() = default;
    // done of total input bytes are behind; false stops the conversion where it stands (its
    // output is then a beginning of the whole output, and nothing more is written).
    virtual bool Continue(std::size_t done, std::size_t total) = 0;
};

struct Odkaz {
    // Input buffer and scanner.
    std::vector<std::uint8_t> storage;  // the input when the state keeps it
    std::span<const std::uint8_t> pole;  // positions 1 to pocet are pole[0] to pole[pocet - 1]
    Pozice pocet = 0;
    Pozice uk1 = 1;
    Pozice uk2 = -1;
    Pozice nextItem = 1;  // first position after the delimiter that ended the current item
    Delimiter endedBy = Delimiter::End;
    PageEncoding encoding = PageEncoding::Windows1250;

    // Parser.
    String255 pom;
    String255 ret;
    std::int16_t kapitola = 0;
    std::int16_t vers = 0;
    bool prvni = false;
    Pozice index = 0;
    Pozice bookStart = 0;  // where the book in force stands in the input, its number first ("2 Pt")
    bool bookIsPrevious = false;  // the last non-empty item was the book
    Pozice anchorStart = 0;  // where the citation's first anchor begins
    Pending pending = Pending::None;
    bool gapWhitespaceOnly = true;  // only whitespace since the last non-empty item
    bool gapMayContinue = true;  // only whitespace and "[" since the last non-empty item
    bool gapHasMarkup = false;  // markup since the last non-empty item
    // The book forms beyond the house table; nullptr for the table alone, the program's own way.
    const BookForms* forms = nullptr;
    // The book in force (a BookId, for the canon), whether its form is beyond the table (the
    // table's own forms name their pages), whether it is an everyday word (beyond the table: it
    // links only a chapter with a verse), whether it is written as one of the table's everyday
    // words "Na", "Za", "Z", and its page when that is not the form's own name.
    std::uint8_t book = 0xFF;
    bool bookBeyondTable = false;
    bool bookEveryday = false;
    bool bookEverydayWord = false;
    std::string_view page;
    bool colonStyle = false;  // the chapter in force came before ":" (or " ,"): commas list its verses
    bool chapterAlone = false;  // the last anchor was a chapter alone
    CitationState citation;

    // Link writer.
    Pozice od = 1;
    bool cesta = false;
    // The page's charset: pole holds its bytes read as encoding, and what is written goes back to
    // the page's own (here, where the padding has room, so that the fields before keep their places).
    Charset charset = Charset::Windows1250;

    // Progress: the watch is asked at the first position at or past nextWatch.
    ProgressWatch* watch = nullptr;
    Pozice nextWatch = INT64_MAX;
    bool stopped = false;

    // Driver.
    String255 VstupniSoubor;
    String255 VystupniSoubor;

    // The template of the addresses when they come from one: the looks past an item read past the
    // anchors it makes as past the table's (here, out of the hot fields' way).
    const AddressTemplate* address = nullptr;
    RuleEngine engine = RuleEngine::Table;
};

extern Odkaz odkaz;

// The unit's initialisation: the book table (one for the program, see Zkratky), the scanner and
// copy positions.
void InitOdkaz(Odkaz& state);

// Puts input into the buffer and rewinds the scanner, the parser and the copy position to their
// start values; the answer and the file names stay. The state keeps the bytes it is given. The
// page's charset is found as DetectPageCharset finds it; one the conversion cannot read throws
// CharsetError (page_encoding.hpp).
void LoadInput(Odkaz& state, std::vector<std::uint8_t>&& bytes);
// The same over bytes the caller keeps, unchanged, for as long as the state reads them (not the
// state's own storage, which loading releases); an ISO-8859-2 page is read from a copy.
void LoadInput(Odkaz& state, std::span<const std::uint8_t> input);
// The same for a page whose charset the caller found already.
void LoadInput(Odkaz& state, std::span<const std::uint8_t> input, Charset charset);
// The same over bytes the caller lets the state rewrite: an ISO-8859-2 page is mapped in place,
// and its bytes stay so.
void LoadInputInPlace(Odkaz& state, std::span<std::uint8_t> input, Charset charset);

// Lets watch follow the conversion of the loaded input (nullptr: none).
void WatchProgress(Odkaz& state, ProgressWatch* watch);
bool AskWatch(Odkaz& state, Pozice at);
// False once the watch stopped the conversion; at is a 0-based position in the input. Costs a
// comparison between the watch's turns, so loops over the input may ask it at every step.
inline bool KeepConverting(Odkaz& state, Pozice at) { return at < state.nextWatch || AskWatch(state, at); }

}  // namespace citation
