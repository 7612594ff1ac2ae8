// The named looks past the current item, in one place: whitespace and the inserted anchors, the
// case of a letter, what follows the item, the books written over several items, and the psalm's
// other number before it.
#include "citation/core/lookaround.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "citation/core/anchor_form.hpp"
#include "citation/core/bible_books.hpp"
#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"
#include "citation/core/lexicon.hpp"
#include "citation/core/tokens.hpp"
#include "citation/core/utf8.hpp"

namespace citation {

namespace {

bool EqualsNoCase(Bytes b, std::size_t at, std::string_view lower)
{
    if (at > b.size() || b.size() - at < lower.size()) return false;
    for (std::size_t k = 0; k < lower.size(); ++k) {
        std::uint8_t c = b[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c | 0x20);
        if (c != static_cast<std::uint8_t>(lower[k])) return false;
    }
    return true;
}

// The start of the inserted anchors' tags that end right before end, which a ">" does.
[[gnu::noinline]] std::size_t BeforeAnchorTagsEndingWithBracket(Bytes b, std::size_t end, const AddressTemplate* templated)
{
    while (end >= 2 && b[end - 1] == '>') {
        if (end >= kAnchorClosing.size() &&
            InsertedAnchorTagLength(b, end - kAnchorClosing.size(), templated) == kAnchorClosing.size()) {
            end -= kAnchorClosing.size();
            continue;
        }
        if (b[end - 2] != '"') break;
        // The opening's "<" is the last before its '">'.
        std::size_t at = end - 2;
        while (at > 0 && b[at - 1] != '<' && b[at - 1] != '>') --at;
        if (at == 0 || InsertedAnchorTagLength(b, at - 1, templated) != end - (at - 1)) break;
        end = at - 1;
    }
    return end;
}

// The start of the inserted anchors' tags that end right before end, end when none does. Most
// looks find no ">" there: that much is inline.
std::size_t BeforeInsertedAnchorTags(Bytes b, std::size_t end, const AddressTemplate* templated)
{
    return end >= 2 && b[end - 1] == '>' ? BeforeAnchorTagsEndingWithBracket(b, end, templated) : end;
}

// HTML whitespace and the bytes of the non-breaking space in either encoding.
constexpr bool IsSpaceByte(std::uint8_t c) { return IsHtmlWhitespace(c) || c == kNbsp1250Byte || c == kUtf8NbspLead; }

// The length of the whitespace that begins at at, or 0.
std::size_t WhitespaceAt(Bytes b, std::size_t at, PageEncoding encoding)
{
    const std::uint8_t c = b[at];
    if (IsHtmlWhitespace(c)) return 1;
    if (encoding == PageEncoding::Windows1250) {
        if (c == kNbsp1250Byte) return 1;
    } else if (c == kUtf8NbspLead && at + 1 < b.size() && b[at + 1] == 0xA0) {
        return 2;
    }
    if (c == kAmpersandByte)
        for (std::string_view e : kNbspEntities)
            if (EqualsNoCase(b, at, e)) return e.size();
    return 0;
}

std::uint8_t BaseLetterOf(Bytes b, std::size_t at, PageEncoding encoding)
{
    // A letter takes at most two bytes; the first base letter is the one asked for.
    const std::string_view two(reinterpret_cast<const char*>(b.data()) + at, std::min<std::size_t>(b.size() - at, 2));
    char plain[2];
    return BaseLettersInto(two, encoding, plain, sizeof plain) > 0 ? static_cast<std::uint8_t>(plain[0]) : 0;
}

}  // namespace

std::size_t PastInsertedAnchorTags(Bytes b, std::size_t at, const AddressTemplate* templated)
{
    for (std::size_t length; at < b.size() && b[at] == '<' && (length = InsertedAnchorTagLength(b, at, templated)) > 0;)
        at += length;
    return at;
}

std::size_t SkipWhitespaceForward(Bytes b, std::size_t from, PageEncoding encoding, const AddressTemplate* templated)
{
    std::size_t p = from;
    while ((p = PastInsertedAnchorTags(b, p, templated)) < b.size()) {
        const std::size_t length = WhitespaceAt(b, p, encoding);
        if (length == 0) break;
        p += length;
    }
    return std::min(p, b.size());
}

bool NumeralMayPrecede(Bytes b, std::size_t at, const AddressTemplate* templated)
{
    std::size_t p = std::min(at, b.size());
    bool whitespace = false;
    for (;;) {
        p = BeforeInsertedAnchorTags(b, p, templated);
        if (p > 0 && IsSpaceByte(b[p - 1])) {
            --p;
        } else if (p >= kNbspEntities[0].size() && b[p - 1] == ';' && b[p - kNbspEntities[0].size()] == kAmpersandByte) {
            p -= kNbspEntities[0].size();  // every entity of kNbspEntities
        } else {
            break;
        }
        whitespace = true;
    }
    if (!whitespace || p == 0) return false;
    if (b[p - 1] == '.' && --p == 0) return false;
    p = BeforeInsertedAnchorTags(b, p, templated);
    if (p == 0) return false;
    const std::uint8_t c = b[p - 1];
    if (MayEndNumeral(c)) return true;
    if (!MayEndNumeralWord(c)) return false;
    // A numeral word ("Druhá"): a short word that begins as one may.
    std::size_t start = p - 1;
    while (start > 0 && p - start < kLongestNumeralWordBytes && !IsHtmlWhitespace(b[start - 1]) && b[start - 1] != '>' &&
           b[start - 1] != ';' && b[start - 1] != '(')
        --start;
    return (start == 0 || IsHtmlWhitespace(b[start - 1]) || b[start - 1] == '>' || b[start - 1] == ';' || b[start - 1] == '(') &&
        MayBeginNumeralWord(b[start]);
}

namespace {

bool LowerCaseLetterOf(Bytes b, std::size_t at, PageEncoding encoding)
{
    const std::uint8_t c = BaseLetterOf(b, at, encoding);
    return c >= 'a' && c <= 'z';
}

bool LetterOf(Bytes b, std::size_t at, PageEncoding encoding)
{
    const std::uint8_t c = BaseLetterOf(b, at, encoding);
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    if (encoding == PageEncoding::Windows1250) return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    // Two-byte letters of Latin-1 and Latin Extended-A: lead bytes C3 to C5.
    return c >= 0xC3 && c <= 0xC5 && at + 1 < b.size() && (b[at + 1] & 0xC0) == 0x80;
}

// The answers for a character of one byte, which are all of Windows-1250 and ASCII in UTF-8:
// looked up instead of converted.
struct OneByteAnswers {
    std::array<bool, 256> letter1250{}, lower1250{}, letterUtf8{}, lowerUtf8{};
};
// Built on first use: the base letters' tables belong to another unit's initialisation.
const OneByteAnswers& OneByte()
{
    static const OneByteAnswers answers = [] {
        OneByteAnswers a;
        for (int c = 0; c < 256; ++c) {
            const std::uint8_t byte[1] = {static_cast<std::uint8_t>(c)};
            a.letter1250[c] = LetterOf(byte, 0, PageEncoding::Windows1250);
            a.lower1250[c] = LowerCaseLetterOf(byte, 0, PageEncoding::Windows1250);
            if (c < 0x80) {
                a.letterUtf8[c] = LetterOf(byte, 0, PageEncoding::Utf8);
                a.lowerUtf8[c] = LowerCaseLetterOf(byte, 0, PageEncoding::Utf8);
            }
        }
        return a;
    }();
    return answers;
}

}  // namespace

bool LowerCaseLetterAt(Bytes b, std::size_t at, PageEncoding encoding)
{
    if (at >= b.size()) return false;
    if (encoding == PageEncoding::Windows1250) return OneByte().lower1250[b[at]];
    return b[at] < 0x80 ? OneByte().lowerUtf8[b[at]] : LowerCaseLetterOf(b, at, encoding);
}

bool LetterAt(Bytes b, std::size_t at, PageEncoding encoding)
{
    if (at >= b.size()) return false;
    if (encoding == PageEncoding::Windows1250) return OneByte().letter1250[b[at]];
    return b[at] < 0x80 ? OneByte().letterUtf8[b[at]] : LetterOf(b, at, encoding);
}

namespace {

std::string_view ItemText(const Odkaz& s, const ItemSpan& item)
{
    const Pozice length = std::min<Pozice>(item.last - item.first + 1, 255);
    if (length <= 0) return {};
    return {reinterpret_cast<const char*>(s.pole.data()) + (item.first - 1), static_cast<std::size_t>(length)};
}

// The next non-empty item from the position start, across empty items that whitespace ends;
// false when another delimiter comes first or no item is left.
bool NextAcrossWhitespace(const Odkaz& s, Pozice start, ItemSpan& item)
{
    for (;;) {
        if (start > s.pocet) return false;
        item = ItemAt(s, start);
        if (item.last >= item.first) return true;
        if (item.endedBy != Delimiter::Whitespace) return false;
        start = item.next;
    }
}

std::uint8_t At(const Odkaz& s, Pozice p) { return s.pole[static_cast<std::size_t>(p - 1)]; }

// The first position of the whitespace delimiter that ends at p (a byte, a non-breaking space in
// the page's encoding, or its entity), or 0.
Pozice WhitespaceEndingAt(const Odkaz& s, Pozice p)
{
    if (p < 1) return 0;
    const std::uint8_t c = At(s, p);
    if (IsHtmlWhitespace(c)) return p;
    if (c == kNbsp1250Byte) {
        if (s.encoding == PageEncoding::Windows1250) return p;
        return p >= 2 && At(s, p - 1) == kUtf8NbspLead ? p - 1 : 0;
    }
    if (c == ';')
        for (std::string_view e : kNbspEntities) {
            const auto length = static_cast<Pozice>(e.size());
            if (p >= length && EqualsNoCase(s.pole, static_cast<std::size_t>(p - length), e)) return p - length + 1;
        }
    return 0;
}

}  // namespace

namespace {

// Whether the items from start on, across whitespace, spell the words (plain letters, one space
// between them); last is the last of them.
bool Spells(const Odkaz& s, Pozice start, std::string_view words, ItemSpan& last)
{
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
        ItemSpan item;
        char plain[64];
        if (!NextAcrossWhitespace(s, start, item)) return false;
        const std::size_t n = BaseLettersInto(ItemText(s, item), s.encoding, plain, sizeof plain);
        if (n > sizeof plain || std::string_view(plain, n) != word || (!words.empty() && item.endedBy != Delimiter::Whitespace))
            return false;
        start = item.next;
        last = item;
    }
    return true;
}

// Whether the stem with the words after it names a book numbered n.
bool NumberedAfterStem(const BookEntry& stem, int n)
{
    if (stem.numbered[static_cast<std::size_t>(n - 1)] != kNoBook) return true;
    for (const NumberedContinuation& c : stem.numberedContinuations)
        if (c.numbered[static_cast<std::size_t>(n - 1)] != kNoBook) return true;
    return false;
}

}  // namespace

