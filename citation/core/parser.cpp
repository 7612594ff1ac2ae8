// Item by item, the parser keeps the book in force (ret), the chapter (kapitola), whether the
// next anchor is a citation's first (prvni), and what the last item left open (pending). Every
// anchor wraps the input's own bytes: a verse anchor its verse text, a book anchor the book (when
// only whitespace stands between it and its chapter) or else the chapter text, up to the verse.
#include "citation/core/parser.hpp"

#include <algorithm>
#include <array>

#include "citation/core/book_lookup.hpp"
#include "citation/core/book_spans.hpp"
#include "citation/core/books.hpp"
#include "citation/core/scanner.hpp"
#include "plinto/text/czech_text.hpp"

namespace citation {

namespace {

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

template <TokenTests T>
struct Tests;

template <>
struct Tests<TokenTests::Fast> {
    static const BookEntry* Entry(const Odkaz& s, std::string_view item) { return s.forms->Find(item, s.encoding); }
    static bool Book(std::string_view item, PageEncoding e) { return IsBookAbbreviation(item, e); }
    static bool Number(std::string_view item) { return IsNumber(item); }
    static std::uint8_t Value(std::string_view text)
    {
        // Most chapters and verses are one to three digits: Val's answer without its parser.
        if (!text.empty() && text.size() <= 3) {
            unsigned v = 0;
            std::size_t i = 0;
            while (i < text.size() && IsDigit(static_cast<std::uint8_t>(text[i])))
                v = v * 10 + static_cast<unsigned>(text[i++] - '0');
            if (i == text.size()) return v <= 255 ? static_cast<std::uint8_t>(v) : 0;
        }
        std::uint32_t v = 0;
        return plinto::IntegerInRange(text, 255, v) ? static_cast<std::uint8_t>(v) : 0;
    }
};

template <>
struct Tests<TokenTests::Reference> {
    static const BookEntry* Entry(const Odkaz& s, std::string_view item) { return s.forms->FindByScan(item, s.encoding); }
    static bool Book(std::string_view item, PageEncoding e)
    {
        if (e == PageEncoding::Windows1250) return JeToZkratka(String255(item));
        // In a UTF-8 page a byte above 0x7F left after the letters' conversion is no letter of
        // the table, though the Windows-1250 reading of it might be.
        const String255 plain = BaseLetters(item, e);
        for (std::size_t k = 0; k < plain.length(); ++k)
            if (plain[k] >= 0x80) return false;
        return JeToZkratka(plain);
    }
    static bool Number(std::string_view item) { return JeToCislo(String255(item)); }
    static std::uint8_t Value(std::string_view text) { return plinto::Val(String255(text)); }
};

// Whether an item names a book on its own: in the house table, or with forms beyond it in those.
template <TokenTests T>
bool NamesBook(const Odkaz& s, std::string_view item)
{
    if (!s.forms) return Tests<T>::Book(item, s.encoding);
    const BookEntry* e = Tests<T>::Entry(s, item);
    return e && e->book != kNoBook;
}

enum class Separator : std::uint8_t { None, Comma, Verse };

// The separator that stands at item[i], and how many bytes it takes.
Separator SeparatorAt(std::string_view item, std::size_t i, PageEncoding encoding, std::size_t textStart, std::size_t& length)
{
    length = 1;
    const auto c = static_cast<std::uint8_t>(item[i]);
    switch (c) {
    case ',': return Separator::Comma;
    case '.':
    case '-': return Separator::Verse;
    case ':': {
        // Digits, a colon and digits: chapter and verse.
        if (i == textStart || i + 1 >= item.size() || !IsDigit(static_cast<std::uint8_t>(item[i + 1]))) return Separator::None;
        for (std::size_t k = textStart; k < i; ++k)
            if (!IsDigit(static_cast<std::uint8_t>(item[k]))) return Separator::None;
        return Separator::Comma;
    }
    case 0x96:  // en dash and em dash in Windows-1250
    case 0x97: return encoding == PageEncoding::Windows1250 ? Separator::Verse : Separator::None;
    case 0xE2:  // en dash and em dash in UTF-8: E2 80 93, E2 80 94
        if (encoding == PageEncoding::Utf8 && i + 2 < item.size() && static_cast<std::uint8_t>(item[i + 1]) == 0x80 &&
            (static_cast<std::uint8_t>(item[i + 2]) == 0x93 || static_cast<std::uint8_t>(item[i + 2]) == 0x94)) {
            length = 3;
            return Separator::Verse;
        }
        return Separator::None;
    default: return Separator::None;
    }
}

// Bytes that may begin a separator; anything else is verse or chapter text.
constexpr std::array<bool, 256> MakeSeparatorStarts()
{
    std::array<bool, 256> t{};
    for (unsigned char c : std::string_view(",.-:")) t[c] = true;
    t[0x96] = t[0x97] = t[0xE2] = true;
    return t;
}
constexpr std::array<bool, 256> kMaySeparate = MakeSeparatorStarts();

bool HasSeparator(std::string_view item, PageEncoding encoding)
{
    std::size_t textStart = 0;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(item[i])]) continue;
        std::size_t length;
        if (SeparatorAt(item, i, encoding, textStart, length) != Separator::None) return true;
        if (item[i] == ':') textStart = i + 1;
    }
    return false;
}

