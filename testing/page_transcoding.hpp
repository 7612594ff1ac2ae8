// A page written again in another of the charsets the conversion reads: Windows-1250, UTF-8 and
// ISO-8859-2. A character the target cannot write, and bytes that are no character of the
// source, become "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "citation/core/odkaz.hpp"
#include "citation/core/utf8.hpp"
#include "console/screen_text.hpp"
#include "plinto/text/code_pages.hpp"

namespace citation::testing {

inline std::string Windows1250ToUtf8(std::string_view page)
{
    std::string utf8;
    utf8.reserve(page.size() + page.size() / 8);
    for (char byte : page) {
        const char32_t c = plinto::Windows1250CodePoint(static_cast<std::uint8_t>(byte));
        console::AppendUtf8(utf8, c == 0 && byte != '\0' ? U'?' : c);
    }
    return utf8;
}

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

inline std::string MappedBytes(std::string_view page, const std::array<std::uint8_t, 256>& table)
{
    std::string bytes(page);
    for (char& b : bytes) b = static_cast<char>(table[static_cast<std::uint8_t>(b)]);
    return bytes;
}

// The page, written in from, written in to.
inline std::string InCharset(std::string_view page, Charset from, Charset to)
{
    if (from == to) return std::string(page);
    std::string windows1250 = from == Charset::Utf8 ? Utf8ToWindows1250(page)
        : from == Charset::Iso88592                 ? MappedBytes(page, plinto::Iso88592ToWindows1250())
                                                    : std::string(page);
    if (to == Charset::Utf8) return Windows1250ToUtf8(windows1250);
    if (to == Charset::Iso88592) return MappedBytes(windows1250, plinto::Windows1250ToIso88592());
    return windows1250;
}

}  // namespace citation::testing
