// The rules as they stood before the rule table: kept as the oracle that the table's output is
// compared with, byte for byte, until the two have been shown to agree.
// Item by item, the parser keeps the book in force (ret), the chapter (kapitola), whether the
// next anchor is a citation's first (prvni), and what the last item left open (pending). Every
// anchor wraps the input's own bytes: a verse anchor its verse text, a book anchor the book (when
// only whitespace stands between it and its chapter) or else the chapter text, up to the verse.
// A chapter or verse that no common versification gives the book is no citation and ends the one
// it stands in.
#include "citation/core/legacy_parser.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "citation/core/bible_books.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/books.hpp"
#include "citation/core/lookaround.hpp"
#include "citation/core/scanner.hpp"
#include "plinto/text/czech_text.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace citation::legacy {

namespace {

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

template <TokenTests T>
struct Tests;

template <>
struct Tests<TokenTests::Fast> {
    static const BookEntry* Entry(const Odkaz& s, std::string_view item) { return FormsOf(s).Find(item, s.encoding); }
    static bool Book(std::string_view item, PageEncoding e) { return IsBookAbbreviation(item, e); }
    static std::optional<BookId> TableBook(std::string_view item, PageEncoding e) { return BookOfAbbreviation(item, e); }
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
    static const BookEntry* Entry(const Odkaz& s, std::string_view item) { return FormsOf(s).FindByScan(item, s.encoding); }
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
    static std::optional<BookId> TableBook(std::string_view item, PageEncoding e)
    {
        if (!Book(item, e)) return std::nullopt;
        return BookOfTableAbbreviation(BaseLetters(item, e).view());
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

enum class Separator : std::uint8_t { None, Comma, Colon, Period, Dash };

// The separator that stands at item[i], and how many bytes it takes.
Separator SeparatorAt(std::string_view item, std::size_t i, PageEncoding encoding, std::size_t textStart, std::size_t& length)
{
    length = 1;
    const auto c = static_cast<std::uint8_t>(item[i]);
    switch (c) {
    case ',': return Separator::Comma;
    case '.': return Separator::Period;
    case '-': return Separator::Dash;
    case ':': {
        // Digits, a colon and digits: chapter and verse.
        if (i == textStart || i + 1 >= item.size() || !IsDigit(static_cast<std::uint8_t>(item[i + 1]))) return Separator::None;
        for (std::size_t k = textStart; k < i; ++k)
            if (!IsDigit(static_cast<std::uint8_t>(item[k]))) return Separator::None;
        return Separator::Colon;
    }
    case 0x96:  // en dash and em dash in Windows-1250
    case 0x97: return encoding == PageEncoding::Windows1250 ? Separator::Dash : Separator::None;
    case 0xE2:  // en dash and em dash in UTF-8: E2 80 93, E2 80 94
        if (encoding == PageEncoding::Utf8 && i + 2 < item.size() && static_cast<std::uint8_t>(item[i + 1]) == 0x80 &&
            (static_cast<std::uint8_t>(item[i + 2]) == 0x93 || static_cast<std::uint8_t>(item[i + 2]) == 0x94)) {
            length = 3;
            return Separator::Dash;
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
    t[0x96] = t[0x97] = t[0xE2] = true;  // AnyMaySeparate compares with the same seven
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

// The text from `from` to the next separator, and that separator (None at the item's end).
std::string_view TextUpToSeparator(std::string_view item, std::size_t from, PageEncoding encoding, Separator& next)
{
    next = Separator::None;
    for (std::size_t i = from; i < item.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(item[i])]) continue;
        std::size_t length;
        next = SeparatorAt(item, i, encoding, from, length);
        if (next != Separator::None) return item.substr(from, i - from);
    }
    return item.substr(from);
}

// Whether a verse's suffix names parts of it or the verses after it: one to three of the letters
// a to f in their order ("b", "ab", "cde"), or ff, n, nn, v.
bool IsVerseSuffix(std::string_view suffix)
{
    for (std::string_view known : {"ff", "n", "nn", "v"})
        if (suffix == known) return true;
    if (suffix.empty() || suffix.size() > 3) return false;
    for (std::size_t k = 0; k < suffix.size(); ++k)
        if (suffix[k] < 'a' || suffix[k] > 'f' || (k > 0 && suffix[k] != suffix[k - 1] + 1)) return false;
    return true;
}

// A verse's number: its digits, also when a suffix follows them ("20b", "23n", "5nn", "3ab").
template <TokenTests T>
std::uint8_t VerseValue(std::string_view text)
{
    std::size_t digits = 0;
    unsigned value = 0;  // of the first three digits, Value's answer for up to three
    for (; digits < text.size() && IsDigit(static_cast<std::uint8_t>(text[digits])); ++digits)
        if (digits < 3) value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    const bool suffix = digits > 0 && digits < text.size() && IsVerseSuffix(text.substr(digits));
    if (T == TokenTests::Fast && digits > 0 && digits <= 3 && (suffix || digits == text.size()))
        return value <= 255 ? static_cast<std::uint8_t>(value) : 0;
    return Tests<T>::Value(suffix ? text.substr(0, digits) : text);
}

bool IsMark(char c) { return c == '+' || c == '%'; }

// Only the apparatus marks "+" and "%". The first byte decides for most items, before a loop
// over all of them.
bool IsMarks(std::string_view item) { return item.empty() || (IsMark(item[0]) && std::all_of(item.begin(), item.end(), IsMark)); }

bool IsDigits(std::string_view text)
{
    return !text.empty() && IsDigit(static_cast<std::uint8_t>(text[0])) &&
        std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(static_cast<std::uint8_t>(c)); });
}

// Whether a byte of the item may separate. With 16 bytes to read from the item's start in the
// buffer (readable), one compare of all of them with the bytes that may begin a separator.
bool AnyMaySeparate(std::string_view item, std::size_t readable)
{
#ifdef __SSE2__
    if (item.size() <= 16 && readable >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item.data()));
        auto is = [v](unsigned char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c))); };
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_or_si128(is(','), is('.')), _mm_or_si128(is('-'), is(':'))),
                                       _mm_or_si128(_mm_or_si128(is(0x96), is(0x97)), is(0xE2)));
        return (static_cast<unsigned>(_mm_movemask_epi8(m)) & ((1u << item.size()) - 1)) != 0;
    }
