// The skip to the next book: with no book in force the parser changes nothing until an item puts
// one in force, so the items before it need not be parsed. Block by block, the byte classes'
// masks say where items begin and which markup hides bytes, carrying what a block leaves open
// (a tag, an item's start, a non-breaking space) into the next; the exact scanner is asked only
// for comments and opaque elements and for the few items that may name a book.
#include "citation/core/skip_to_book.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "citation/core/block_kernels.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"
#include "citation/core/neighbours.hpp"
#include "citation/core/scanner_parts.hpp"

namespace citation {

namespace {

constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

unsigned LowestBit(std::uint64_t mask) { return static_cast<unsigned>(std::countr_zero(mask)); }

// Where the last non-empty item that begins between the item start from and the item start to
// begins; to when there is none.
std::size_t LastItemBefore(std::span<const std::uint8_t> b, std::size_t from, std::size_t to, bool utf8)
{
    std::size_t last = to;
    for (std::size_t p = from; p < to;) {
        const ItemEnd end = FindItemEnd(b, p, utf8);
        if (end.at > p) last = p;
        p = end.at + end.length;
    }
    return last;
}

// Whether the byte at q lies inside a non-breaking-space entity ("&nbsp;", "&#160;", "&#xA0;"),
// where the masks see bytes after a delimiter ("#") that begin no item.
bool InsideNbspEntity(std::span<const std::uint8_t> b, std::size_t q, bool utf8)
{
    for (std::size_t back = 1; back <= 5 && back <= q; ++back)
        if (b[q - back] == kAmpersandByte) {
            Delimiter kind;
            return DelimiterAt(b, q - back, q - back, utf8, kind) > back;
        }
    return false;
}

// What a block leaves open for the next one.
struct Carry {
    bool inTag = false;  // its last byte lies inside a tag that goes on
    bool itemStart = true;  // an item begins at the next byte (as far as the masks tell)
    bool nbspLead = false;  // in UTF-8, its last byte is 0xC2
    bool mark = false;  // its last byte is "+" or "%"
    bool markRunBegins = false;  // and the run of marks it ends begins an item
};

// The markup of a block: the bytes that tags hide ('<P>', '</B>', '<SPAN CLASS="x">' end at the
// next ">"; a "<" that begins no markup is a delimiter of its own), and the first comment or
// opaque element, which the exact scanner passes over and which ends the block's bytes.
struct BlockMarkup {
    std::uint64_t hidden = 0;
    std::uint64_t open = 0;  // the hidden bytes after which the tag goes on
    std::uint64_t valid = 0;  // the bytes before that comment or element: all when there is none
    std::size_t otherAt = kNowhere;
};

// Whether the "<" at `at`, before a byte that may begin a comment or an opaque element ("!",
// "a", "s", "t"), begins one: OpeningAt's answer, read from the next eight bytes at once where
// they are there (most of these tags are others: "<SPAN", "<TD", "<STRONG").
bool BeginsOtherMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 10 > b.size()) return OpeningAt(b, at) == Opening::CommentOrOpaque;
    std::uint64_t w;
    std::memcpy(&w, b.data() + at + 1, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    // In lower case, exactly: only letters turn into letters.
    const std::uint64_t lower = w | 0x2020202020202020ull;
    auto is = [lower](std::string_view name) {
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < name.size(); ++k)
            word |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(name[k])) << (8 * k);
        const std::uint64_t mask = name.size() == 8 ? ~0ull : (1ull << (8 * name.size())) - 1;
        return (lower & mask) == word;
    };
    auto ends = [&b, at](std::size_t k) {
        const std::uint8_t c = b[at + 1 + k];
        return c == '>' || c == '/' || kClasses[c] == kWhitespace;
    };
    if ((w & 0xFFFFFF) == 0x2D2D21) return true;  // "!--"
    return (is("a") && ends(1)) || (is("script") && ends(6)) || (is("style") && ends(5)) || (is("title") && ends(5)) ||
        (is("textarea") && ends(8));
}

// The first of the "<" at the bits of look that begins a comment or an opaque element, or nowhere.
std::size_t FirstOtherMarkup(std::span<const std::uint8_t> b, std::size_t base, std::uint64_t look)
{
    for (; look != 0; look &= look - 1) {
        const std::size_t at = base + static_cast<unsigned>(std::countr_zero(look));
        if (at == base + kBlock - 1 || BeginsOtherMarkup(b, at)) return at;
    }
    return kNowhere;
}

}  // namespace

namespace scalar {
namespace {
#include "citation/core/skip_kernel.inc"
}  // namespace
}  // namespace scalar

#ifdef ODKAZ_HAVE_SIMD_PATHS
ODKAZ_TARGET_AVX512
namespace avx512 {
namespace {
#include "citation/core/skip_kernel.inc"
}  // namespace
}  // namespace avx512
ODKAZ_END_TARGET

ODKAZ_TARGET_AVX2
namespace avx2 {
namespace {
#include "citation/core/skip_kernel.inc"
}  // namespace
}  // namespace avx2
ODKAZ_END_TARGET

ODKAZ_TARGET_SSSE3
namespace ssse3 {
namespace {
#include "citation/core/skip_kernel.inc"
}  // namespace
}  // namespace ssse3
ODKAZ_END_TARGET
#endif

SkipStop SkipToBook(Odkaz& s, std::size_t limit)
{
    if (s.uk2 >= s.pocet || s.nextItem > s.pocet) return {SkipStop::Kind::Limit, static_cast<std::size_t>(s.pocet)};
    const bool utf8 = s.encoding == PageEncoding::Utf8;
    switch (ChosenPath()) {
#ifdef ODKAZ_HAVE_SIMD_PATHS
    case ClassifyPath::Avx512: return utf8 ? avx512::RunSkip<true>(s, limit) : avx512::RunSkip<false>(s, limit);
    case ClassifyPath::Avx2: return utf8 ? avx2::RunSkip<true>(s, limit) : avx2::RunSkip<false>(s, limit);
    case ClassifyPath::Ssse3: return utf8 ? ssse3::RunSkip<true>(s, limit) : ssse3::RunSkip<false>(s, limit);
#endif
    default: return utf8 ? scalar::RunSkip<true>(s, limit) : scalar::RunSkip<false>(s, limit);
    }
}

void SkipItemsBeforeBook(Odkaz& s) { SkipToBook(s, s.pole.size()); }

}  // namespace citation