int NumeralOf(std::string_view item, PageEncoding encoding)
{
    if (const int n = NumeralValue(item)) return n;
    if (item.size() < 4 || item.size() > kLongestNumeralWordBytes || !MayBeginNumeralWord(static_cast<std::uint8_t>(item[0])))
        return 0;
    char plain[kLongestNumeralWordBytes + 1];
    const std::size_t n = BaseLettersInto(item, encoding, plain, sizeof plain);
    return n <= kLongestNumeralWordBytes ? NumeralWordValue(std::string_view(plain, n)) : 0;
}

namespace {

// The numbered forms of every family ("1 Kor", "2 list Petrův") by their stems' plain letters:
// a few dozen, quick to build where no lookup of the conversion's own holds them.
std::map<std::string, BookEntry, std::less<>> NumberedStemsOfEveryFamily()
{
    std::map<std::string, BookEntry, std::less<>> stems;
    for (const BookFamily& f : Families())
        for (const BookFormRecord& r : f.forms) {
            if (r.form.size() < 3 || r.form[0] < '1' || r.form[0] >= '1' + kHighestBookNumber || r.form[1] != ' ') continue;
            const std::string plain(BaseLetters(r.form.substr(2), PageEncoding::Utf8).view());
            const std::size_t space = plain.find(' ');
            BookEntry& stem = stems[plain.substr(0, space)];
            const auto n = static_cast<std::size_t>(r.form[0] - '1');
            const BookId book = *BookByOsis(r.osis);
            if (space == std::string::npos) {
                if (stem.numbered[n] == kNoBook) stem.numbered[n] = book;
                continue;
            }
            const std::string words = plain.substr(space + 1);
            auto c = std::find_if(stem.numberedContinuations.begin(), stem.numberedContinuations.end(),
                                  [&words](const NumberedContinuation& k) { return k.words == words; });
            if (c == stem.numberedContinuations.end()) {
                NumberedContinuation title;
                title.words = words;
                c = stem.numberedContinuations.insert(c, std::move(title));
            }
            if (c->numbered[n] == kNoBook) c->numbered[n] = book;
        }
    return stems;
}

}  // namespace

