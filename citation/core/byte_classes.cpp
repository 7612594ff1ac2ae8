// Byte classes by nibbles: a byte is in a class when its low nibble and its high nibble both
// allow it, so one lookup in a table of 16 entries for each nibble classifies 16 or 32 bytes at
// once (the SSSE3 and AVX2 byte shuffles). Each bit of a table entry describes one "rectangle"
// of byte values, a set of high nibbles times a set of low nibbles; a class is the union of its
// bits' rectangles. Single bytes are compared directly. The scalar form uses the same tables, so
// every form gives the same masks; the fastest the processor has is chosen once.
#include "citation/core/byte_classes.hpp"

#include <initializer_list>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ODKAZ_HAVE_SIMD_PATHS 1
#include <immintrin.h>
#endif

namespace citation {

namespace {

constexpr std::uint16_t Nibbles(std::initializer_list<int> values)
{
    std::uint16_t set = 0;
    for (int v : values) set = static_cast<std::uint16_t>(set | (1u << v));
    return set;
}
constexpr std::uint16_t kAnyNibble = 0xFFFF;

struct Rectangle {
    std::uint8_t bit;
    std::uint16_t high;  // the high nibbles, as a set
    std::uint16_t low;  // the low nibbles, as a set
};

struct NibbleLookup {
    std::array<std::uint8_t, 16> low{};
    std::array<std::uint8_t, 16> high{};

    constexpr std::uint8_t Bits(std::uint8_t c) const { return low[c & 0x0F] & high[c >> 4]; }
};

constexpr NibbleLookup MakeLookup(std::initializer_list<Rectangle> rectangles)
{
    NibbleLookup t;
    for (const Rectangle& r : rectangles)
        for (int n = 0; n < 16; ++n) {
            if (r.low & (1u << n)) t.low[n] = static_cast<std::uint8_t>(t.low[n] | r.bit);
            if (r.high & (1u << n)) t.high[n] = static_cast<std::uint8_t>(t.high[n] | r.bit);
        }
    return t;
}

// The scanner's classes for one encoding: a lookup and the bits of each class in it.
struct NibbleTables {
    NibbleLookup lookup;
    std::uint8_t capital = 0, number = 0, context = 0, mayDelimit = 0;

