// Book abbreviations: the table as the unit fills it, the tests on String255 texts, and the
// lookups the conversion uses on every item, which give the same answers.
#include "citation/core/books.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "citation/core/bible_books.hpp"
#include "citation/core/byte_classes.hpp"
#include "console/glyphs.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/czech_text.hpp"

namespace citation {

namespace {

constexpr std::string_view kRows[3] = {
    " Abd Abk Ag Am Bar Daniel Da Dt Ef Ester Est Ex Ezd Ez Fp Fm Gal Gn Iz Jk J Jb Jl Jon Joz Jr Judit Jud ",
    " Kaz Ko Lk Lv Mal Mk Mt Mdr Mi Na Neh Nu Oz Pis Pl Pr Rt R Sd Sf Si Sk Tt Tob Za Zd Zj Z ",
    " 1J 1K 1Kr 1Mak 1Pa 1Pt 1S 1Te 1Tm 2J 2K 2Kr 2Mak 2Pa 2Pt 2S 2Te 2Tm 3Jan ",
};

constexpr std::size_t kLongestAbbreviation = 6;  // "Daniel"

// Windows-1250 bytes to plain letters, as Prevod(.., 3, 4) turns them.
std::array<std::uint8_t, 256> MakePlain1250()
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        String255 one;
        one.push_back(static_cast<std::uint8_t>(b));
        t[b] = plinto::Prevod(one, plinto::kWindows1250, plinto::kPlainAscii)[0];
    }
    return t;
}
const std::array<std::uint8_t, 256> kPlain1250 = MakePlain1250();

// Two-byte UTF-8 letters (U+0080 to U+07FF, indexed by code point) to plain letters; 0 for a
// character that is none of the 32 letters of the code tables.
std::array<std::uint8_t, 0x800> MakePlainUtf8()
{
    std::array<std::uint8_t, 0x800> t{};
    for (int b = 0x80; b < 0x100; ++b) {
        String255 one;
        one.push_back(static_cast<std::uint8_t>(b));
        const std::uint8_t plain = plinto::Prevod(one, plinto::kKamenicky, plinto::kPlainAscii)[0];
        const char32_t cp = console::kKamenickyGlyphs[b];
        if (plain != b && cp < 0x800) t[cp] = plain;
    }
    return t;
}
const std::array<std::uint8_t, 0x800> kPlainUtf8 = MakePlainUtf8();

// The plain letter of the character at item[i], advancing i past the bytes it takes.
std::uint8_t PlainByteAt(std::string_view item, std::size_t& i, PageEncoding encoding)
{
    const auto c = static_cast<std::uint8_t>(item[i++]);
    if (encoding == PageEncoding::Windows1250) return kPlain1250[c];
    // A two-byte character: a lead byte and a continuation byte (10xxxxxx); anything else is no
    // letter of the table, whatever its low bits say.
    if (c >= 0xC0 && c < 0xE0 && i < item.size() && (static_cast<std::uint8_t>(item[i]) & 0xC0) == 0x80) {
        const char32_t cp = ((c & 0x1Fu) << 6) | (static_cast<std::uint8_t>(item[i]) & 0x3Fu);
        if (kPlainUtf8[cp] != 0) {
            ++i;
            return kPlainUtf8[cp];
        }
    }
    return c;
}

// Up to six plain bytes and their count packed into one key.
using Key = std::uint64_t;

std::optional<Key> PackPlain(std::string_view item, PageEncoding encoding)
{
    Key key = 0;
    std::size_t count = 0;
    if (encoding == PageEncoding::Windows1250) {
        // One byte a letter: the length decides at once.
        if (item.size() > kLongestAbbreviation) return std::nullopt;
        for (; count < item.size(); ++count)
            key |= static_cast<Key>(kPlain1250[static_cast<std::uint8_t>(item[count])]) << (8 * count);
    } else {
        for (std::size_t i = 0; i < item.size();) {
            const std::uint8_t c = PlainByteAt(item, i, encoding);
            if (++count > kLongestAbbreviation) return std::nullopt;
            key |= static_cast<Key>(c) << (8 * (count - 1));
        }
    }
    key |= static_cast<Key>(count) << 56;  // "Mt" and "Mt" with a zero byte after it differ
    return key;
}

