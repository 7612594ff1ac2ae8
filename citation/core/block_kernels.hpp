// The block classification for each instruction set, as inline functions in a namespace of its
// own (avx512, avx2, ssse3, scalar), each compiled for its target, so that code compiled for the
// same target (the skip's block loop) takes them in without a call. AVX-512 looks each byte up
// whole in 256 entries with two byte permutes; AVX2 (32 bytes a step) and SSSE3 (16) look up its
// nibbles with one kernel over their vector operations; the scalar form looks up one byte at a
// time. All read the tables of byte_class_tables.hpp, so all give the same masks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "citation/core/byte_class_tables.hpp"
#include "citation/core/byte_classes.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ODKAZ_HAVE_SIMD_PATHS 1
#include <immintrin.h>
#endif

#ifdef ODKAZ_HAVE_SIMD_PATHS
#if defined(__clang__)
#define ODKAZ_TARGET_AVX512 \
    _Pragma("clang attribute push(__attribute__((target(\"avx512f,avx512bw,avx512vbmi,bmi,bmi2\"))), apply_to = function)")
#define ODKAZ_TARGET_AVX2 _Pragma("clang attribute push(__attribute__((target(\"avx2,bmi,bmi2\"))), apply_to = function)")
#define ODKAZ_TARGET_SSSE3 _Pragma("clang attribute push(__attribute__((target(\"ssse3\"))), apply_to = function)")
#define ODKAZ_END_TARGET _Pragma("clang attribute pop")
#else
#define ODKAZ_TARGET_AVX512 _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512bw,avx512vbmi,bmi,bmi2\")")
#define ODKAZ_TARGET_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,bmi,bmi2\")")
#define ODKAZ_TARGET_SSSE3 _Pragma("GCC push_options") _Pragma("GCC target(\"ssse3\")")
#define ODKAZ_END_TARGET _Pragma("GCC pop_options")
#endif
#endif

namespace citation {

namespace scalar {
namespace {

template <bool Utf8>
BlockMasks ClassifyBytes(const std::uint8_t* p, std::size_t n)
{
    const classes::ByteTable& t = Utf8 ? classes::kBytesUtf8 : classes::kBytes1250;
    BlockMasks m;
    std::uint64_t markupNext = 0, lookCloser = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t bits = t.bits[p[i]];
        const std::uint64_t at = 1ull << i;
        if (bits & classes::kCapitalClass) m.capital |= at;
        if (bits & classes::kNumberClass) m.number |= at;
        if (bits & classes::kDelimiterClass) m.delimiter |= at;
        if (bits & classes::kMarkClass) m.mark |= at;
        if (bits & classes::kNbspLeadClass) m.nbspLead |= at;
        if (bits & classes::kNbspByteClass) m.nbspByte |= at;
        if (bits & classes::kMarkupNextClass) markupNext |= at;
        if (bits & classes::kLookCloserClass) lookCloser |= at;
        if (p[i] == '<') m.lessThan |= at;
        if (p[i] == '>') m.greaterThan |= at;
        if (p[i] >= '0' && p[i] <= '9') m.digit |= at;
        if (p[i] == kAmpersandByte || p[i] == '"' || p[i] == '\'') m.ampersandOrQuote |= at;
    }
    // The markup classes only matter after a "<".
    if (m.lessThan != 0) {
        m.markupNext = markupNext;
        m.lookCloser = lookCloser;
    }
    return m;
}

template <bool Utf8>
BlockMasks Classify(const std::uint8_t* p)
{
    return ClassifyBytes<Utf8>(p, kBlock);
}

inline QuoteMasks ClassifyQuoteBytes(const std::uint8_t* p, std::size_t n)
{
    QuoteMasks q;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] == '"') q.doubleQuote |= 1ull << i;
        if (p[i] == '\'') q.singleQuote |= 1ull << i;
        if (p[i] == '=') q.equals |= 1ull << i;
    }
    return q;
}

inline QuoteMasks ClassifyQuotes(const std::uint8_t* p) { return ClassifyQuoteBytes(p, kBlock); }

// A walk over many blocks classifies them through one of these.
template <bool Utf8>
struct Classifier {
    BlockMasks operator()(const std::uint8_t* p) const { return Classify<Utf8>(p); }
};

}  // namespace
}  // namespace scalar

#ifdef ODKAZ_HAVE_SIMD_PATHS