const BookEntry* EntryOfAnyFamily(const Odkaz& s, std::string_view item)
{
    static const std::map<std::string, BookEntry, std::less<>> stems = NumberedStemsOfEveryFamily();
    char plain[64];
    const std::size_t n = BaseLettersInto(item, s.encoding, plain, sizeof plain);
    if (n > sizeof plain) return nullptr;
    const auto it = stems.find(std::string_view(plain, n));
    return it == stems.end() ? nullptr : &it->second;
}

bool StartsNumberedBook(const Odkaz& s, std::string_view numeral, EntryLookup find, EntryLookup orElse)
{
    const int n = NumeralOf(numeral, s.encoding);
    if (n == 0 || s.endedBy != Delimiter::Whitespace || !FormsOf(s).HasNumberedForms()) return false;
    if (!s.forms && s.nextItem <= s.pocet) {
        // The table's numbered books are written with a capital ("2 Pt", "1 K"): after most
        // numerals here a lower-case word or a number follows, which begins none.
        const std::uint8_t c = At(s, s.nextItem);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return false;
    }
    ItemSpan next;
    if (!NextAcrossWhitespace(s, s.nextItem, next)) return false;
    const std::string_view rest = ItemText(s, next);
    auto numbers = [&](EntryLookup lookup) {
        std::string_view stem = rest;
        const BookEntry* e = lookup(s, stem);
        if (!e && stem.size() > 1 && stem.back() == '.') {
            // An abbreviation's period: "1. Král. 19,4", "1. Mojž. 1,1".
            stem.remove_suffix(1);
            e = lookup(s, stem);
        }
        if (!e) return false;
        if (e->numbered[static_cast<std::size_t>(n - 1)] != kNoBook) return true;
        // A title of several words after its number: "1. list Korintským".
        ItemSpan last{};
        for (const NumberedContinuation& c : e->numberedContinuations)
            if (c.numbered[static_cast<std::size_t>(n - 1)] != kNoBook && next.endedBy == Delimiter::Whitespace &&
                Spells(s, next.next, c.words, last))
                return true;
        return false;
    };
    return numbers(find) || (orElse && numbers(orElse));
}