template <typename Visit>
void ForEachAbbreviation(Visit visit)
{
    for (std::string_view row : kRows) {
        for (std::size_t p = 1; p < row.size();) {
            const std::size_t space = row.find(' ', p);
            visit(row.substr(p, space - p));
            p = space + 1;
        }
    }
}

// The 75 abbreviations' keys in an open-addressing hash table: one or two probes per lookup.
class BookSet {
public:
    BookSet()
    {
        ForEachAbbreviation([this](std::string_view a) {
            const Key key = *PackPlain(a, PageEncoding::Windows1250);
            std::size_t slot = Slot(key);
            while (slots_[slot] != 0) slot = (slot + 1) % slots_.size();
            slots_[slot] = key;
            books_[slot] = BookOfTableAbbreviation(a).value_or(kNoBookId);
        });
    }
    bool Contains(Key key) const { return Find(key) < slots_.size(); }
    // The book of a key, kNoBookId for none.
    BookId BookOf(Key key) const
    {
        const std::size_t slot = Find(key);
        return slot < slots_.size() ? books_[slot] : kNoBookId;
    }

private:
    static constexpr BookId kNoBookId = 0xFF;
    static std::size_t Slot(Key key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 56); }
    std::size_t Find(Key key) const
    {
        for (std::size_t slot = Slot(key);; slot = (slot + 1) % slots_.size()) {
            if (slots_[slot] == key) return slot;
            if (slots_[slot] == 0) return slots_.size();  // no key is 0: its count is never 0
        }
    }
    std::array<Key, 256> slots_{};
    std::array<BookId, 256> books_{};
};
const BookSet kBooks;

// What the start pairs of an encoding are made of, the same for every list of forms.
struct StartLetters {
    // For each plain letter the bytes that are it; in UTF-8 also the lead bytes of the two-byte
    // letters with that plain letter, and the code points of those letters (of every two-byte
    // character for 0, the plain letter of none).
    std::array<std::bitset<256>, 256> bytes{};
    std::array<std::vector<std::uint8_t>, 256> byteList{};  // the same bytes in a list
    std::array<std::bitset<256>, 256> leads{};
    std::array<std::vector<char32_t>, 256> twoByte{};
    // What may follow a one-letter form: what ends the item or a chapter written against it; the
    // non-breaking space (in UTF-8 its lead byte) is no letter.
    std::bitset<256> afterOneLetter;

    explicit StartLetters(PageEncoding encoding)
    {
        const bool utf8 = encoding == PageEncoding::Utf8;
        // The plain letter of a one-byte character (0 for a UTF-8 lead or continuation byte).
        auto plainOf = [&](std::uint8_t c) -> std::uint8_t { return utf8 ? (c < 0x80 ? c : 0) : kPlain1250[c]; };
        auto isLetter = [](std::uint8_t c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80; };
        for (int b = 0; b < 256; ++b) {
            const auto c = static_cast<std::uint8_t>(b);
            bytes[plainOf(c)].set(c);
            byteList[plainOf(c)].push_back(c);
            if (!isLetter(c) || c == (utf8 ? 0xC2 : 0xA0)) afterOneLetter.set(c);
        }
        if (utf8)
            for (char32_t cp = 0x80; cp < 0x800; ++cp) {
                if (kPlainUtf8[cp] != 0) leads[kPlainUtf8[cp]].set(0xC0 | (cp >> 6));
                twoByte[kPlainUtf8[cp]].push_back(cp);
            }
    }
};

const StartLetters& StartLettersOf(PageEncoding encoding)
{
    static const StartLetters windows1250(PageEncoding::Windows1250);
    static const StartLetters utf8(PageEncoding::Utf8);
    return encoding == PageEncoding::Utf8 ? utf8 : windows1250;
}