ODKAZ_TARGET_AVX512
namespace avx512 {
namespace {

inline __m512i Load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }

// The bytes the classification compares against, each in all 64 lanes.
struct alignas(64) ClassifyLanes {
    using Row = std::array<std::uint8_t, 64>;
    static constexpr Row Of(std::uint8_t c)
    {
        Row r{};
        r.fill(c);
        return r;
    }
    Row capital = Of(classes::kCapitalClass), number = Of(classes::kNumberClass), delimiter = Of(classes::kDelimiterClass),
        mark = Of(classes::kMarkClass), nbspLead = Of(classes::kNbspLeadClass), nbspByte = Of(classes::kNbspByteClass),
        markupNext = Of(classes::kMarkupNextClass), lookCloser = Of(classes::kLookCloserClass), less = Of('<'), greater = Of('>'),
        ampersand = Of(kAmpersandByte), doubleQuote = Of('"'), singleQuote = Of('\''), zero = Of('0'), ten = Of(10);
};
inline constexpr ClassifyLanes kClassifyLanes{};

// The classification of many blocks. It reads the lanes through a pointer the compiler cannot
// see through: left to itself it makes each constant anew in every block, a broadcast on the port
// the compares need.
template <bool Utf8>
class Classifier {
public:
    Classifier() : lanes_(&kClassifyLanes) { __asm__("" : "+r"(lanes_)); }

    BlockMasks operator()(const std::uint8_t* p) const
    {
        const classes::ByteTable& t = Utf8 ? classes::kBytesUtf8 : classes::kBytes1250;
        const ClassifyLanes& c = *lanes_;
        const __m512i v = Load(p);
        // The low seven bits pick one of 128 entries in each half of the table; the top bit the half.
        const __m512i low = _mm512_permutex2var_epi8(Load(t.bits.data()), v, Load(t.bits.data() + 64));
        const __m512i high = _mm512_permutex2var_epi8(Load(t.bits.data() + 128), v, Load(t.bits.data() + 192));
        const __m512i bits = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
        auto in = [bits](const ClassifyLanes::Row& classBit) { return _mm512_test_epi8_mask(bits, Load(classBit.data())); };
        BlockMasks m;
        m.capital = in(c.capital);
        m.number = in(c.number);
        m.delimiter = in(c.delimiter);
        m.mark = in(c.mark);
        if constexpr (Utf8) {
            m.nbspLead = in(c.nbspLead);
            m.nbspByte = in(c.nbspByte);
        }
        m.lessThan = _mm512_cmpeq_epi8_mask(v, Load(c.less.data()));
        m.greaterThan = _mm512_cmpeq_epi8_mask(v, Load(c.greater.data()));
        m.digit = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, Load(c.zero.data())), Load(c.ten.data()));
        m.ampersandOrQuote = _mm512_cmpeq_epi8_mask(v, Load(c.ampersand.data())) |
            _mm512_cmpeq_epi8_mask(v, Load(c.doubleQuote.data())) | _mm512_cmpeq_epi8_mask(v, Load(c.singleQuote.data()));
        // Tested whether or not the block holds one: cheaper than a branch on it.
        const std::uint64_t any = m.lessThan != 0 ? ~0ull : 0;
        m.markupNext = any & in(c.markupNext);
        m.lookCloser = any & in(c.lookCloser);
        return m;
    }

private:
    const ClassifyLanes* lanes_;
};

template <bool Utf8>
BlockMasks Classify(const std::uint8_t* p)
{
    return Classifier<Utf8>()(p);
}

inline QuoteMasks ClassifyQuotes(const std::uint8_t* p)
{
    const __m512i v = Load(p);
    return {_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('"')), _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\'')),
            _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('='))};
}

}  // namespace
}  // namespace avx512
ODKAZ_END_TARGET

ODKAZ_TARGET_AVX2
namespace avx2 {
namespace {
struct Lanes {
    using V = __m256i;
    static constexpr unsigned kWidth = 32;
    static V Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static V Table(const std::array<std::uint8_t, 16>& entries)
    {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data())));
    }
    static V Splat(std::uint8_t c) { return _mm256_set1_epi8(static_cast<char>(c)); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Shuffle(V table, V nibbles) { return _mm256_shuffle_epi8(table, nibbles); }
    static V HighNibbles(V v, V nibble) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble); }
    static V Equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    template <unsigned Shift>
    static V ShiftLeft(V v)
    {
        return _mm256_slli_epi16(v, Shift);
    }
    static std::uint64_t TopBits(V v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
};
#include "citation/core/classify_kernel.inc"
}  // namespace
}  // namespace avx2
ODKAZ_END_TARGET

ODKAZ_TARGET_SSSE3
namespace ssse3 {
namespace {
struct Lanes {
    using V = __m128i;
    static constexpr unsigned kWidth = 16;
    static V Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static V Table(const std::array<std::uint8_t, 16>& entries)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data()));
    }
    static V Splat(std::uint8_t c) { return _mm_set1_epi8(static_cast<char>(c)); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Shuffle(V table, V nibbles) { return _mm_shuffle_epi8(table, nibbles); }
    static V HighNibbles(V v, V nibble) { return _mm_and_si128(_mm_srli_epi16(v, 4), nibble); }
    static V Equal(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    template <unsigned Shift>
    static V ShiftLeft(V v)
    {
        return _mm_slli_epi16(v, Shift);
    }
    static std::uint64_t TopBits(V v) { return static_cast<std::uint16_t>(_mm_movemask_epi8(v)); }
};
#include "citation/core/classify_kernel.inc"
}  // namespace
}  // namespace ssse3
ODKAZ_END_TARGET

#endif

}  // namespace citation