const NumberedContinuation* NumberedTitleAfter(const Odkaz& s, std::string_view numeral, int& number, ItemSpan& last)
{
    if (!s.forms || s.endedBy != Delimiter::Whitespace || (number = NumeralOf(numeral, s.encoding)) == 0) return nullptr;
    ItemSpan stem;
    if (!NextAcrossWhitespace(s, s.nextItem, stem) || stem.endedBy != Delimiter::Whitespace) return nullptr;
    const BookEntry* e = s.forms->Find(ItemText(s, stem), s.encoding);
    if (!e) return nullptr;
    for (const NumberedContinuation& c : e->numberedContinuations)
        if (c.numbered[static_cast<std::size_t>(number - 1)] != kNoBook && Spells(s, stem.next, c.words, last)) return &c;
    return nullptr;
}

namespace {

// The numeral before the stem that begins at stemStart, for which numbers says yes.
template <class Numbers>
Pozice NumeralBeforeWith(const Odkaz& s, Pozice stemStart, Numbers numbers, int& number)
{
    Pozice p = stemStart - 1;
    bool whitespace = false;
    while (const Pozice w = WhitespaceEndingAt(s, p)) {
        p = w - 1;
        whitespace = true;
    }
    // The page's text begins after a byte-order mark.
    const Pozice first = 1 + static_cast<Pozice>(ByteOrderMarkLength(s.pole.data(), s.pole.size()));
    if (!whitespace || p < first) return 0;
    // The numeral ends at p ("1", "1.", "I.", "II.", "III.") and is an item of its own.
    for (Pozice start = std::max<Pozice>(p - static_cast<Pozice>(kLongestNumeralWordBytes) + 1, first); start <= p; ++start) {
        if (start > first) {
            const std::uint8_t before = At(s, start - 1);
            const bool delimiter = IsHtmlWhitespace(before) ||
                kOtherDelimiterBytes.find(static_cast<char>(before)) != std::string_view::npos || before == kLessThan ||
                WhitespaceEndingAt(s, start - 1) != 0;
            if (!delimiter) continue;
        }
        const ItemSpan item = ItemAt(s, start);
        if (item.last != p || item.endedBy != Delimiter::Whitespace) continue;
        const int n = NumeralOf(ItemText(s, item), s.encoding);
        if (n == 0 || !numbers(n)) continue;
        ItemSpan next;
        if (!NextAcrossWhitespace(s, item.next, next) || next.first != stemStart) continue;
        if (start < s.od) return 0;  // already inside an anchor
        number = n;
        return start;
    }
    return 0;
}

}  // namespace