// Which bytes of a page may begin a book, as pairs of the first two bytes: the first letter is a
// book's first letter and the second byte begins that book's second letter, or, after a
// one-letter book ("J", "Ž"), begins no letter. In UTF-8 a letter with a diacritic takes two
// bytes: as the first letter it is the whole pair, as the second its lead byte. Many forms share
// their first two letters: each pair of letters is looked at once.
template <typename ForEachForm>
BookStartPairs MakeStartPairs(PageEncoding encoding, ForEachForm forEachForm)
{
    const bool utf8 = encoding == PageEncoding::Utf8;
    const StartLetters& letters = StartLettersOf(encoding);
    std::array<std::bitset<257>, 256> done{};  // by first letter: the second letters, 256 for none
    std::bitset<256> firstsDone;
    BookStartPairs pairs;
    forEachForm([&](std::string_view a) {
        if (a.empty()) return;
        const auto first = static_cast<std::uint8_t>(a[0]);
        const std::size_t next = a.size() == 1 ? 256 : static_cast<std::uint8_t>(a[1]);
        if (!done[first][next]) {
            done[first][next] = true;
            std::bitset<256> seconds = letters.afterOneLetter;
            if (next < 256) {
                const auto second = static_cast<std::uint8_t>(next);
                seconds = letters.bytes[second];
                if (utf8) {
                    seconds |= letters.leads[second];
                    if (second >= 0x80) seconds.set(second);
                }
            }
            for (const std::uint8_t b0 : letters.byteList[first]) pairs.Allow(b0, seconds);
        }
        if (firstsDone[first] || !utf8) return;
        firstsDone.set(first);
        // A character outside the code tables' letters, kept as its UTF-8 bytes: its lead byte and
        // anything.
        if (first >= 0x80) pairs.Allow(first, std::bitset<256>().set());
        // A two-byte first letter in UTF-8 is the whole pair.
        for (const char32_t cp : letters.twoByte[first])
            pairs.Allow(static_cast<std::uint8_t>(0xC0 | (cp >> 6)), static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    });
    return pairs;
}
const BookStartPairs kStartPairs1250 = MakeStartPairs(PageEncoding::Windows1250, [](auto visit) { ForEachAbbreviation(visit); });
const BookStartPairs kStartPairsUtf8 = MakeStartPairs(PageEncoding::Utf8, [](auto visit) { ForEachAbbreviation(visit); });

}  // namespace

void NaplnZkratky(std::array<String255, 3>& zkratky)
{
    for (std::size_t k = 0; k < 3; ++k) zkratky[k] = String255(kRows[k]);
}

const std::array<String255, 3>& Zkratky()
{
    static const std::array<String255, 3> table = [] {
        std::array<String255, 3> t;
        NaplnZkratky(t);
        return t;
    }();
    return table;
}

bool JeToZkratka(String255 co)
{
    String255 framed(" ");
    framed.append(plinto::OdstranZbytecneMezery(co).view());
    framed.push_back(' ');
    return Najdi(framed);
}

bool Najdi(String255 co)
{
    const String255 plain = plinto::Prevod(co, plinto::kWindows1250, plinto::kPlainAscii);
    for (const String255& row : Zkratky())
        if (row.view().find(plain.view()) != std::string_view::npos) return true;
    return false;
}

bool JeToCislo(String255 co)
{
    std::uint32_t value = 0;
    return plinto::IntegerInRange(co.view(), 65535, value);
}

String255 BaseLetters(std::string_view item, PageEncoding encoding)
{
    String255 out;
    for (std::size_t i = 0; i < item.size();) out.push_back(PlainByteAt(item, i, encoding));
    return out;
}

void AppendBaseLetters(std::string& to, std::string_view item, PageEncoding encoding)
{
    for (std::size_t i = 0; i < item.size();) to.push_back(static_cast<char>(PlainByteAt(item, i, encoding)));
}

