// The permutation between ISO-8859-2 and Windows-1250 applied to a page and undone on its output.
#include "citation/core/page_bytes.hpp"

#include <algorithm>

#include "citation/core/block_kernels.hpp"
#include "plinto/text/code_pages.hpp"

namespace citation {

void MapBytesOneByOne(const std::uint8_t* from, std::size_t count, std::uint8_t* to, const std::array<std::uint8_t, 256>& table)
{
    for (std::size_t i = 0; i < count; ++i) to[i] = table[from[i]];
}

#ifdef ODKAZ_HAVE_SIMD_PATHS
namespace {

// Returns how many bytes it mapped, a multiple of 32; the caller must map the rest. Each block is
// loaded before it is stored at the same offset, so `to` may equal `from`.
ODKAZ_TARGET_AVX2
// Bytes 0x80 to 0xBF (the top bits 10) through four rows of 16 entries, looked up by their low
// nibble and chosen by their high one; blocks without such a byte, most of a page, as they are.
std::size_t MapAvx2(const std::uint8_t* from, std::size_t count, std::uint8_t* to, const std::array<std::uint8_t, 256>& table)
{
    __m256i rows[4];
    // The shuffle below looks up within each 128-bit half, so both halves need the same 16
    // entries.
    for (int k = 0; k < 4; ++k)
        rows[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 0x80 + 16 * k)));
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i topBits = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i moved = _mm256_set1_epi8(static_cast<char>(0x80));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        __m256i r = x;
        // testz gives 1 when no byte compared equal, so the lookups run only if at least one byte
        // of the block is in 0x80 to 0xBF.
        if (!_mm256_testz_si256(_mm256_cmpeq_epi8(_mm256_and_si256(x, topBits), moved), _mm256_set1_epi8(-1))) {
            // There is no shift by bytes; the 16-bit one pulls in bits of the neighbouring byte,
            // which the mask clears.
            const __m256i high = _mm256_and_si256(_mm256_srli_epi16(x, 4), lowNibble);
            const __m256i low = _mm256_and_si256(x, lowNibble);
            for (int k = 0; k < 4; ++k) {
                // For 0xA9 the high nibble 10 matches k = 2 and the low nibble picks entry 9 of
                // that row, table[0xA9]. Bytes that match no row keep their value from x.
                const __m256i row = _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(8 + k)));
                r = _mm256_blendv_epi8(r, _mm256_shuffle_epi8(rows[k], low), row);
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), r);
    }
    return i;
}
ODKAZ_END_TARGET

const bool kAvx2 = __builtin_cpu_supports("avx2");

}  // namespace
#endif

void MapBytes(const std::uint8_t* from, std::size_t count, std::uint8_t* to, const std::array<std::uint8_t, 256>& table)
{
    std::size_t done = 0;
#ifdef ODKAZ_HAVE_SIMD_PATHS
    if (kAvx2) done = MapAvx2(from, count, to, table);
#endif
    // Of 70 bytes the AVX2 path does 64 and this the last 6; without AVX2 done is 0 and it does
    // them all.
    MapBytesOneByOne(from + done, count - done, to + done, table);
}

void ReadIso88592AsWindows1250(const std::uint8_t* from, std::size_t count, std::uint8_t* to)
{
    MapBytes(from, count, to, plinto::Iso88592ToWindows1250());
}

Iso88592Output::Iso88592Output(LinkOutput& out)
    : out_(out), back_(out.g, out.listener), mapped_{back_, out.diagnostics, out.base, {}, nullptr, out.address}
{
    // Back::Anchor uses listener_ without a null test, so back_ is made the listener only when out
    // has one.
    if (out.listener) mapped_.listener = &back_;
}

void Iso88592Output::Back::Write(const std::uint8_t* bytes, std::size_t count)
{
    constexpr std::size_t kRoom = 64 << 10;
    // Allocated at the first write and kept for later ones.
    if (room_.empty()) room_.resize(kRoom);
    while (count > 0) {
        // 150,000 bytes go to the sink as 65,536, 65,536 and 18,928.
        const std::size_t piece = std::min(count, kRoom);
        MapBytes(bytes, piece, room_.data(), plinto::Windows1250ToIso88592());
        sink_.Write(room_.data(), piece);
        bytes += piece;
        count -= piece;
    }
}

void Iso88592Output::Back::Anchor(const AnchorRecord& anchor)
{
    // The mapping is byte for byte, so the length stays the same.
    book_.resize(anchor.book.size());
    MapBytes(reinterpret_cast<const std::uint8_t*>(anchor.book.data()), anchor.book.size(),
             reinterpret_cast<std::uint8_t*>(book_.data()), plinto::Windows1250ToIso88592());
    AnchorRecord back = anchor;
    back.book = book_;
    listener_->Anchor(back);
}

}  // namespace citation
