// Where a UTF-8 character begins and how long it is, as the standard defines well-formed UTF-8,
// and the byte-order mark a text may begin with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace citation {

// The length of the well-formed UTF-8 character at bytes[0] (1 to 4), or 0 when none begins there:
// a continuation byte, a byte never used, an overlong form, a surrogate, a code point above
// U+10FFFF, or a sequence cut short by the end (size bytes are there).
constexpr std::size_t Utf8SequenceLength(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t c = bytes[0];
    if (c < 0x80) return 1;
    // The length of the sequence, and the range its second byte must lie in.
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;  // overlong
        if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;  // overlong
        if (c == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (size < length || bytes[1] < low || bytes[1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((bytes[k] & 0xC0) != 0x80) return 0;
    return length;
}

// The length of the UTF-8 byte-order mark at the start of a text of size bytes: 3, or 0 for none.
// It belongs to no word: the text begins after it.
constexpr std::size_t ByteOrderMarkLength(const std::uint8_t* bytes, std::size_t size)
{
    return size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

}  // namespace citation