namespace {

// Whether the item's first two bytes may begin one of the table's abbreviations standing alone;
// most words and numbers fail here, before their letters are looked up.
bool MayBeAbbreviation(std::string_view item, PageEncoding encoding)
{
    return !item.empty() && item.size() <= 2 * kLongestAbbreviation &&
        StartPairs(encoding).Allows(static_cast<std::uint8_t>(item[0]), item.size() > 1 ? static_cast<std::uint8_t>(item[1]) : 0);
}

}  // namespace

namespace {

// plinto::UpCase of every byte, and of every Windows-1250 byte's plain letter.
const std::array<std::uint8_t, 256> kUpper = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = plinto::UpCase(static_cast<std::uint8_t>(c));
    return t;
}();
const std::array<std::uint8_t, 256> kPageLetters1250 = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = kUpper[kPlain1250[c]];
    return t;
}();

}  // namespace

std::size_t TablePageNameInto(std::string_view form, PageEncoding encoding, char* out)
{
    if (encoding == PageEncoding::Windows1250) {
        for (std::size_t i = 0; i < form.size(); ++i)
            out[i] = static_cast<char>(kPageLetters1250[static_cast<std::uint8_t>(form[i])]);
        return form.size();
    }
    const std::size_t n = BaseLettersInto(form, encoding, out, form.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(kUpper[static_cast<std::uint8_t>(out[i])]);
    return n;
}

void TablePageName1250Of8(const char* eight, char* out)
{
    for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<char>(kPageLetters1250[static_cast<std::uint8_t>(eight[i])]);
}

bool IsBookAbbreviation(std::string_view item, PageEncoding encoding)
{
    if (!MayBeAbbreviation(item, encoding) || !MayStartBook(static_cast<std::uint8_t>(item[0]))) return false;
    const std::optional<Key> key = PackPlain(item, encoding);
    return key && kBooks.Contains(*key);
}

std::optional<BookId> BookOfAbbreviation(std::string_view item, PageEncoding encoding)
{
    if (!MayBeAbbreviation(item, encoding)) return std::nullopt;
    const std::optional<Key> key = PackPlain(item, encoding);
    const BookId book = key ? kBooks.BookOf(*key) : 0xFF;
    return book != 0xFF ? std::optional<BookId>(book) : std::nullopt;
}

const BookStartPairs& StartPairs(PageEncoding encoding)
{
    return encoding == PageEncoding::Utf8 ? kStartPairsUtf8 : kStartPairs1250;
}

BookStartPairs StartPairsOf(std::span<const std::string> plainForms, PageEncoding encoding)
{
    return MakeStartPairs(encoding, [plainForms](auto visit) {
        for (const std::string& form : plainForms) visit(std::string_view(form));
    });
}

std::size_t BaseLettersInto(std::string_view item, PageEncoding encoding, char* out, std::size_t capacity)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < item.size();) {
        const std::uint8_t c = PlainByteAt(item, i, encoding);
        if (count == capacity) return capacity + 1;
        out[count++] = static_cast<char>(c);
    }
    return count;
}

std::size_t GluedBookCandidateLength(std::string_view item)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t k = 1;
    while (k < item.size() && !digit(item[k])) ++k;
    std::size_t digits = k;
    while (digits < item.size() && digit(item[digits])) ++digits;
    if (k == item.size() || digits == k || digits >= item.size() || (item[digits] != ',' && item[digits] != ':')) return 0;
    // The verse may follow, or stand after whitespace; or, in the program's own output, an anchor
    // may begin right after the separator ("1J5,<A ...>1</A>"): the book is the same.
    return digits + 1 == item.size() || digit(item[digits + 1]) ? k : 0;
}

bool IsNumberInRange(std::string_view item)
{
    // Up to four digits are always a number of the range.
    if (item.size() <= 4 && std::all_of(item.begin(), item.end(), [](char d) { return d >= '0' && d <= '9'; })) return true;
    std::uint32_t value = 0;
    return plinto::IntegerInRange(item, 65535, value);
}

}  // namespace citation
