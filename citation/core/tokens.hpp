// The tokens the rules read: an item as the scanner cut it, with the classes of its bytes that
// the rows ask about, and its pieces, the texts between its separators, each with the separator
// after it ("1,2-5.7": "1" ",", "2" "-", "5" ".", "7" at the end). The gap after an item is a
// token too: Gap (odkaz.hpp), which the delimiters widen.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "citation/core/lexicon.hpp"
#include "citation/core/odkaz.hpp"

namespace citation {

constexpr bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

constexpr bool IsDigits(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(static_cast<std::uint8_t>(c))) return false;
    return true;
}

// Whether a verse begins at from and ends its piece: digits, a verse suffix or none, then the
// item's end or a byte that may separate.
constexpr bool VerseAt(std::string_view item, std::size_t from)
{
    std::size_t p = from;
    while (p < item.size() && IsDigit(static_cast<std::uint8_t>(item[p]))) ++p;
    if (p == from) return false;
    const std::size_t letters = p;
    while (p < item.size() && item[p] >= 'a' && item[p] <= 'z') ++p;
    if (p > letters && !IsVerseSuffix(item.substr(letters, p - letters))) return false;
    return p == item.size() || kMaySeparate[static_cast<std::uint8_t>(item[p])];
}

// What a byte begins in an encoding: the separator of a one-byte form, Multi for the first byte
// of a longer form (the UTF-8 dashes), None for text. Derived from the lexicon's forms.
// BetweenDigits for a form that separates only between digits (":", "+").
enum class SeparatorStart : std::uint8_t { None, Comma, Colon, Period, Dash, Multi, BetweenDigits };
constexpr std::array<SeparatorStart, 256> MakeSeparatorStarts(PageEncoding encoding)
{
    std::array<SeparatorStart, 256> t{};
    for (const SeparatorForm& f : kSeparators) {
        if ((f.written == Written::Windows1250 && encoding != PageEncoding::Windows1250) ||
            (f.written == Written::Utf8 && encoding != PageEncoding::Utf8))
            continue;
        SeparatorStart& at = t[static_cast<std::uint8_t>(f.bytes[0])];
        if (f.bytes.size() > 1)
            at = SeparatorStart::Multi;
        else if (f.betweenDigits)
            at = SeparatorStart::BetweenDigits;
        else
            at = static_cast<SeparatorStart>(f.kind);
    }
    return t;
}
inline constexpr std::array<SeparatorStart, 256> kSeparatorStartsIn[2] = {MakeSeparatorStarts(PageEncoding::Windows1250),
                                                                          MakeSeparatorStarts(PageEncoding::Utf8)};
static_assert(static_cast<int>(SeparatorStart::Dash) == static_cast<int>(Separator::Dash));

// The separator that stands at item[i] in the piece that began at pieceStart, and how many bytes
// it takes: a form of the lexicon's, a colon only between digits ("10:32").
inline Separator SeparatorAt(std::string_view item, std::size_t i, PageEncoding encoding, std::size_t pieceStart,
                             std::size_t& length)
{
    length = 1;
    const SeparatorStart start = kSeparatorStartsIn[encoding == PageEncoding::Utf8][static_cast<std::uint8_t>(item[i])];
    switch (start) {
    case SeparatorStart::None: return Separator::None;
    case SeparatorStart::BetweenDigits:
        // Digits, the separator and digits: "10:32", "2+4".
        if (i == pieceStart || i + 1 >= item.size() || !IsDigit(static_cast<std::uint8_t>(item[i + 1]))) return Separator::None;
        if (!IsDigits(item.substr(pieceStart, i - pieceStart))) return Separator::None;
        for (const SeparatorForm& f : kSeparators)
            if (f.bytes[0] == item[i]) return !f.verseAfter || VerseAt(item, i + 1) ? f.kind : Separator::None;
        return Separator::None;
    case SeparatorStart::Multi:
        for (const SeparatorForm& f : kSeparators)
            if (f.bytes.size() > 1 && item.substr(i, f.bytes.size()) == f.bytes) {
                length = f.bytes.size();
                return f.kind;
            }
        return Separator::None;
    default: return static_cast<Separator>(start);
    }
}