// A verse's number: its digits, also when one of the suffixes a, b, c, d, e, f, ff, n, nn, v
// follows them ("20b", "23n", "5nn").
template <TokenTests T>
std::uint8_t VerseValue(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(static_cast<std::uint8_t>(text[digits]))) ++digits;
    if (digits > 0 && digits < text.size()) {
        const std::string_view suffix = text.substr(digits);
        for (std::string_view known : {"a", "b", "c", "d", "e", "f", "ff", "n", "nn", "v"})
            if (suffix == known) return Tests<T>::Value(text.substr(0, digits));
    }
    return Tests<T>::Value(text);
}

void EndCitation(Odkaz& s)
{
    s.ret.clear();
    s.kapitola = 0;
    s.prvni = false;
    s.pending = Pending::None;
}

// Whether the chapter and verse in force may be linked: a book from beyond the table needs them in
// the canon, an everyday word a verse as well.
bool Linkable(const Odkaz& s)
{
    if (!s.bookChecked) return true;
    if (s.bookEveryday && s.vers <= 0) return false;
    return Books()[s.book].Holds(s.kapitola, s.vers);
}

// The number branch over the item pom at uk1; a continuation carries on the citation the last
// item left open.
template <TokenTests T>
void NumberBranch(Odkaz& s, LinkOutput& out, std::string_view pom, bool adjacent)
{
    const Pozice uk1 = s.uk1;
    std::size_t textStart = 0;  // where the text since the last separator begins (ret2)
    Separator last = Separator::None;
    std::size_t lastEnd = 0;  // just past the last separator
    auto anchorAtEndOfText = [&](std::size_t textEnd) {
        const std::string_view ret2 = pom.substr(textStart, textEnd - textStart);
        s.vers = VerseValue<T>(ret2);
        if (s.vers > 0 && !s.ret.empty() && !Linkable(s)) {
            EndCitation(s);
            return;
        }
        if (s.vers > 0 && !s.ret.empty()) {
            const Pozice konec = uk1 + static_cast<Pozice>(textEnd) - 1;
            if (s.prvni) {
                s.index = s.anchorStart - 1;
                Zapis2(s, out, s.index, kBookAnchor, konec);
            } else {
                s.index = uk1 + static_cast<Pozice>(textStart) - 1;
                Zapis2(s, out, s.index, kVerseAnchor, konec);
            }
        }
        s.prvni = false;
    };
    for (std::size_t i = 0; i < pom.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(pom[i])]) continue;
        std::size_t length;
        const Separator sep = SeparatorAt(pom, i, s.encoding, textStart, length);
        if (sep == Separator::None) continue;
        if (sep == Separator::Comma) {
            const std::string_view chapter = pom.substr(textStart, i - textStart);
            // A word before the comma ("kniha, 5") is no chapter: the citation is over.
            if (!chapter.empty() && !Tests<T>::Number(chapter)) EndCitation(s);
            s.kapitola = Tests<T>::Value(chapter);
            // The chapter text first in its item, right after its book: the anchor takes the book.
            s.anchorStart = (textStart == 0 && adjacent) ? s.bookStart : uk1 + static_cast<Pozice>(textStart);
            s.prvni = true;
        } else {
            anchorAtEndOfText(i);
        }
        i += length - 1;
        textStart = i + 1;
        last = sep;
        lastEnd = i + 1;
    }
    const bool endsWithSeparator = last != Separator::None && lastEnd == pom.size();
    if (endsWithSeparator && last == Separator::Comma) {
        // "Sk 1, 8": the verse may follow after whitespace; prvni stays for it.
        s.pending = Pending::ChapterComma;
        s.vers = 0;
        return;
    }
    // A colon after the last verse is punctuation ("Ř 13,1: Každý"), not part of the verse. Before
    // markup it may be a chapter's colon whose verse is already linked ("10:" and an anchor).
    std::size_t textEnd = pom.size();
    if (textEnd > textStart + 1 && pom[textEnd - 1] == ':' && IsDigit(static_cast<std::uint8_t>(pom[textEnd - 2])) &&
        s.endedBy != Delimiter::Markup)
        --textEnd;
    anchorAtEndOfText(textEnd);
    s.pending = endsWithSeparator ? Pending::VerseSeparator : Pending::None;
}

