// The linker's state: the input buffer and the scanner's positions, the book in force and the
// parser's values, the copy position of the link writer and the progress watch. Each conversion
// has one of its own.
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

// The state comes in parts by how long each holds: the input for the conversion, the scanner's
// place, the citation the parser reads, the link writer's copy position and the progress watch.
// Their fields are the state's own, s.uk1, s.kapitola: a part is taken whole only where one is
// started or copied apart from the others (a chunk's worker, rewinding for another input).

// The input as the conversion reads it, and how it reads it: the same from the first item to the
// last. Its first fields are hot, read at every item.
struct Input {
    std::span<const std::uint8_t> pole;  // positions 1 to pocet are pole[0] to pole[pocet - 1]
    Pozice pocet = 0;
    PageEncoding encoding = PageEncoding::Windows1250;
    // The page's charset: pole holds its bytes read as encoding, and what is written goes back to
    // the page's own.
    Charset charset = Charset::Windows1250;
    // The template of the addresses when they come from one: the looks past an item read past the
    // anchors it makes as past the table's.
    const AddressTemplate* address = nullptr;
    std::vector<std::uint8_t> storage;  // the input when the state keeps it; pole then views it

    // The same input, its storage left where it is: for one that reads it while this keeps it.
    Input View() const { return {pole, pocet, encoding, charset, address, {}}; }
};

// The scanner's place: the current item and where the next begins.
struct Scan {
    Pozice uk1 = 1;
    Pozice uk2 = -1;
    Pozice nextItem = 1;  // first position after the delimiter that ended the current item
    Delimiter endedBy = Delimiter::End;
};

// The parser's state: the citation being read, the book in force and what the last items left
// (CitationState).
struct Cite {
    String255 pom;
    String255 ret;
    std::int16_t kapitola = 0;
    std::int16_t vers = 0;
    Pozice index = 0;
    Pozice bookStart = 0;  // where the book in force stands in the input, its number first ("2 Pt")
    Pozice anchorStart = 0;  // where the citation's first anchor begins
    // The book forms beyond the house table; nullptr for the table alone, the program's own way.
    const BookForms* forms = nullptr;
    // The book in force (a BookId, for the canon) and its page when that is not the form's own
    // name; where its form comes from is the citation state's.
    std::uint8_t book = 0xFF;
    std::string_view page;
    CitationState citation;
};

// The link writer's copy position, and the user's answer on absolute addresses.
struct Copy {
    Pozice od = 1;
    bool cesta = false;
};

// Progress: the watch is asked at the first position at or past nextWatch.
struct Watch {
    ProgressWatch* watch = nullptr;
    Pozice nextWatch = INT64_MAX;
    bool stopped = false;
};

// The scanner's place first and the input's hot fields after it: the fields read at every item
// share the state's first 64 bytes.
struct Odkaz : Scan, Input, Cite, Copy, Watch {};

// The unit's initialisation: the book table (one for the program, see Zkratky), the scanner and
// copy positions.
void InitOdkaz(Odkaz& state);

// Puts input into the buffer and rewinds the scanner, the parser and the copy position to their
// start values; the answer and the book forms stay. The state keeps the bytes it is given. The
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
