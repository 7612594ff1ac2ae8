// The floor pass: a kernel gives each block's masks (the pairs that may begin a form, "<" and
// ">") and copies the block; one walk, compiled for each kernel, carries the tag state and looks
// up what passed.
#include "bench/floor_pass.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "citation/core/block_kernels.hpp"
#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"

namespace bench {

namespace {

constexpr std::size_t kBlockBytes = 64;

// Bit i of each mask tells about byte i of a block.
struct PassMasks {
    std::uint64_t pass = 0;  // the byte and the one after it may begin a form (some more may pass)
    std::uint64_t lessThan = 0;
    std::uint64_t greaterThan = 0;
};

// The pairs as eight buckets of first bytes, each looked up by its two nibbles (a byte is in a
// bucket when both of its nibbles are), and for each bucket the second bytes its first bytes
// allow, looked up so too. A pair passes when a bucket holds both its bytes: every pair that
// begins a form passes, and a few others.
struct PairFilter {
    const citation::BookStartPairs* pairs = nullptr;
    alignas(16) std::array<std::uint8_t, 16> firstLow{}, firstHigh{}, secondLow{}, secondHigh{};
};

// The filter of the pairs, its buckets chosen so that few other pairs pass.
PairFilter FilterOf(const citation::BookStartPairs& pairs)
{
    // The first bytes, and the nibbles of the second bytes each allows.
    std::vector<unsigned> firsts;
    std::vector<std::uint16_t> secondLows, secondHighs;
    for (unsigned first = 0; first < 256; ++first) {
        std::uint16_t low = 0, high = 0;
        for (unsigned second = 0; second < 256; ++second)
            if (pairs.Allows(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second))) {
                low = static_cast<std::uint16_t>(low | 1u << (second & 15));
                high = static_cast<std::uint16_t>(high | 1u << (second >> 4));
            }
        if (low == 0) continue;
        firsts.push_back(first);
        secondLows.push_back(low);
        secondHighs.push_back(high);
    }
    // The pairs a grouping lets through, counted as the products of each bucket's nibble sets.
    auto passing = [&](const std::vector<unsigned>& bucketOf) {
        std::uint64_t total = 0;
        for (unsigned k = 0; k < 8; ++k) {
            unsigned firstLow = 0, firstHigh = 0, secondLow = 0, secondHigh = 0;
            for (std::size_t i = 0; i < firsts.size(); ++i) {
                if (bucketOf[i] != k) continue;
                firstLow |= 1u << (firsts[i] & 15);
                firstHigh |= 1u << (firsts[i] >> 4);
                secondLow |= secondLows[i];
                secondHigh |= secondHighs[i];
            }
            total += static_cast<std::uint64_t>(std::popcount(firstLow) * std::popcount(firstHigh)) *
                static_cast<std::uint64_t>(std::popcount(secondLow) * std::popcount(secondHigh));
        }
        return total;
    };
    // Round robin to begin with, then each first byte moved to the bucket where the fewest pass,
    // until no move helps.
    std::vector<unsigned> bucketOf(firsts.size());
    for (std::size_t i = 0; i < firsts.size(); ++i) bucketOf[i] = static_cast<unsigned>(i % 8);
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < firsts.size(); ++i) {
            const unsigned was = bucketOf[i];
            unsigned best = was;
            std::uint64_t fewest = passing(bucketOf);
            for (unsigned k = 0; k < 8; ++k) {
                bucketOf[i] = k;
                if (const std::uint64_t n = passing(bucketOf); n < fewest) {
                    fewest = n;
                    best = k;
                }
            }
            bucketOf[i] = best;
            moved |= best != was;
        }
    }
    PairFilter f;
    f.pairs = &pairs;
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        const auto bucket = static_cast<std::uint8_t>(1u << bucketOf[i]);
        f.firstLow[firsts[i] & 15] |= bucket;
        f.firstHigh[firsts[i] >> 4] |= bucket;
        for (unsigned nibble = 0; nibble < 16; ++nibble) {
            if (secondLows[i] >> nibble & 1) f.secondLow[nibble] |= bucket;
            if (secondHighs[i] >> nibble & 1) f.secondHigh[nibble] |= bucket;
        }
    }
    return f;
}

