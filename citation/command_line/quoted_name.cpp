#include "citation/command_line/quoted_name.hpp"

#include <cstdint>

#include "citation/core/utf8.hpp"

namespace citation::command_line {

namespace {

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// The length of the character at the name's position i that may be written as it is; 0 for a
// byte that must be escaped.
std::size_t PlainLength(std::string_view name, std::size_t i)
{
    const std::uint8_t c = Bytes(name)[i];
    if (c < 0x20 || c == 0x7F) return 0;
    const std::size_t length = Utf8SequenceLength(Bytes(name) + i, name.size() - i);
    // U+0080 to U+009F, written C2 80 to C2 9F: terminals may take them for controls.
    if (length == 2 && c == 0xC2 && Bytes(name)[i + 1] < 0xA0) return 0;
    return length;
}

bool NeedsQuotes(std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        const char c = name[i];
        if (c == ' ' || c == '"' || c == '\\') return true;
        const std::size_t length = PlainLength(name, i);
        if (length == 0) return true;
        i += length;
    }
    return false;
}

const char* Escape(char c)
{
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}

}  // namespace

std::string QuotedName(std::string_view name)
{
    if (!NeedsQuotes(name)) return std::string(name);
    std::string quoted = "\"";
    for (std::size_t i = 0; i < name.size();) {
        if (const char* escape = Escape(name[i])) {
            quoted += escape;
            ++i;
            continue;
        }
        if (const std::size_t length = PlainLength(name, i)) {
            quoted.append(name, i, length);
            i += length;
            continue;
        }
        const std::uint8_t c = Bytes(name)[i++];
        quoted += '\\';
        quoted += static_cast<char>('0' + (c >> 6));
        quoted += static_cast<char>('0' + ((c >> 3) & 7));
        quoted += static_cast<char>('0' + (c & 7));
    }
    quoted += '"';
    return quoted;
}

}  // namespace citation::command_line