// Whether a byte of the item may begin a separator. With 16 bytes to read from the item's start
// in the buffer (readable), one compare of all of them.
inline bool AnyMaySeparate(std::string_view item, std::size_t readable)
{
#ifdef __SSE2__
    if (item.size() <= 16 && readable >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item.data()));
        __m128i m = _mm_setzero_si128();
        for (std::uint8_t c : kSeparatorStarts) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c))));
        return (static_cast<unsigned>(_mm_movemask_epi8(m)) & ((1u << item.size()) - 1)) != 0;
    }
#endif
    static_cast<void>(readable);
    return std::any_of(item.begin(), item.end(), [](char c) { return kMaySeparate[static_cast<std::uint8_t>(c)]; });
}

// Whether the item holds a separator, a colon counted between the digits after the last colon
// ("a:1:2" holds one, though its pieces, which begin at the item's start, find none).
bool HasSeparator(std::string_view item, PageEncoding encoding);

// A piece of an item: its text from begin to end, and the separator after it (None at the end).
struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
    Separator separator = Separator::None;
    std::size_t length = 0;  // the separator's bytes
    std::string_view Text(std::string_view item) const { return item.substr(begin, end - begin); }
    std::size_t Next() const { return end + length; }  // where the next piece begins
    bool Last(std::string_view item) const { return separator == Separator::None || Next() == item.size(); }
};

// The piece that begins at from.
inline Piece PieceAt(std::string_view item, std::size_t from, PageEncoding encoding)
{
    for (std::size_t i = from; i < item.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(item[i])]) continue;
        std::size_t length;
        const Separator separator = SeparatorAt(item, i, encoding, from, length);
        if (separator != Separator::None) return {from, i, separator, length};
    }
    return {from, item.size(), Separator::None, 0};
}

// A verse's number in the text of a piece: digits, also with a suffix ("20b", "23n", "5nn").
// The digits' length, and whether a suffix of the lexicon's follows them.
struct VerseText {
    std::size_t digits = 0;
    unsigned value = 0;  // of the first three digits
    bool suffix = false;
};
constexpr VerseText ReadVerseText(std::string_view text)
{
    VerseText v;
    for (; v.digits < text.size() && IsDigit(static_cast<std::uint8_t>(text[v.digits])); ++v.digits)
        if (v.digits < 3) v.value = v.value * 10 + static_cast<unsigned>(text[v.digits] - '0');
    v.suffix = v.digits > 0 && v.digits < text.size() && IsVerseSuffix(text.substr(v.digits));
    return v;
}

// Whether the item is apparatus marks alone ("+", "%"); the first byte decides for most items.
constexpr bool IsMarks(std::string_view item)
{
    auto mark = [](char c) { return IsMark(static_cast<std::uint8_t>(c)); };
    return item.empty() || (mark(item[0]) && std::all_of(item.begin(), item.end(), mark));
}

// An item with the classes of its first bytes the rows ask about most.
struct ItemToken {
    std::string_view text;
    std::uint8_t first = 0;

    explicit ItemToken(std::string_view item) : text(item), first(item.empty() ? 0 : static_cast<std::uint8_t>(item[0])) {}
    bool Empty() const { return text.empty(); }
    bool BeginsDigit() const { return IsDigit(first); }
    // A number, also one with an apparatus mark before it ("Mi 5,[+1]").
    bool BeginsNumber() const
    {
        return IsDigit(first) || (first == '+' && text.size() > 1 && IsDigit(static_cast<std::uint8_t>(text[1])));
    }
    // Digits and the period after them ("23.", "2.").
    bool DigitsAndPeriod() const { return text.size() >= 2 && text.back() == '.' && IsDigits(text.substr(0, text.size() - 1)); }
};

}  // namespace citation