    constexpr std::uint8_t Bits(std::uint8_t c) const { return lookup.Bits(c); }
};

// The rectangles, one bit each. Numbers: 0x31 to 0x35 (1 to 5). Capitals: 0x40 to 0x5F (A to Z,
// a few punctuation bytes too), and in Windows-1250 0x80 to 0x8F and 0xB0 to 0xDF
// (the capitals with diacritics lie there, "Ľ" at 0xBC, the small letters and the dashes mostly
// elsewhere), in UTF-8 the lead bytes 0xC3 to 0xC5 of the capitals. Context: "%", "&", "+"; "<"; in UTF-8
// 0xC2. May end an item: 0x00 to 0x0F and 0x20 to 0x2F (controls, space, punctuation),
// 0x3B-0x3F, 0x5B-0x5F and 0x7B-0x7F (";", ">", "[", "]", "^", "~" with their neighbours), and
// in Windows-1250 0xA0.
constexpr std::uint8_t kNumberBit = 1, kCapitalBitA = 2, kCapitalBitB = 4, kContextBitA = 8, kContextBitB = 16, kDelimitBitA = 32,
                       kDelimitBitB = 64, kEncodingBit = 128;

constexpr NibbleTables MakeTables1250()
{
    NibbleTables t;
    t.lookup = MakeLookup({
        {kNumberBit, Nibbles({3}), Nibbles({1, 2, 3, 4, 5})},
        {kCapitalBitA, Nibbles({4, 5}), kAnyNibble},
        {kCapitalBitB, Nibbles({8, 0xB, 0xC, 0xD}), kAnyNibble},
        {kContextBitA, Nibbles({2}), Nibbles({5, 6, 0xB})},
        {kContextBitB, Nibbles({3}), Nibbles({0xC})},
        {kDelimitBitA, Nibbles({0, 2}), kAnyNibble},
        {kDelimitBitB, Nibbles({3, 5, 7}), Nibbles({0xB, 0xC, 0xD, 0xE, 0xF})},
        {kEncodingBit, Nibbles({0xA}), Nibbles({0})},  // the non-breaking space 0xA0
    });
    t.capital = kCapitalBitA | kCapitalBitB;
    t.number = kNumberBit;
    t.context = kContextBitA | kContextBitB;
    t.mayDelimit = kDelimitBitA | kDelimitBitB | kEncodingBit;
    return t;
}

constexpr NibbleTables MakeTablesUtf8()
{
    NibbleTables t;
    t.lookup = MakeLookup({
        {kNumberBit, Nibbles({3}), Nibbles({1, 2, 3, 4, 5})},
        {kCapitalBitA, Nibbles({4, 5}), kAnyNibble},
        {kCapitalBitB, Nibbles({0xC}), Nibbles({3, 4, 5})},
        {kContextBitA, Nibbles({2}), Nibbles({5, 6, 0xB})},
        {kContextBitB, Nibbles({3}), Nibbles({0xC})},
        {kDelimitBitA, Nibbles({0, 2}), kAnyNibble},
        {kDelimitBitB, Nibbles({3, 5, 7}), Nibbles({0xB, 0xC, 0xD, 0xE, 0xF})},
        {kEncodingBit, Nibbles({0xC}), Nibbles({2})},  // the lead byte of the non-breaking space
    });
    t.capital = kCapitalBitA | kCapitalBitB;
    t.number = kNumberBit;
    t.context = kContextBitA | kContextBitB | kEncodingBit;
    t.mayDelimit = kDelimitBitA | kDelimitBitB;
    return t;
}

constexpr NibbleTables kTables1250 = MakeTables1250();
constexpr NibbleTables kTablesUtf8 = MakeTablesUtf8();

constexpr bool In(std::string_view set, std::uint8_t c) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

// What the scanner relies on: the context class is exact, the others hold what they must.
constexpr bool TablesHold(const NibbleTables& t, bool utf8)
{
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<std::uint8_t>(c);
        if (((t.Bits(b) & t.context) != 0) != (In(kContextBytes, b) || (utf8 && b == kUtf8NbspLead))) return false;
        const bool delimiter = In(kWhitespaceBytes, b) || In(kOtherDelimiterBytes, b) || (!utf8 && b == kNbsp1250Byte);
        if (delimiter && !(t.Bits(b) & t.mayDelimit)) return false;
        if (b >= 'A' && b <= 'Z' && !(t.Bits(b) & t.capital)) return false;
        if (((t.Bits(b) & t.number) != 0) != (b >= '1' && b <= '5')) return false;
    }
    return true;
}
static_assert(TablesHold(kTables1250, false) && TablesHold(kTablesUtf8, true));

// What may follow "<" in markup: a letter (0x41-0x4F and 0x61-0x6F; 0x50-0x5A and 0x70-0x7A),
// "!" or "/", "?". Among them what needs a closer look: "a", "A"; "s", "S", "t", "T"; "!".
constexpr NibbleLookup kMarkupLookup = MakeLookup({
    {1, Nibbles({4, 6}), Nibbles({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF})},
    {2, Nibbles({5, 7}), Nibbles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA})},
    {4, Nibbles({2}), Nibbles({1, 0xF})},
    {8, Nibbles({3}), Nibbles({0xF})},
    {16, Nibbles({4, 6}), Nibbles({1})},
    {32, Nibbles({5, 7}), Nibbles({3, 4})},
    {64, Nibbles({2}), Nibbles({1})},
});
constexpr std::uint8_t kMarkupNextBits = 1 | 2 | 4 | 8;
constexpr std::uint8_t kLookCloserBits = 16 | 32 | 64;