Pozice NumeralBefore(const Odkaz& s, Pozice stemStart, const BookEntry& stem, int& number)
{
    return NumeralBeforeWith(
        s, stemStart, [&stem](int n) { return NumberedAfterStem(stem, n); }, number);
}

Pozice AnyNumeralBefore(const Odkaz& s, Pozice stemStart, int& number)
{
    return NumeralBeforeWith(
        s, stemStart, [](int) { return true; }, number);
}

const FormContinuation* ContinuationAfter(const Odkaz& s, const BookEntry& lead, ItemSpan& last)
{
    if (lead.continuations.empty() || s.endedBy != Delimiter::Whitespace) return nullptr;
    for (const FormContinuation& c : lead.continuations)
        if (Spells(s, s.nextItem, c.words, last)) return &c;
    return nullptr;
}

const NumberedContinuation* NumberedContinuationAfter(const Odkaz& s, const BookEntry& stem, int number, ItemSpan& last)
{
    if (s.endedBy != Delimiter::Whitespace) return nullptr;
    for (const NumberedContinuation& c : stem.numberedContinuations)
        if (c.numbered[static_cast<std::size_t>(number - 1)] != kNoBook && Spells(s, s.nextItem, c.words, last)) return &c;
    return nullptr;
}

namespace {

// Whether the book in force is the Psalms, which are numbered two ways.
bool PsalmsInForce(const Odkaz& s)
{
    static const BookId kPsalms = *BookByOsis("Ps");
    return s.book == kPsalms;
}

// Where the text goes on after the current item and the whitespace after it (0-based).
std::size_t AfterItem(const Odkaz& s)
{
    return SkipWhitespaceForward(s.pole, static_cast<std::size_t>(s.uk2), s.encoding, s.address);
}

constexpr std::size_t kNoText = static_cast<std::size_t>(-1);

// AfterItem where whitespace (not only the inserted anchors' tags) follows the item, else kNoText.
std::size_t AfterWhitespace(const Odkaz& s)
{
    const std::size_t after = AfterItem(s);
    return after > PastInsertedAnchorTags(s.pole, static_cast<std::size_t>(s.uk2), s.address) ? after : kNoText;
}

// Where a number of one to three digits that follows the item across whitespace ends; kNoText
// where none does (a fourth digit makes it none).
std::size_t AfterShortNumberFollowing(const Odkaz& s)
{
    const Bytes b = s.pole;
    const std::size_t digits = AfterWhitespace(s);
    if (digits == kNoText) return kNoText;
    std::size_t p = digits;
    while (p < b.size() && IsDigit(b[p]) && p - digits < 3) ++p;
    return p == digits || (p < b.size() && IsDigit(b[p])) ? kNoText : p;
}

}  // namespace

bool LowerCaseWordFollows(const Odkaz& s)
{
    const std::size_t next = AfterWhitespace(s);
    return next != kNoText && LowerCaseLetterAt(s.pole, next, s.encoding);
}

bool TextFollowsAfterWhitespace(const Odkaz& s)
{
    if (s.endedBy != Delimiter::Whitespace) return false;
    const std::size_t next = AfterItem(s);
    return next >= s.pole.size() || (!IsDigit(s.pole[next]) && s.pole[next] != '<');
}

bool ChapterSeparatorAndVerseFollow(const Odkaz& s)
{
    const Bytes b = s.pole;
    std::size_t p = AfterItem(s);
    // The separator first: most chapters alone end their citation.
    if (p + 1 >= b.size() || (b[p] != ',' && b[p] != ':') ||
        p <= PastInsertedAnchorTags(b, static_cast<std::size_t>(s.uk2), s.address))
        return false;
    if (b[p] == ',') {
        if (!IsDigit(b[++p])) return false;
    } else {
        p = SkipWhitespaceForward(b, p + 1, s.encoding, s.address);
        if (p >= b.size() || !IsDigit(b[p])) return false;
    }
    while (p < b.size() && IsDigit(b[p])) ++p;
    return p == b.size() || b[p] != ':';
}

