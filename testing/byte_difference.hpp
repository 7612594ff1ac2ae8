// Two byte strings around the place where they first differ, escaped as C string literals, for a
// failure message that shows a difference in a large output without printing all of it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace odkaz_testing {

// The bytes as a C string literal's contents: printable ASCII as it is, the rest escaped (a hex
// escape is closed with "" when a hex digit follows, so the text can be pasted into a test).
inline std::string Escaped(std::string_view bytes)
{
    std::string text;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '"': text += "\\\""; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                text += static_cast<char>(c);
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                text += hex;
                if (k + 1 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[k + 1]))) text += "\"\"";
            }
        }
    }
    return text;
}

// The first index where a and b differ; the shorter one's size when one begins the other; npos
// when they are equal.
inline std::size_t FirstDifference(std::string_view a, std::string_view b)
{
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at.first == a.end() && at.second == b.end()) return std::string_view::npos;
    return static_cast<std::size_t>(at.first - a.begin());
}

// "first difference at byte N (A: x bytes, B: y bytes)" and the context bytes before and after it
// in each; empty when they are equal.
inline std::string DescribeFirstDifference(std::string_view nameA, std::string_view a, std::string_view nameB, std::string_view b,
                                           std::size_t context = 60)
{
    const std::size_t at = FirstDifference(a, b);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at > context ? at - context : 0;
    auto around = [&](std::string_view bytes) {
        const std::string_view before = bytes.substr(from, at - from);
        const std::string_view after = at < bytes.size() ? bytes.substr(at, context) : std::string_view();
        return std::string(from > 0 ? "..." : "") + "\"" + Escaped(before) + "\" | \"" + Escaped(after) + "\"" +
            (at + context < bytes.size() ? "..." : "");
    };
    return "first difference at byte " + std::to_string(at) + " (" + std::string(nameA) + ": " + std::to_string(a.size()) +
        " bytes, " + std::string(nameB) + ": " + std::to_string(b.size()) + " bytes)\n  " + std::string(nameA) + ": " +
        around(a) + "\n  " + std::string(nameB) + ": " + around(b);
}

}  // namespace odkaz_testing