constexpr bool MarkupLookupHolds()
{
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool next = letter || c == '!' || c == '/' || c == '?';
        const bool closer = In("aAsStT!", static_cast<std::uint8_t>(c));
        if (((kMarkupLookup.Bits(static_cast<std::uint8_t>(c)) & kMarkupNextBits) != 0) != next) return false;
        if (((kMarkupLookup.Bits(static_cast<std::uint8_t>(c)) & kLookCloserBits) != 0) != closer) return false;
    }
    return true;
}
static_assert(MarkupLookupHolds());

#ifdef ODKAZ_HAVE_SIMD_PATHS
// The same masks 32 bytes at a time (AVX2) and 16 bytes at a time (SSSE3). The byte shuffle
// looks up each byte's nibble in a table of 16 entries (the AVX2 one in each 16-byte half). A
// byte is in a class when its bits share one with the class's bits: adding 0x7F with saturation
// to their "and" sets the top bit exactly then, and the byte mask reads the top bits.
#define ODKAZ_AVX2 __attribute__((target("avx2")))
#define ODKAZ_SSSE3 __attribute__((target("ssse3")))

ODKAZ_AVX2 inline std::uint64_t Avx2Bits(__m256i bytes, unsigned at)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes))) << at;
}
ODKAZ_AVX2 inline std::uint64_t Avx2Class(__m256i bits, std::uint8_t classBits, unsigned at)
{
    const __m256i shared = _mm256_and_si256(bits, _mm256_set1_epi8(static_cast<char>(classBits)));
    return Avx2Bits(_mm256_adds_epu8(shared, _mm256_set1_epi8(0x7F)), at);
}

ODKAZ_AVX2 inline __m256i Avx2Table(const std::array<std::uint8_t, 16>& entries)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data())));
}

ODKAZ_AVX2 BlockMasks ClassifyAvx2(const std::uint8_t* p, const NibbleTables& t)
{
    const __m256i lowTable = Avx2Table(t.lookup.low), highTable = Avx2Table(t.lookup.high);
    const __m256i markupLow = Avx2Table(kMarkupLookup.low), markupHigh = Avx2Table(kMarkupLookup.high);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    BlockMasks m;
    for (unsigned k = 0; k < kBlock; k += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
        const __m256i low = _mm256_and_si256(v, nibble);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
        const __m256i bits = _mm256_and_si256(_mm256_shuffle_epi8(lowTable, low), _mm256_shuffle_epi8(highTable, high));
        const __m256i markup = _mm256_and_si256(_mm256_shuffle_epi8(markupLow, low), _mm256_shuffle_epi8(markupHigh, high));
        m.markupNext |= Avx2Class(markup, kMarkupNextBits, k);
        m.lookCloser |= Avx2Class(markup, kLookCloserBits, k);
        m.capital |= Avx2Class(bits, t.capital, k);
        m.number |= Avx2Class(bits, t.number, k);
        m.context |= Avx2Class(bits, t.context, k);
        m.mayDelimit |= Avx2Class(bits, t.mayDelimit, k);
        m.lessThan |= Avx2Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('<')), k);
        m.greaterThan |= Avx2Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('>')), k);
    }
    return m;
}

ODKAZ_SSSE3 inline std::uint64_t Ssse3Bits(__m128i bytes, unsigned at)
{
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(bytes))) << at;
}
ODKAZ_SSSE3 inline std::uint64_t Ssse3Class(__m128i bits, std::uint8_t classBits, unsigned at)
{
    const __m128i shared = _mm_and_si128(bits, _mm_set1_epi8(static_cast<char>(classBits)));
    return Ssse3Bits(_mm_adds_epu8(shared, _mm_set1_epi8(0x7F)), at);
}

ODKAZ_SSSE3 inline __m128i Ssse3Table(const std::array<std::uint8_t, 16>& entries)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data()));
}