bool VerseAloneFollows(const Odkaz& s)
{
    const Bytes b = s.pole;
    std::size_t p = AfterShortNumberFollowing(s);
    if (p == kNoText) return false;
    const std::size_t suffix = p;
    while (p < b.size() && b[p] >= kFirstVersePart && b[p] <= 'z' && p - suffix < kMostVerseParts) ++p;
    const std::string_view letters(reinterpret_cast<const char*>(b.data()) + suffix, p - suffix);
    if (!letters.empty() && !IsVerseSuffix(letters)) return false;
    if (p >= b.size() || b[p] == '<') return true;
    if (b[p] == ',' || b[p] == ':') return p + 1 < b.size() && !IsDigit(b[p + 1]) && b[p] == ',';
    if (IsHtmlWhitespace(b[p]) || b[p] == kNbsp1250Byte || b[p] == kUtf8NbspLead || b[p] == kAmpersandByte) {
        const std::size_t next = SkipWhitespaceForward(b, p, s.encoding, s.address);
        return next >= b.size() || !LowerCaseLetterAt(b, next, s.encoding);
    }
    return !LetterAt(b, p, s.encoding) && !IsDigit(b[p]);
}

bool ChapterAndVerseFollow(const Odkaz& s)
{
    const Bytes b = s.pole;
    const std::size_t p = AfterShortNumberFollowing(s);
    if (p == kNoText || p + 1 >= b.size()) return false;
    if (b[p] == ',' || b[p] == ':') return IsDigit(b[p + 1]) || SkipWhitespaceForward(b, p + 1, s.encoding, s.address) > p + 1;
    return b[p] == '.' && IsDigit(b[p + 1]);
}

bool OtherPsalmNumberAndVerseFollow(const Odkaz& s, int chapter)
{
    const Bytes b = s.pole;
    if (!PsalmsInForce(s)) return false;
    std::size_t p = SkipWhitespaceForward(b, static_cast<std::size_t>(s.uk2), s.encoding, s.address);
    if (p >= b.size() || b[p] != '(') return false;
    const std::size_t digits = ++p;
    int number = 0;
    while (p < b.size() && IsDigit(b[p]) && p - digits < 3) number = number * 10 + (b[p++] - '0');
    if (p == digits || number < chapter - 1 || number > chapter + 1) return false;
    if (p < b.size() && (b[p] == 'A' || b[p] == 'B')) ++p;
    if (p >= b.size() || b[p] != ')') return false;
    p = SkipWhitespaceForward(b, p + 1, s.encoding, s.address);
    if (p >= b.size() || b[p] != ',') return false;
    p = SkipWhitespaceForward(b, p + 1, s.encoding, s.address);
    return p < b.size() && IsDigit(b[p]);
}

bool InsertedAnchorFollows(const Odkaz& s)
{
    const auto end = static_cast<std::size_t>(s.uk2);
    return PastInsertedAnchorTags(s.pole, end, s.address) > end;
}

bool DateFollows(const Odkaz& s)
{
    const std::size_t next = AfterWhitespace(s);
    if (next == kNoText) return false;
    std::size_t p = next;
    while (p < s.pole.size() && p - next < 4 && IsDigit(s.pole[p])) ++p;
    return p > next && p < s.pole.size() && s.pole[p] == '.';
}

bool IsOtherPsalmNumber(const Odkaz& s, std::string_view pom)
{
    if (s.uk1 < 2 || s.pole[static_cast<std::size_t>(s.uk1 - 2)] != '(' || !IsDigit(static_cast<std::uint8_t>(pom[0])))
        return false;
    const std::size_t parenthesis = static_cast<std::size_t>(s.uk1 - 2);
    if (s.ret.empty() || !PsalmsInForce(s) || s.kapitola <= 0 || static_cast<std::size_t>(s.uk2) >= s.pole.size() ||
        s.pole[static_cast<std::size_t>(s.uk2)] != ')')
        return false;
    // Only whitespace between the last anchor and the parenthesis.
    if (s.od < 1 || SkipWhitespaceForward(s.pole, static_cast<std::size_t>(s.od - 1), s.encoding, s.address) != parenthesis)
        return false;
    std::size_t digits = 0;
    int number = 0;
    while (digits < pom.size() && digits < 3 && IsDigit(static_cast<std::uint8_t>(pom[digits])))
        number = number * 10 + (pom[digits++] - '0');
    const std::string_view rest = pom.substr(digits);
    bool letter = false;
    for (std::string_view l : kPsalmPartLetters) letter = letter || rest == l;
    const bool shaped = digits > 0 && (rest.empty() || letter || (rest[0] == ',' || rest[0] == ':'));
    return shaped && number >= s.kapitola - 1 && number <= s.kapitola + 1;
}

}  // namespace citation