// The length of a book abbreviation written right against a chapter and its verse ("1J5,1"),
// or 0.
template <TokenTests T>
std::size_t GluedBookLength(const Odkaz& s, std::string_view pom)
{
    const std::size_t k = GluedBookCandidateLength(pom);
    return k > 0 && NamesBook<T>(s, pom.substr(0, k)) ? k : 0;
}

// With forms beyond the table: puts the book the item names in force, with the number before it
// or the words after it where the forms ask for them; false when it names none. A book written
// against its chapter (whole false) is the item's letters alone.
template <TokenTests T>
bool PutBookInForce(Odkaz& s, std::string_view pom, bool whole)
{
    const BookEntry* e = Tests<T>::Entry(s, pom);
    if (!e) return false;
    Pozice start = s.uk1;
    Pozice end = s.uk1 + static_cast<Pozice>(pom.size()) - 1;
    BookId book = kNoBook;
    bool everyday = false;
    bool fromTable = false;
    int number = 0;
    ItemSpan last{};
    if (whole && e->Numbered()) {
        if (const Pozice numeral = NumeralBefore(s, s.uk1, *e, number)) {
            start = numeral;
            book = e->numbered[static_cast<std::size_t>(number - 1)];
        }
    }
    if (book == kNoBook && whole) {
        if (const FormContinuation* c = ContinuationAfter(s, *e, last)) {
            book = c->book;
            end = last.last;
            // The words of the form are items the scanner has now passed.
            s.uk2 = last.last;
            s.nextItem = last.next;
            s.endedBy = last.endedBy;
        }
    }
    if (book == kNoBook && e->book != kNoBook) {
        book = e->book;
        fromTable = e->fromTable;
        everyday = e->everyday == Everyday::Always ||
            (e->everyday == Everyday::WithoutDiacritics &&
             std::all_of(pom.begin(), pom.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; }));
    }
    if (book == kNoBook) return false;
    s.ret.assign(std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (start - 1),
                                  static_cast<std::size_t>(std::min<Pozice>(end - start + 1, 255))));
    s.bookStart = start;
    s.book = book;
    s.bookChecked = !fromTable;
    s.bookEveryday = everyday;
    s.page = fromTable ? std::string_view() : Books()[book].page;
    return true;
}