ODKAZ_SSSE3 BlockMasks ClassifySsse3(const std::uint8_t* p, const NibbleTables& t)
{
    const __m128i lowTable = Ssse3Table(t.lookup.low), highTable = Ssse3Table(t.lookup.high);
    const __m128i markupLow = Ssse3Table(kMarkupLookup.low), markupHigh = Ssse3Table(kMarkupLookup.high);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    BlockMasks m;
    for (unsigned k = 0; k < kBlock; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i low = _mm_and_si128(v, nibble);
        const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
        const __m128i bits = _mm_and_si128(_mm_shuffle_epi8(lowTable, low), _mm_shuffle_epi8(highTable, high));
        const __m128i markup = _mm_and_si128(_mm_shuffle_epi8(markupLow, low), _mm_shuffle_epi8(markupHigh, high));
        m.markupNext |= Ssse3Class(markup, kMarkupNextBits, k);
        m.lookCloser |= Ssse3Class(markup, kLookCloserBits, k);
        m.capital |= Ssse3Class(bits, t.capital, k);
        m.number |= Ssse3Class(bits, t.number, k);
        m.context |= Ssse3Class(bits, t.context, k);
        m.mayDelimit |= Ssse3Class(bits, t.mayDelimit, k);
        m.lessThan |= Ssse3Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), k);
        m.greaterThan |= Ssse3Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')), k);
    }
    return m;
}

bool Supports(ClassifyPath path)
{
    switch (path) {
    case ClassifyPath::Avx2: return __builtin_cpu_supports("avx2");
    case ClassifyPath::Ssse3: return __builtin_cpu_supports("ssse3");
    case ClassifyPath::Scalar: return true;
    }
    return false;
}
#else
bool Supports(ClassifyPath path) { return path == ClassifyPath::Scalar; }
#endif

}  // namespace

BlockMasks ClassifyBytes(const std::uint8_t* p, std::size_t n, bool utf8)
{
    const NibbleTables& t = utf8 ? kTablesUtf8 : kTables1250;
    BlockMasks m;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t bits = t.Bits(p[i]);
        const std::uint64_t at = 1ull << i;
        if (bits & t.capital) m.capital |= at;
        if (bits & t.number) m.number |= at;
        if (bits & t.context) m.context |= at;
        if (bits & t.mayDelimit) m.mayDelimit |= at;
        if (p[i] == '<') m.lessThan |= at;
        if (kMarkupLookup.Bits(p[i]) & kMarkupNextBits) m.markupNext |= at;
        if (kMarkupLookup.Bits(p[i]) & kLookCloserBits) m.lookCloser |= at;
        if (p[i] == '>') m.greaterThan |= at;
    }
    return m;
}

BlockMasks ClassifyBlockWith(ClassifyPath path, const std::uint8_t* p, bool utf8)
{
#ifdef ODKAZ_HAVE_SIMD_PATHS
    const NibbleTables& t = utf8 ? kTablesUtf8 : kTables1250;
    switch (path) {
    case ClassifyPath::Avx2: return ClassifyAvx2(p, t);
    case ClassifyPath::Ssse3: return ClassifySsse3(p, t);
    case ClassifyPath::Scalar: break;
    }
#else
    (void)path;
#endif
    return ClassifyBytes(p, kBlock, utf8);
}

std::span<const ClassifyPath> AvailablePaths()
{
    static const std::vector<ClassifyPath> available = [] {
        std::vector<ClassifyPath> paths;
        for (ClassifyPath path : {ClassifyPath::Avx2, ClassifyPath::Ssse3, ClassifyPath::Scalar})
            if (Supports(path)) paths.push_back(path);
        return paths;
    }();
    return available;
}

std::string_view PathName(ClassifyPath path)
{
    switch (path) {
    case ClassifyPath::Avx2: return "AVX2";
    case ClassifyPath::Ssse3: return "SSSE3";
    case ClassifyPath::Scalar: return "scalar";
    }
    return "?";
}

BlockMasks ClassifyBlock(const std::uint8_t* p, bool utf8)
{
    // Chosen once: the first of the kernels this processor runs.
    static const ClassifyPath best = AvailablePaths().front();
    return ClassifyBlockWith(best, p, utf8);
}

}  // namespace citation
