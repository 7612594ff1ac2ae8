#include "citation/core/tokens.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace citation {

Separator SeparatorAt(std::string_view item, std::size_t i, PageEncoding encoding, std::size_t pieceStart, std::size_t& length)
{
    length = 1;
    for (const SeparatorForm& f : kSeparators) {
        if (item[i] != f.bytes[0]) continue;
        if ((f.written == Written::Windows1250 && encoding != PageEncoding::Windows1250) ||
            (f.written == Written::Utf8 && encoding != PageEncoding::Utf8) || item.substr(i, f.bytes.size()) != f.bytes)
            continue;
        if (f.kind == Separator::Colon) {
            // Digits, a colon and digits: chapter and verse.
            if (i == pieceStart || i + 1 >= item.size() || !IsDigit(static_cast<std::uint8_t>(item[i + 1]))) return Separator::None;
            if (!IsDigits(item.substr(pieceStart, i - pieceStart))) return Separator::None;
        }
        length = f.bytes.size();
        return f.kind;
    }
    return Separator::None;
}

bool AnyMaySeparate(std::string_view item, std::size_t readable)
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

bool HasSeparator(std::string_view item, PageEncoding encoding)
{
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(item[i])]) continue;
        std::size_t length;
        if (SeparatorAt(item, i, encoding, pieceStart, length) != Separator::None) return true;
        if (item[i] == ':') pieceStart = i + 1;
    }
    return false;
}

Piece PieceAt(std::string_view item, std::size_t from, PageEncoding encoding)
{
    for (std::size_t i = from; i < item.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(item[i])]) continue;
        std::size_t length;
        const Separator separator = SeparatorAt(item, i, encoding, from, length);
        if (separator != Separator::None) return {from, i, separator, length};
    }
    return {from, item.size(), Separator::None, 0};
}

}  // namespace citation
