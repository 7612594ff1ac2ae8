// The skip to the next book: with no book in force the parser changes nothing until an item puts
// one in force, so the items before it need not be parsed. Block by block, the byte classes'
// masks say where items begin and which markup hides bytes, carrying what a block leaves open
// (a tag, an item's start, a non-breaking space) into the next; the exact scanner is asked only
// for comments and opaque elements and for the few items that may name a book.
#include "citation/core/skip_to_book.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "citation/core/block_kernels.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"
#include "citation/core/lookaround.hpp"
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

// Whether the letters name a book on their own, as the parser asks of a book written against its
// chapter: in the house table, or in the forms beyond it.
bool NamesBook(std::string_view letters, PageEncoding encoding, const BookForms* forms)
{
    if (!forms) return IsBookAbbreviation(letters, encoding);
    const BookEntry* e = forms->Find(letters, encoding);
    return e && e->book != kNoBook;
}

// Whether the item begins with a book's form or a numbered book's rest and a period ("Iz.",
// "Řím.8:19"); a numbered book's rest of the table counts where numeralMayPrecede says so.
template <typename NumeralMayPrecede>
bool FormBeforePeriod(std::string_view item, PageEncoding encoding, const BookForms* forms, NumeralMayPrecede numeralMayPrecede)
{
    const std::size_t period = item.find('.');
    if (period == 0 || period == std::string_view::npos || (item[0] >= '0' && item[0] <= '9')) return false;
    const std::string_view form = item.substr(0, period);
    if (NamesBook(form, encoding, forms)) return true;
    const BookEntry* e = (forms ? *forms : TableForms()).Find(form, encoding);
    return e && e->Numbered() && (forms || numeralMayPrecede());
}

// What the book forms say of an item, and whether it may be a book at all.
struct ItemVerdict {
    bool book = false;  // a book's form
    bool numberedRest = false;  // with the table, the rest of a numbered book, a book when a numeral stands before it
    // A book written against its chapter ("1J5,1"); with forms beyond the table also a form and
    // its period ("Iz.", "Řím.8:19"), which the table's verdict leaves to the buffer around it.
    bool glued = false;
};

ItemVerdict VerdictOf(std::string_view item, PageEncoding encoding, const BookForms* forms)
{
    ItemVerdict v;
    if (forms) {
        v.book = forms->Find(item, encoding) != nullptr;
        const std::size_t letters = v.book ? 0 : GluedBookCandidateLength(item);
        v.glued = letters > 0 && NamesBook(item.substr(0, letters), encoding, forms);
        if (!v.book && !v.glued) v.glued = FormBeforePeriod(item, encoding, forms, [] { return false; });
        return v;
    }
    v.book = IsBookAbbreviation(item, encoding);
    v.numberedRest = !v.book && TableForms().Find(item, encoding) != nullptr;
    const std::size_t letters = v.book ? 0 : GluedBookCandidateLength(item);
    v.glued = letters > 0 && IsBookAbbreviation(item.substr(0, letters), encoding);
    return v;
}

// The verdicts on the items of up to 16 bytes seen last, by their bytes and the forms that gave
// them: most candidates are words that come again and again ("Matouš", "Žalm"). One for each
// thread (ThisThreadsMemo), which outlives a conversion and its forms.
class VerdictMemo {
public:
    // room is how many bytes of the buffer may be read from the item's start on; forms are
    // nullptr for the house table.
    ItemVerdict Find(std::string_view item, std::size_t room, PageEncoding encoding, const BookForms* forms)
    {
        if (item.size() > 16) return VerdictOf(item, encoding, forms);
        std::uint64_t words[2] = {0, 0};
        if (std::endian::native == std::endian::little && room >= 16) {
            // Sixteen bytes at once, those past the item masked off.
            std::memcpy(words, item.data(), 16);
            const unsigned bits = static_cast<unsigned>(item.size()) * 8;
            if (bits < 64) {
                words[0] &= (1ull << bits) - 1;
                words[1] = 0;
            } else if (bits < 128) {
                words[1] &= (1ull << (bits - 64)) - 1;
            }
        } else {
            std::memcpy(words, item.data(), item.size());
        }
        const std::uint64_t serial = forms ? forms->Serial() : 0;
        const std::uint64_t key = (words[0] * 0x9E3779B97F4A7C15ull) ^ (words[1] * 0xC2B2AE3D27D4EB4Full) ^ (item.size() << 1) ^
            static_cast<std::uint64_t>(encoding) ^ (serial << 8);
        Entry& e = entries_[key >> (64 - kBits)];
        if (e.length != item.size() + 1 || e.encoding != encoding || e.forms != serial || e.words[0] != words[0] ||
            e.words[1] != words[1]) {
            e = {{words[0], words[1]},
                 serial,
                 static_cast<std::uint8_t>(item.size() + 1),
                 encoding,
                 VerdictOf(item, encoding, forms)};
        }
        return e.verdict;
    }

private:
    static constexpr unsigned kBits = 9;
    struct Entry {
        std::uint64_t words[2] = {0, 0};
        std::uint64_t forms = 0;  // the forms' serial, 0 for the house table
        std::uint8_t length = 0;  // the item's length and 1; 0 for no entry
        PageEncoding encoding = PageEncoding::Windows1250;
        ItemVerdict verdict;
    };
    std::array<Entry, 1u << kBits> entries_{};
};