#endif
    static_cast<void>(readable);
    return std::any_of(item.begin(), item.end(), [](char c) { return kMaySeparate[static_cast<std::uint8_t>(c)]; });
}

void EndCitation(Odkaz& s)
{
    s.ret.clear();
    s.kapitola = 0;
    s.prvni = false;
    s.pending = Pending::None;
    s.colonStyle = false;
    s.chapterAlone = false;
}

// Whether the book in force has the chapter, and the chapter the verse (0: the chapter alone), in
// some common versification.
bool CanonHolds(const Odkaz& s, int chapter, int verse = 0) { return s.book == kNoBook || Books()[s.book].Holds(chapter, verse); }

// Obadiah, Philemon, 2 and 3 John and Jude have one chapter, and pages cite them by verse alone:
// "Fm 10", "Ju 3", "Abd 1-4". Forms that are everyday words keep needing the chapter.
bool VersesAloneCite(const Odkaz& s)
{
    return !s.ret.empty() && s.book != kNoBook && !s.bookEveryday && Books()[s.book].chapters() == 1;
}

// Puts the one chapter in force for the verses that follow, the first anchor from `from`.
void PutOnlyChapterInForce(Odkaz& s, Pozice from)
{
    s.kapitola = 1;
    s.vers = 0;
    s.anchorStart = from;
    s.prvni = true;
    s.chapterAlone = false;
    s.colonStyle = false;
}

// Where the text goes on after the current item and the whitespace after it (0-based).
std::size_t AfterItem(const Odkaz& s)
{
    return SkipWhitespaceForward(s.pole, static_cast<std::size_t>(s.uk2), s.encoding, s.address);
}

bool WhitespaceAfterItem(const Odkaz& s)
{
    return AfterItem(s) > PastInsertedAnchorTags(s.pole, static_cast<std::size_t>(s.uk2), s.address);
}

// Only an item after "(" may be a psalm's other number.
bool MayBeOtherPsalmNumber(const Odkaz& s) { return s.uk1 >= 2 && s.pole[static_cast<std::size_t>(s.uk1 - 2)] == '('; }