// The word branch; true when the item is a book abbreviation. It is the only place that puts a
// book in force, on a book's item (whatever state came before it) or on the book of "1J5,1": the
// fast path's SkipItemsBeforeBook relies on that to pass over the items before a book.
template <TokenTests T>
bool WordBranch(Odkaz& s, LinkOutput& out, std::string_view pom, bool adjacent, bool whole = true)
{
    bool book;
    if (s.forms) {
        book = PutBookInForce<T>(s, pom, whole);
        if (book) s.kapitola = 0;
    } else {
        book = Tests<T>::Book(pom, s.encoding);
        if (book) {
            s.ret.assign(pom);
            s.bookStart = s.uk1;
            s.kapitola = 0;  // a chapter belongs to its book
        }
    }
    if (Tests<T>::Number(pom)) {
        s.kapitola = Tests<T>::Value(pom);
        s.vers = 0;
        if (!s.ret.empty() && !Linkable(s)) {
            EndCitation(s);
        } else if (!s.ret.empty()) {
            s.anchorStart = adjacent ? s.bookStart : s.uk1;
            s.index = s.anchorStart - 1;
            Zapis2(s, out, s.index, kBookAnchor, s.uk1 + static_cast<Pozice>(pom.size()) - 1);
        }
    } else if (!book) {
        EndCitation(s);  // a word: the citation is over
    }
    s.prvni = false;
    s.pending = Pending::None;
    return book;
}

template <TokenTests T>
void ParseItemWith(Odkaz& s, LinkOutput& out)
{
    std::string_view pom;
    if constexpr (T == TokenTests::Reference) {
        s.pom = ZjistiPolozku(s);
        pom = s.pom.view();
    } else {
        const Pozice length = std::min<Pozice>(s.uk2 - s.uk1 + 1, 255);
        pom = std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (s.uk1 - 1),
                               static_cast<std::size_t>(std::max<Pozice>(length, 0)));
    }
    if (!pom.empty()) {
        if (s.gapHasMarkup) {
            EndCitation(s);
            s.bookIsPrevious = false;
        }
        const bool adjacent = s.bookIsPrevious && s.gapWhitespaceOnly;
        const bool continues =
            s.pending != Pending::None && s.gapMayContinue && IsDigit(static_cast<std::uint8_t>(pom[0])) && !NamesBook<T>(s, pom);
        bool bookItem = false;
        if (s.forms && StartsNumberedBook(s, pom, Tests<T>::Entry)) {
            // "1" of "1 Kor": no number of the citation before; the book's item takes it.
            EndCitation(s);
        } else if (continues) {
            NumberBranch<T>(s, out, pom, adjacent);
        } else {
            s.pending = Pending::None;
            s.prvni = false;
            // An item without a byte that may separate ("Gn", most words) has no separator and
            // no book written against its chapter (that needs "," or ":"): one look at its bytes.
            const bool maySeparate =
                std::any_of(pom.begin(), pom.end(), [](char c) { return kMaySeparate[static_cast<std::uint8_t>(c)]; });
            if (!maySeparate || (s.forms && NamesBook<T>(s, pom))) {
                // With forms beyond the table a book may hold a period too ("1.Kor", "I.Sam").
                bookItem = WordBranch<T>(s, out, pom, adjacent);
            } else if (const std::size_t k = GluedBookLength<T>(s, pom)) {
                // "1J5,1-6": the book written right against its chapter.
                WordBranch<T>(s, out, pom.substr(0, k), adjacent, false);
                const Pozice itemStart = s.uk1;
                s.uk1 += static_cast<Pozice>(k);
                NumberBranch<T>(s, out, pom.substr(k), true);
                s.uk1 = itemStart;
            } else if (HasSeparator(pom, s.encoding)) {
                NumberBranch<T>(s, out, pom, adjacent);
            } else {
                bookItem = WordBranch<T>(s, out, pom, adjacent);
            }
        }
        s.bookIsPrevious = bookItem;
        s.gapWhitespaceOnly = true;
        s.gapMayContinue = true;
        s.gapHasMarkup = false;
    }
    if (s.endedBy != Delimiter::Whitespace) s.gapWhitespaceOnly = false;
    if (s.endedBy != Delimiter::Whitespace && s.endedBy != Delimiter::OpenBracket) s.gapMayContinue = false;
    if (s.endedBy == Delimiter::Markup) s.gapHasMarkup = true;
}

}  // namespace

void ParseItem(Odkaz& s, LinkOutput& out, TokenTests tests)
{
    if (tests == TokenTests::Fast)
        ParseItemWith<TokenTests::Fast>(s, out);
    else
        ParseItemWith<TokenTests::Reference>(s, out);
}

}  // namespace citation
