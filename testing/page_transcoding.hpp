// A page written in UTF-8 written again in Windows-1250, for the tests that run their cases in
// both encodings. A character Windows-1250 cannot write, and bytes that are no UTF-8, become "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "citation/core/utf8.hpp"
#include "plinto/text/code_pages.hpp"

namespace citation::testing {

inline std::string Utf8ToWindows1250(std::string_view page)
{
    std::string bytes;
    bytes.reserve(page.size());
    const auto* at = reinterpret_cast<const std::uint8_t*>(page.data());
    const auto* end = at + page.size();
    while (at < end) {
        const std::size_t length = Utf8SequenceLength(at, static_cast<std::size_t>(end - at));
        if (length == 0) {
            bytes += '?';
            ++at;
            continue;
        }
        char32_t c = length == 1 ? at[0] : at[0] & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (at[k] & 0x3F);
        const std::optional<std::uint8_t> b = plinto::Windows1250ByteOf(c);
        bytes += b ? static_cast<char>(*b) : '?';
        at += length;
    }
    return bytes;
}

}  // namespace citation::testing