// Only a short item ended by whitespace may be a numbered book's numeral ("2", "1.", "III."),
// and only one that begins with 1 to 5, I or V. One branch on all: most items are none.
bool MayBeNumeral(const Odkaz& s, std::string_view pom)
{
    const char c = pom[0];
    return (pom.size() <= 4) & (s.endedBy == Delimiter::Whitespace) & ((c >= '1' && c <= '5') | (c == 'I') | (c == 'V'));
}

// Digits and a period, then whitespace and a lower-case letter: an ordinal ("2. čtení",
// "12. neděle"), never a chapter or verse. Before an upper-case letter the period may end a
// sentence.
bool IsOrdinal(const Odkaz& s, std::string_view pom)
{
    return pom.size() >= 2 && pom.back() == '.' && IsDigits(pom.substr(0, pom.size() - 1)) && LowerCaseWordFollows(s);
}

// After an everyday word, a number and its period and another number and its period are a date:
// "Na 1. 12.", "Za 2. 3. 2020".
bool IsDateAfterAnEverydayWord(const Odkaz& s, std::string_view pom)
{
    if (!s.bookEverydayWord || !s.bookIsPrevious || pom.size() < 2 || pom.back() != '.' ||
        !IsDigits(pom.substr(0, pom.size() - 1)) || !WhitespaceAfterItem(s))
        return false;
    const std::size_t next = AfterItem(s);
    std::size_t p = next;
    while (p < s.pole.size() && p - next < 4 && IsDigit(s.pole[p])) ++p;
    return p > next && p < s.pole.size() && s.pole[p] == '.';
}

// The anchor of a chapter alone over the input from `from` to `to` (1-based): "Mt 5", either end
// of "Mt 5-7". False, ending the citation, when the book has no such chapter, or its form is an
// everyday word beyond the table, which links only a chapter with a verse.
bool ChapterAnchor(Odkaz& s, LinkOutput& out, int chapter, Pozice from, Pozice to)
{
    if (s.ret.empty()) return false;
    if (s.bookEveryday || !CanonHolds(s, chapter)) {
        EndCitation(s);
        return false;
    }
    s.kapitola = static_cast<std::int16_t>(chapter);
    s.vers = 0;
    s.anchorStart = from;
    s.index = from - 1;
    Zapis2(s, out, s.index, AnchorKind::kBookAnchor, to);
    s.chapterAlone = true;
    s.prvni = false;
    return true;
}

// The anchor of a verse of the chapter in force, whose text runs from `from` to `to`: the
// citation's first anchor (prvni) begins at anchorStart. A verse the chapter does not have ends
// the citation. Without a chapter ("1K 13.4") there is nothing to check.
template <TokenTests T>
void VerseAnchor(Odkaz& s, LinkOutput& out, std::string_view text, Pozice from, Pozice to)
{
    s.vers = VerseValue<T>(text);
    if (s.vers > 0 && !s.ret.empty()) {
        if (s.kapitola > 0 && !CanonHolds(s, s.kapitola, s.vers)) {
            EndCitation(s);
            return;
        }
        const bool first = s.prvni;
        s.index = (first ? s.anchorStart : from) - 1;
        Zapis2(s, out, s.index, first ? AnchorKind::kBookAnchor : AnchorKind::kVerseAnchor, to);
        s.chapterAlone = false;
    }
    s.prvni = false;
}

// A number item that is a chapter alone ("Mt 5"), or a verse of a book of one chapter ("Fm 10"),
// from the book when adjacent. A chapter before whitespace and a comma waits for its verse
// ("Iz 40 ,1-5", "Fm 1 ,10").
template <TokenTests T>
void ChapterAlone(Odkaz& s, LinkOutput& out, std::string_view text, bool adjacent, bool commaMayFollow)
{
    if (s.ret.empty()) return;
    const int chapter = Tests<T>::Value(text);
    const Pozice from = adjacent ? s.bookStart : s.uk1;
    if (commaMayFollow && CommaAndVerseFollow(s)) {
        if (!CanonHolds(s, chapter)) {
            EndCitation(s);
            return;
        }
        s.kapitola = static_cast<std::int16_t>(chapter);
        s.vers = 0;
        s.anchorStart = from;
        s.chapterAlone = false;
        s.pending = Pending::ChapterBeforeComma;
        return;
    }
    const Pozice to = s.uk1 + static_cast<Pozice>(text.size()) - 1;
    if (VersesAloneCite(s)) {
        PutOnlyChapterInForce(s, from);
        VerseAnchor<T>(s, out, text, s.uk1, to);
        if (s.vers == 0) EndCitation(s);
        return;
    }
    ChapterAnchor(s, out, chapter, from, to);
}

