// The exact scanner's parts that the skip to the next book shares: the byte classes, what a "<"
// opens, where markup ends, the delimiter at a byte and the end of an item. Offsets are 0-based.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "citation/core/byte_classes.hpp"
#include "citation/core/odkaz.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace citation {

enum ByteClass : std::uint8_t {
    kItem,
    kWhitespace,
    kOther,
    kLess,  // "<": markup or a lone "<", which is a delimiter of its own
    kAmpersand,  // "&": an entity for the non-breaking space, or an item byte
    kMark,  // "+", "%": apparatus marks, delimiters only at the start of an item, before a word
    kNbsp1250,  // 0xA0: the non-breaking space in Windows-1250, an item byte in UTF-8
    kUtf8Nbsp,  // 0xC2: starts the UTF-8 non-breaking space C2 A0
};

constexpr std::array<ByteClass, 256> MakeClasses()
{
    std::array<ByteClass, 256> t{};
    for (unsigned char c : kWhitespaceBytes) t[c] = kWhitespace;
    for (unsigned char c : kOtherDelimiterBytes) t[c] = kOther;
    t[kLessThan] = kLess;
    t[kAmpersandByte] = kAmpersand;
    for (unsigned char c : kMarkBytes) t[c] = kMark;
    t[kNbsp1250Byte] = kNbsp1250;
    t[kUtf8NbspLead] = kUtf8Nbsp;
    return t;
}
inline constexpr std::array<ByteClass, 256> kClasses = MakeClasses();

// Per encoding: which bytes always end an item, and which need a look at their neighbours.
enum ByteRole : std::uint8_t { kEndsItem = 1, kNeedsContext = 2 };

constexpr std::array<std::uint8_t, 256> MakeRoles(bool utf8)
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const ByteClass k = kClasses[c];
        if (k == kWhitespace || k == kOther || (k == kNbsp1250 && !utf8)) t[c] = kEndsItem;
        if (k == kLess || k == kAmpersand || k == kMark || (k == kUtf8Nbsp && utf8)) t[c] = kNeedsContext;
    }
    return t;
}
inline constexpr std::array<std::uint8_t, 256> kRoles1250 = MakeRoles(false);
inline constexpr std::array<std::uint8_t, 256> kRolesUtf8 = MakeRoles(true);

// Whether bytes at `at` begin with word, ASCII letters compared without case (word in lower case).
bool StartsWithNoCase(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view word);

// What a "<" at `at` begins, judged by the bytes after it: no markup (a lone "<"), a simple tag
// (one that ends at the next ">" unless a quoted attribute value holds that ">"), or a comment, a
// processing instruction or an opaque element, whose end SkipMarkup finds.
enum class Opening : std::uint8_t { NoMarkup, SimpleTag, Elaborate };
Opening OpeningAt(std::span<const std::uint8_t> b, std::size_t at);

// The end (exclusive) of markup that ends at the next ">" from `from` on.
std::size_t TagEnd(std::span<const std::uint8_t> b, std::size_t from);
// The end (exclusive) of a start or end tag whose name begins at `from`, as HTML ends it: at the
// first ">" outside a quoted attribute value.
std::size_t ElementTagEnd(std::span<const std::uint8_t> b, std::size_t from);
// The end (exclusive) of the markup that starts with "<" at `at`.
std::size_t SkipMarkup(std::span<const std::uint8_t> b, std::size_t at);

// The length of the delimiter at p, 0 when the byte at p is an item byte there; first is where
// the current item began.
std::size_t DelimiterAt(std::span<const std::uint8_t> b, std::size_t p, std::size_t first, bool utf8, Delimiter& kind);

struct ItemEnd {
    std::size_t at;  // where the delimiter begins; the buffer's size at its end
    std::size_t length;  // of the delimiter
    Delimiter kind;
};

// The end of the item that begins at first, searched from p on, where the item's bytes before p
// are passed.
ItemEnd FindItemEndFrom(std::span<const std::uint8_t> b, std::size_t first, std::size_t p, bool utf8);

// The first offset from p on (p at most b.size()) whose byte is no item byte, or b.size(). Most
// items are a few bytes, and a byte loop ends each with a branch it cannot foresee: sixteen bytes
// are looked at at once.
inline std::size_t SkipItemBytes(std::span<const std::uint8_t> b, std::size_t p)
{
#ifdef __SSE2__
    // Every byte outside kItem lies in one of these: up to "+", ";" to "?", "[" to "^", "~", 0xA0,
    // 0xC2. The few item bytes among them ("!", "$", "=") the table tells.
    while (b.size() - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + p));
        auto atMost = [](__m128i x, std::uint8_t top) {
            return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(top))), x);
        };
        auto is = [](__m128i x, std::uint8_t c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(c))); };
        const __m128i low = atMost(v, 0x2B);
        const __m128i angle = _mm_or_si128(is(v, ';'), is(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFC))), 0x3C));
        const __m128i brackets = atMost(_mm_sub_epi8(v, _mm_set1_epi8(0x5B)), 3);
        const __m128i rest = _mm_or_si128(is(v, '~'), _mm_or_si128(is(v, 0xA0), is(v, 0xC2)));
        auto candidates =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low, angle), _mm_or_si128(brackets, rest))));
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::size_t at = p + static_cast<std::size_t>(std::countr_zero(candidates));
            if (kClasses[b[at]] != kItem) return at;
        }
        p += 16;
    }
#endif
    while (p < b.size() && kClasses[b[p]] == kItem) ++p;
    return p;
}

// The end of the item that begins at first. Most bytes are item bytes and most items end at
// whitespace: that much is here, where the callers' loops take it in.
inline ItemEnd FindItemEnd(std::span<const std::uint8_t> b, std::size_t first, bool utf8)
{
    const std::size_t p = SkipItemBytes(b, first);
    if (p < b.size() && kClasses[b[p]] == kWhitespace) return {p, 1, Delimiter::Whitespace};
    return FindItemEndFrom(b, first, p, utf8);
}

}  // namespace citation