// The calling thread's memo. A walk asks for it once: in a shared library every look at a
// thread's own variable is a call into the dynamic loader.
VerdictMemo& ThisThreadsMemo()
{
    thread_local VerdictMemo memo;
    return memo;
}

// The quotes a block leaves open for the next one: of each kind, whether one that may open an
// attribute value has nothing after it in the block; and whether a quote at the next block's first
// byte may open one ("=" and delimiters before it).
struct OpenQuotes {
    bool doubleQuote = false;
    bool singleQuote = false;
    bool mayOpen = false;
};

// What a block leaves open for the next one.
struct Carry {
    bool inTag = false;  // its last byte lies inside a tag that goes on
    std::size_t tagStart = 0;  // the "<" of that tag
    OpenQuotes quotes;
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
    std::uint64_t tagStarts = 0;  // the "<" of the tags that begin in the block
    std::uint64_t valid = 0;  // the bytes before that comment or element: all when there is none
    std::size_t otherAt = kNowhere;

    // The markup at `at` (in the block at base, or before it) is for the exact scanner: the
    // block's bytes end there.
    void CutAt(std::size_t base, std::size_t at)
    {
        valid = at > base ? (1ull << (at - base)) - 1 : 0;
        hidden &= valid;
        open &= valid;
        tagStarts &= valid;
        otherAt = at;
    }
};

// Whether the quote at q, inside a tag, may open an attribute value that holds the ">" the masks
// end the tag at. Only "=" and whitespace stand before a quote that opens a value ("a= 'x'"),
// and the value it opens holds the tag's first ">" when no such quote comes before that ">":
// where no quote of the tag is both, the tag ends at its first ">" as the masks have it.
bool MayHideTagEnd(std::span<const std::uint8_t> b, std::size_t q)
{
    const std::uint8_t before = b[q - 1];
    if (before != '=' && kClasses[before] != kWhitespace) return false;
    for (std::size_t p = q + 1; p < b.size(); ++p) {
        if (b[p] == b[q]) return false;
        if (b[p] == '>') return true;
    }
    return false;
}

// MayHideTagEnd for all the tags' quotes of a block at once, where it may say no. The quotes
// that may open a value stand where the carry from the bit after each "=" through the delimiters
// after it (whitespace among them) lands. Each must be followed by its kind's next quote before
// any ">": the carry from the bit after it through the bytes that are neither lands on what
// follows it. What goes out of the block at its top comes into the next at bit 0.
inline bool QuotesMayHideTagEnd(const BlockMasks& m, const QuoteMasks& q, std::uint64_t hidden, OpenQuotes& open)
{
    unsigned long long mayOpen;
    const bool spaceGoesOn =
        __builtin_uaddll_overflow(m.delimiter, (q.equals << 1) | static_cast<std::uint64_t>(open.mayOpen), &mayOpen);
    std::uint64_t landed = 0;
    auto ofKind = [&](std::uint64_t quotes, bool& carried) {
        const std::uint64_t ends = quotes | m.greaterThan;
        const std::uint64_t openers = quotes & hidden & mayOpen;
        unsigned long long sum;
        const bool out = __builtin_uaddll_overflow(~ends, (openers << 1) | static_cast<std::uint64_t>(carried), &sum);
        landed |= sum & ends;
        carried = out | ((openers >> 63) != 0);
    };
    ofKind(q.doubleQuote, open.doubleQuote);
    ofKind(q.singleQuote, open.singleQuote);
    open.mayOpen = spaceGoesOn | ((q.equals >> 63) != 0);
    return (landed & m.greaterThan) != 0;
}

// The first tag of the block at base (or the tag carried into it, which began at carriedStart)
// whose quotes, tagQuotes, may hold its first ">" ends the block's bytes; the exact scanner finds
// where it ends. A quote the block before left open (carried) is not looked at again: its tag
// goes to the exact scanner whole.
[[gnu::noinline]] void CutAtQuotedTagEnd(std::span<const std::uint8_t> b, std::size_t base, std::uint64_t tagQuotes,
                                         const OpenQuotes& carried, std::size_t carriedStart, BlockMarkup& markup)
{
    if (carried.doubleQuote || carried.singleQuote) {
        markup.CutAt(base, carriedStart);
        return;
    }
    for (; tagQuotes != 0; tagQuotes &= tagQuotes - 1) {
        const unsigned i = static_cast<unsigned>(std::countr_zero(tagQuotes));
        if (!MayHideTagEnd(b, base + i)) continue;
        const std::uint64_t startsBefore = markup.tagStarts & ((2ull << i) - 1);
        markup.CutAt(base, startsBefore != 0 ? base + 63 - static_cast<unsigned>(std::countl_zero(startsBefore)) : carriedStart);
        return;
    }
}