// The number branch over the item pom at uk1; a continuation carries on the citation the last
// item left open (from). Each text between separators is a chapter or a verse: a chapter before
// "," or ":", a verse after them; first in an item that finds no chapter in force, or only a
// chapter alone, the text before a dash begins a range of chapters ("Mt 5-7").
template <TokenTests T>
void NumberBranch(Odkaz& s, LinkOutput& out, std::string_view pom, bool adjacent, Pending from)
{
    const Pozice uk1 = s.uk1;
    auto at = [uk1](std::size_t i) { return uk1 + static_cast<Pozice>(i); };  // where pom[i] stands
    if (from == Pending::None && s.kapitola == 0 && VersesAloneCite(s)) {
        // "Fm 1-16", "Ju 3.5": no chapter separator after the first number, so it is a verse.
        Separator first;
        TextUpToSeparator(pom, 0, s.encoding, first);
        if (first != Separator::Comma && first != Separator::Colon) PutOnlyChapterInForce(s, adjacent ? s.bookStart : uk1);
    }
    std::size_t textStart = 0;  // where the text since the last separator begins (ret2)
    Separator last = Separator::None;
    std::size_t lastEnd = 0;  // just past the last separator
    bool rangeEnd = from == Pending::ChapterRange;  // the text ends a range of chapters
    bool afterVerse = from == Pending::VerseSeparator;  // a verse and a verse separator stand before the text
    const bool chaptersMayBegin = from == Pending::None && (s.kapitola == 0 || s.chapterAlone);
    auto chapterOfText = [&](std::string_view text, Pozice anchorFrom, Pozice to) {
        if (!Tests<T>::Number(text)) {
            EndCitation(s);
            return false;
        }
        return ChapterAnchor(s, out, Tests<T>::Value(text), anchorFrom, to);
    };
    for (std::size_t i = 0; i < pom.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(pom[i])]) continue;
        std::size_t length;
        Separator sep = SeparatorAt(pom, i, s.encoding, textStart, length);
        if (sep == Separator::None) continue;
        const std::string_view text = pom.substr(textStart, i - textStart);
        // In the colon style a comma lists verses of the chapter: "J 3:16, 18", "Iz 40:1-3,5-8".
        if (sep == Separator::Comma && s.colonStyle) sep = Separator::Period;
        if (sep == Separator::Comma && i + length == pom.size() && afterVerse && TextFollowsAfterWhitespace(s)) {
            // "Kaz 3, 1-8, v úterý": a comma after the last verse is punctuation.
            VerseAnchor<T>(s, out, text, at(textStart), at(i) - 1);
            s.pending = Pending::None;
            return;
        }
        switch (sep) {
        case Separator::Comma:
        case Separator::Colon:
            if (text.empty() && textStart == 0 && from == Pending::ChapterBeforeComma) {
                // "Iz 40 ,1-5": the chapter and its anchor's start came before. Commas list its
                // verses, so the first verse's anchor always takes the chapter along, and a
                // second run finds the same comma and digit.
                s.colonStyle = true;
            } else {
                // A word before the comma ("kniha, 5") is no chapter: the citation is over.
                if (!text.empty() && !Tests<T>::Number(text)) EndCitation(s);
                s.kapitola = Tests<T>::Value(text);
                if (!s.ret.empty() && !CanonHolds(s, s.kapitola)) EndCitation(s);
                // The chapter text first in its item, right after its book: the anchor takes the book.
                s.anchorStart = (textStart == 0 && adjacent) ? s.bookStart : at(textStart);
                s.colonStyle = sep == Separator::Colon;
            }
            s.prvni = true;
            s.chapterAlone = false;
            rangeEnd = false;
            afterVerse = false;
            break;
        case Separator::Dash:
            if (!rangeEnd && textStart == 0 && chaptersMayBegin && (!text.empty() || s.chapterAlone)) {
                if (!text.empty()) {
                    // A range of chapters is linked only when the book has both ends.
                    Separator after;
                    const std::string_view end = TextUpToSeparator(pom, i + length, s.encoding, after);
                    if (Tests<T>::Number(end) && !CanonHolds(s, Tests<T>::Value(end))) {
                        EndCitation(s);
                        break;
                    }
                    if (!chapterOfText(text, adjacent ? s.bookStart : at(0), at(i) - 1)) break;
                }
                rangeEnd = true;  // "Mt 5 - 7": the range's first chapter came before
                break;
            }
            [[fallthrough]];
        case Separator::Period:
            if (rangeEnd) {
                chapterOfText(text, at(textStart), at(i) - 1);
                rangeEnd = false;
            } else {
                VerseAnchor<T>(s, out, text, at(textStart), at(i) - 1);
            }
            afterVerse = true;
            break;
        case Separator::None: break;
        }
        i += length - 1;
        textStart = i + 1;
        last = sep;
        lastEnd = i + 1;
    }
    const bool endsWithSeparator = last != Separator::None && lastEnd == pom.size();
    if (endsWithSeparator) {
        if (last == Separator::Comma) {
            // "Sk 1, 8": the verse may follow after whitespace; prvni stays for it.
            s.pending = Pending::ChapterComma;
            s.vers = 0;
        } else {
            s.pending = rangeEnd ? Pending::ChapterRange : Pending::VerseSeparator;
        }
        return;
    }
    // A colon after the last verse is punctuation ("Ř 13,1: Každý"), not part of the verse. Before
    // markup it may be a chapter's colon whose verse is already linked ("10:" and an anchor).
    std::size_t textEnd = pom.size();
    if (textEnd > textStart + 1 && pom[textEnd - 1] == ':' && IsDigit(static_cast<std::uint8_t>(pom[textEnd - 2])) &&
        s.endedBy != Delimiter::Markup)
        --textEnd;
    const std::string_view text = pom.substr(textStart, textEnd - textStart);
    if (rangeEnd)
        chapterOfText(text, at(textStart), at(textEnd) - 1);
    else
        VerseAnchor<T>(s, out, text, at(textStart), at(textEnd) - 1);
    s.pending = Pending::None;
}