const PairFilter& FilterFor(citation::PageEncoding encoding)
{
    static const PairFilter filters[2] = {FilterOf(citation::StartPairs(citation::PageEncoding::Windows1250)),
                                          FilterOf(citation::StartPairs(citation::PageEncoding::Utf8))};
    return filters[encoding == citation::PageEncoding::Utf8 ? 1 : 0];
}

// The masks of the count bytes at p, one byte at a time, with the exact pairs; the byte after
// the page counts as 0.
PassMasks BytesMasksAt(std::span<const std::uint8_t> page, std::size_t p, std::size_t count, std::uint8_t* out,
                       const citation::BookStartPairs& pairs)
{
    PassMasks m;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t c = page[p + i];
        const std::uint8_t after = p + i + 1 < page.size() ? page[p + i + 1] : 0;
        m.pass |= static_cast<std::uint64_t>(pairs.Allows(c, after)) << i;
        m.lessThan |= static_cast<std::uint64_t>(c == '<') << i;
        m.greaterThan |= static_cast<std::uint64_t>(c == '>') << i;
        out[i] = c;
    }
    return m;
}

namespace scalar {

PassMasks BlockMasksAt(const std::uint8_t* p, std::uint8_t* out, const PairFilter& filter)
{
    return BytesMasksAt({p, kBlockBytes + 1}, 0, kBlockBytes, out, *filter.pairs);
}

#include "bench/floor_walk.inc"

}  // namespace scalar

#ifdef ODKAZ_HAVE_SIMD_PATHS
ODKAZ_TARGET_AVX2
namespace avx2 {

inline __m256i TableOf(const std::array<std::uint8_t, 16>& t)
{
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.data())));
}

inline __m256i Lookup(__m256i low, __m256i high, __m256i v)
{
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    return _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
                            _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

inline std::uint64_t TopBits(__m256i v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }

// Four nibble lookups for 32 bytes and the 32 after each of them, three compares, one store.
inline PassMasks BlockMasksAt(const std::uint8_t* p, std::uint8_t* out, const PairFilter& filter)
{
    const __m256i firstLow = TableOf(filter.firstLow), firstHigh = TableOf(filter.firstHigh);
    const __m256i secondLow = TableOf(filter.secondLow), secondHigh = TableOf(filter.secondHigh);
    const __m256i zero = _mm256_setzero_si256(), less = _mm256_set1_epi8('<'), greater = _mm256_set1_epi8('>');
    PassMasks m;
    for (unsigned at = 0; at < kBlockBytes; at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), v);
        const __m256i both = _mm256_and_si256(Lookup(firstLow, firstHigh, v), Lookup(secondLow, secondHigh, after));
        m.pass |= (~TopBits(_mm256_cmpeq_epi8(both, zero)) & 0xFFFFFFFFull) << at;
        m.lessThan |= TopBits(_mm256_cmpeq_epi8(v, less)) << at;
        m.greaterThan |= TopBits(_mm256_cmpeq_epi8(v, greater)) << at;
    }
    return m;
}

#include "bench/floor_walk.inc"

}  // namespace avx2
ODKAZ_END_TARGET
#endif

}  // namespace

std::size_t FloorPass(std::span<const std::uint8_t> page, std::uint8_t* out, citation::PageEncoding encoding)
{
#ifdef ODKAZ_HAVE_SIMD_PATHS
    // The conversion's own choice of kernels: AVX-512 runs the AVX2 form here.
    const citation::ClassifyPath path = citation::ChosenPath();
    if (path == citation::ClassifyPath::Avx512 || path == citation::ClassifyPath::Avx2)
        return avx2::Walk(page, out, FilterFor(encoding));
#endif
    return scalar::Walk(page, out, FilterFor(encoding));
}

std::size_t FloorPassByBytes(std::span<const std::uint8_t> page, std::uint8_t* out, citation::PageEncoding encoding)
{
    return scalar::Walk(page, out, FilterFor(encoding));
}

}  // namespace bench