// Whether the "<" at `at`, before a byte that may begin a comment, a processing instruction or an
// opaque element ("!", "?", "a", "s", "t"), begins one: OpeningAt's answer, read from the next
// eight bytes at once where they are there (most of these tags are others: "<SPAN", "<TD").
bool BeginsOtherMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 10 > b.size()) return OpeningAt(b, at) == Opening::Elaborate;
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
    if ((w & 0xFFFFFF) == 0x2D2D21 || (w & 0xFF) == '?') return true;  // "!--", "?"
    return (is("a") && ends(1)) || (is("script") && ends(6)) || (is("style") && ends(5)) || (is("title") && ends(5)) ||
        (is("textarea") && ends(8));
}

// The first of the "<" at the bits of look that begins a comment or an opaque element, or nowhere.
std::size_t FirstOtherMarkup(std::span<const std::uint8_t> b, std::size_t base, std::uint64_t look)
{
    for (; look != 0; look &= look - 1) {
        const std::size_t at = base + static_cast<unsigned>(std::countr_zero(look));
        if (BeginsOtherMarkup(b, at)) return at;
    }
    return kNowhere;
}

}  // namespace

// Without a byte permute the first bytes' windows are not looked up for a whole block at once:
// every candidate goes on to its first two bytes.
struct NoStopWindows {
    static constexpr bool kTurnsAway = false;
    explicit NoStopWindows(const std::array<std::uint8_t, 256>&) {}
    std::uint64_t Pass(const std::uint8_t*, std::uint64_t) const { return ~0ull; }
};

namespace scalar {
namespace {
using StopWindowFilter = NoStopWindows;
#include "citation/core/skip_kernel.inc"
}  // namespace
}  // namespace scalar

#ifdef ODKAZ_HAVE_SIMD_PATHS
ODKAZ_TARGET_AVX512
namespace avx512 {
namespace {

// The block's bytes whose first byte's window (BookStartLengths::StopWindows) holds a stop, for
// all 64 at once: the window looked up by byte, the eight stops after each byte picked out of the
// block's mask by a multishift.
class StopWindowFilter {
public:
    static constexpr bool kTurnsAway = true;
    explicit StopWindowFilter(const std::array<std::uint8_t, 256>& windows) : windows_(windows.data()) {}

    std::uint64_t Pass(const std::uint8_t* p, std::uint64_t stops) const
    {
        static constexpr auto kAfter = [] {
            std::array<std::uint8_t, 64> offsets{};
            for (unsigned i = 0; i < 64; ++i) offsets[i] = static_cast<std::uint8_t>((i + 1) & 63);
            return offsets;
        }();
        // The stops always there: the bits that wrap around past the block's end (what lies
        // there may end an item), and the eighth byte after every byte, whose bit a window holds
        // only where it is 0xFF (a form of eight bytes or more), which lets every item through.
        static constexpr auto kAlways = [] {
            std::array<std::uint8_t, 64> bits{};
            for (unsigned i = 0; i < 64; ++i) bits[i] = static_cast<std::uint8_t>(0x80 | (i >= 56 ? 0xFF << (63 - i) : 0));
            return bits;
        }();
        const __m512i v = Load(p);
        const __m512i low = _mm512_permutex2var_epi8(Load(windows_), v, Load(windows_ + 64));
        const __m512i high = _mm512_permutex2var_epi8(Load(windows_ + 128), v, Load(windows_ + 192));
        const __m512i window = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
        const __m512i after = _mm512_or_si512(
            _mm512_maskz_multishift_epi64_epi8(~0ull, Load(kAfter.data()), _mm512_set1_epi64(static_cast<long long>(stops))),
            Load(kAlways.data()));
        return _mm512_test_epi8_mask(after, window);
    }

private:
    const std::uint8_t* windows_;
};

#include "citation/core/skip_kernel.inc"
}  // namespace
}  // namespace avx512
ODKAZ_END_TARGET

ODKAZ_TARGET_AVX2
namespace avx2 {
namespace {
using StopWindowFilter = NoStopWindows;
#include "citation/core/skip_kernel.inc"
}  // namespace
}  // namespace avx2
ODKAZ_END_TARGET

ODKAZ_TARGET_SSSE3
namespace ssse3 {
namespace {
using StopWindowFilter = NoStopWindows;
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

}  // namespace citation