// The length of a book abbreviation written right against a chapter and its verse ("1J5,1"),
// or 0.
template <TokenTests T>
std::size_t GluedBookLength(const Odkaz& s, std::string_view pom)
{
    if constexpr (T == TokenTests::Fast) {
        // With the table alone the book's first two bytes pass the table's start pairs: the
        // item's first two, or its first alone for a book of one letter. Most numbers do not.
        if (!s.forms) {
            const BookStartPairs& pairs = StartPairs(s.encoding);
            const auto first = static_cast<std::uint8_t>(pom[0]);
            if (pom.size() < 3 || !(pairs.Allows(first, static_cast<std::uint8_t>(pom[1])) || pairs.Allows(first, 0))) return 0;
        }
    }
    const std::size_t k = GluedBookCandidateLength(pom);
    return k > 0 && NamesBook<T>(s, pom.substr(0, k)) ? k : 0;
}

// Puts the book the item names in force; false when it names none. A whole item may be a
// numbered book's rest with its number before it ("2 Pt", "1. K", "II. Kor": the book from the
// number on), and with forms beyond the table the first word of a form of several ("Píseň
// písní"). A book written against its chapter (whole false) is the item's letters alone.
template <TokenTests T>
bool PutBookInForce(Odkaz& s, std::string_view pom, bool whole)
{
    // With the table alone only a numbered book's rest after its number needs the forms.
    const bool lookUp = s.forms ||
        (whole && pom[0] >= 'A' && pom[0] <= 'Z' && NumeralMayPrecede(s.pole, static_cast<std::size_t>(s.uk1 - 1), s.address));
    const BookEntry* e = lookUp ? Tests<T>::Entry(s, pom) : nullptr;
    Pozice start = s.uk1;
    Pozice end = s.uk1 + static_cast<Pozice>(pom.size()) - 1;
    BookId book = kNoBook;
    bool everyday = false;
    bool fromTable = false;
    if (e && whole && e->Numbered()) {
        int number = 0;
        if (const Pozice numeral = NumeralBefore(s, s.uk1, *e, number)) {
            start = numeral;
            book = e->numbered[static_cast<std::size_t>(number - 1)];
        }
    }
    if (!s.forms) {
        // The table alone: its own tests name its books.
        if (book == kNoBook) {
            const std::optional<BookId> table = Tests<T>::TableBook(pom, s.encoding);
            if (!table) return false;
            fromTable = true;
            book = *table;
        }
    } else {
        if (!e) return false;
        ItemSpan last{};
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
    }
    s.ret.assign(std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (start - 1),
                                  static_cast<std::size_t>(std::min<Pozice>(end - start + 1, 255))));
    s.bookStart = start;
    s.book = book;
    s.bookBeyondTable = !fromTable;
    s.bookEveryday = everyday;
    // Without diacritics these three of the table are everyday words: "na", "za", "z".
    s.bookEverydayWord = fromTable && (pom == "Na" || pom == "Za" || pom == "Z");
    s.citation.form = fromTable ? (s.bookEverydayWord ? BookForm::TableEverydayWord : BookForm::Table)
                                : (everyday ? BookForm::BeyondEveryday : BookForm::Beyond);
    s.page = fromTable || book == kNoBook ? std::string_view() : Books()[book].page;
    s.kapitola = 0;  // a chapter belongs to its book
    s.colonStyle = false;
    s.chapterAlone = false;
    return true;
}

// The word branch; true when the item names a book. It is the only place that puts a book in
// force, on a book's item (whatever state came before it; a numbered book's numeral is found in
// the buffer) or on the book of "1J5,1": the fast path's SkipItemsBeforeBook relies on that to
// pass over the items before a book, and ConvertInChunks to take a worker's work from a book on
// (with the copy position, which a numeral's look reads, the same).
template <TokenTests T>
bool WordBranch(Odkaz& s, LinkOutput& out, std::string_view pom, bool adjacent, bool wholeItem)
{
    const bool book = PutBookInForce<T>(s, pom, wholeItem);
    s.prvni = false;
    s.pending = Pending::None;
    if (Tests<T>::Number(pom)) {
        s.vers = 0;
        ChapterAlone<T>(s, out, pom, adjacent, true);
    } else if (!book) {
        EndCitation(s);  // a word: the citation is over
    }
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
    // Each rule's look past the item is asked for only where the item's first bytes allow it.
    if (T == TokenTests::Fast && !s.forms && !pom.empty() &&
        ((pom[0] >= 'a' && pom[0] <= 'z') ||
         (static_cast<std::uint8_t>(pom[0]) >= 0x80 &&
          LowerCaseLetterAt(s.pole, static_cast<std::size_t>(s.uk1 - 1), s.encoding)))) {
        // The common word after a citation: with the table alone an item that begins with a
        // lower-case letter ("a" to "z", or one whose base letter is one of them) is no mark,
        // numeral, ordinal, date, number or book (the table's forms begin with capitals and
        // digits), whatever follows it, so every rule below takes the word branch, which ends
        // the citation.
        EndCitation(s);
        s.bookIsPrevious = false;
        s.gapWhitespaceOnly = true;
        s.gapMayContinue = true;
        s.gapHasMarkup = false;
    } else if (!pom.empty() && ((IsMark(pom[0]) && IsMarks(pom)) || (MayBeOtherPsalmNumber(s) && IsOtherPsalmNumber(s, pom)))) {
        // "Ex 25,30; [+]29,33": an apparatus mark alone is no word; it stands in the gap. So does
        // a psalm's other number, "Ž 114 (113); 118".
        s.bookIsPrevious = false;
        s.gapWhitespaceOnly = false;
        s.gapMayContinue = false;
    } else if (!pom.empty()) {
        if (s.gapHasMarkup) {
            EndCitation(s);
            s.bookIsPrevious = false;
        }
        const bool adjacent = s.bookIsPrevious & s.gapWhitespaceOnly;
        const auto first = static_cast<std::uint8_t>(pom[0]);
        // A verse may carry an apparatus mark: "Mi 5,[+1]". A book, also one written against its
        // chapter ("Gn 2,2- 1K6,4"), begins a citation whatever the last item left open.
        const bool number = IsDigit(first) || (first == '+' && pom.size() > 1 && IsDigit(static_cast<std::uint8_t>(pom[1])));
        const bool continues = s.pending != Pending::None && s.gapMayContinue &&
            (s.pending == Pending::ChapterBeforeComma ? first == ',' : number) && !NamesBook<T>(s, pom) &&
            GluedBookLength<T>(s, pom) == 0;
        bool bookItem = false;
        if ((MayBeNumeral(s, pom) && StartsNumberedBook(s, pom, Tests<T>::Entry)) || IsOrdinal(s, pom) ||
            (s.bookEverydayWord && s.bookIsPrevious && IsDigit(first) && LowerCaseWordFollows(s)) ||
            (s.bookEverydayWord && IsDateAfterAnEverydayWord(s, pom))) {
            // "…; 2 Pt 1,19", "(Sk 1,8). 2. čtení": the number belongs to no citation before it.
            // "Za 5 let", "Za 2,5 milionu", "Na 2 dny", "Na 1. 12.": an everyday word and a number
            // before a lower-case word, or a date, are no citation.
            EndCitation(s);
        } else if (continues) {
            NumberBranch<T>(s, out, pom, adjacent, s.pending);
        } else {
            s.pending = Pending::None;
            s.prvni = false;
            s.colonStyle = false;
            // An item without a byte that may separate ("Gn", most words) has no separator and
            // no book written against its chapter (that needs "," or ":"): one look at its bytes.
            const bool maySeparate = T == TokenTests::Fast
                ? AnyMaySeparate(pom, s.pole.size() - static_cast<std::size_t>(s.uk1 - 1))
                : std::any_of(pom.begin(), pom.end(), [](char c) { return kMaySeparate[static_cast<std::uint8_t>(c)]; });
            if (!maySeparate || (s.forms && NamesBook<T>(s, pom))) {
                // With forms beyond the table a book may hold a period too ("1.Kor", "I.Sam").
                bookItem = WordBranch<T>(s, out, pom, adjacent, true);
            } else if (const std::size_t k = GluedBookLength<T>(s, pom)) {
                // "1J5,1-6": the book written right against its chapter.
                WordBranch<T>(s, out, pom.substr(0, k), adjacent, false);
                const Pozice itemStart = s.uk1;
                s.uk1 += static_cast<Pozice>(k);
                NumberBranch<T>(s, out, pom.substr(k), true, Pending::None);
                s.uk1 = itemStart;
            } else if (!IsDigit(first) && LetterAt(s.pole, static_cast<std::size_t>(s.uk1 - 1), s.encoding)) {
                // "tzv.", "Praha.": a word, whatever periods it holds. Most items here are numbers,
                // and a digit is no letter in either encoding.
                bookItem = WordBranch<T>(s, out, pom, adjacent, true);
            } else if (pom.back() == '.' && IsDigits(pom.substr(0, pom.size() - 1))) {
                // "Ž 23.", "Viz Mt 5.": a chapter alone before the period that ends its sentence.
                ChapterAlone<T>(s, out, pom.substr(0, pom.size() - 1), adjacent, false);
                EndCitation(s);
            } else if (HasSeparator(pom, s.encoding)) {
                NumberBranch<T>(s, out, pom, adjacent, Pending::None);
            } else {
                bookItem = WordBranch<T>(s, out, pom, adjacent, true);
            }
        }
        s.bookIsPrevious = bookItem;
        s.gapWhitespaceOnly = true;
        s.gapMayContinue = true;
        s.gapHasMarkup = false;
    }
    // Without branches: the delimiters come in any order.
    const bool whitespace = s.endedBy == Delimiter::Whitespace;
    s.gapWhitespaceOnly = s.gapWhitespaceOnly & whitespace;
    s.gapMayContinue = s.gapMayContinue & (whitespace | (s.endedBy == Delimiter::OpenBracket));
    s.gapHasMarkup = s.gapHasMarkup | (s.endedBy == Delimiter::Markup);
}

}  // namespace

void ParseItem(Odkaz& s, LinkOutput& out, TokenTests tests)
{
    if (tests == TokenTests::Fast)
        ParseItemWith<TokenTests::Fast>(s, out);
    else
        ParseItemWith<TokenTests::Reference>(s, out);
}

}  // namespace citation::legacy
