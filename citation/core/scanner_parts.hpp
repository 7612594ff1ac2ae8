// The exact scanner's parts that the skip to the next book shares: the byte classes, what a "<"
// opens, where markup ends, the delimiter at a byte and the end of an item. Offsets are 0-based.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "citation/core/byte_classes.hpp"
#include "citation/core/odkaz.hpp"

namespace citation {

enum ByteClass : std::uint8_t {
    kItem,
    kWhitespace,
    kOther,
    kLess,  // "<": markup or a lone "<", which is a delimiter of its own
    kAmpersand,  // "&": an entity for the non-breaking space, or an item byte
    kMark,  // "+", "%": apparatus marks, delimiters only at the start of an item, before a word
    kNbsp1250,  // 0xA0: the non-breaking space in Windows-1250, an item byte in UTF-8
    kUtf8Nbsp,  // 0xC2: starts the UTF-8 non-breaking space C2 A0
};

constexpr std::array<ByteClass, 256> MakeClasses()
{
    std::array<ByteClass, 256> t{};
    for (unsigned char c : kWhitespaceBytes) t[c] = kWhitespace;
    for (unsigned char c : kOtherDelimiterBytes) t[c] = kOther;
    t[kLessThan] = kLess;
    t[kAmpersandByte] = kAmpersand;
    for (unsigned char c : kMarkBytes) t[c] = kMark;
    t[kNbsp1250Byte] = kNbsp1250;
    t[kUtf8NbspLead] = kUtf8Nbsp;
    return t;
}
inline constexpr std::array<ByteClass, 256> kClasses = MakeClasses();

// Per encoding: which bytes always end an item, and which need a look at their neighbours.
enum ByteRole : std::uint8_t { kEndsItem = 1, kNeedsContext = 2 };

constexpr std::array<std::uint8_t, 256> MakeRoles(bool utf8)
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const ByteClass k = kClasses[c];
        if (k == kWhitespace || k == kOther || (k == kNbsp1250 && !utf8)) t[c] = kEndsItem;
        if (k == kLess || k == kAmpersand || k == kMark || (k == kUtf8Nbsp && utf8)) t[c] = kNeedsContext;
    }
    return t;
}
inline constexpr std::array<std::uint8_t, 256> kRoles1250 = MakeRoles(false);
inline constexpr std::array<std::uint8_t, 256> kRolesUtf8 = MakeRoles(true);

// Whether bytes at `at` begin with word, ASCII letters compared without case (word in lower case).
bool StartsWithNoCase(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view word);

// What a "<" at `at` begins, judged by the bytes after it: no markup (a lone "<"), a simple tag
// that ends at the next ">", or a comment or an opaque element, whose end SkipMarkup finds.
enum class Opening : std::uint8_t { NoMarkup, SimpleTag, CommentOrOpaque };
Opening OpeningAt(std::span<const std::uint8_t> b, std::size_t at);

// The end (exclusive) of a tag whose ">" is searched from `from` on.
std::size_t TagEnd(std::span<const std::uint8_t> b, std::size_t from);
// The end (exclusive) of the markup that starts with "<" at `at`.
std::size_t SkipMarkup(std::span<const std::uint8_t> b, std::size_t at);

// The length of the delimiter at p, 0 when the byte at p is an item byte there; first is where
// the current item began.
std::size_t DelimiterAt(std::span<const std::uint8_t> b, std::size_t p, std::size_t first, bool utf8, Delimiter& kind);

struct ItemEnd {
    std::size_t at;  // where the delimiter begins; the buffer's size at its end
    std::size_t length;  // of the delimiter
    Delimiter kind;
};

// The end of the item that begins at first, searched from p on, where the item's bytes before p
// are passed.
ItemEnd FindItemEndFrom(std::span<const std::uint8_t> b, std::size_t first, std::size_t p, bool utf8);

// The end of the item that begins at first. Most bytes are item bytes and most items end at
// whitespace: that much is here, where the callers' loops take it in.
inline ItemEnd FindItemEnd(std::span<const std::uint8_t> b, std::size_t first, bool utf8)
{
    std::size_t p = first;
    while (p < b.size() && kClasses[b[p]] == kItem) ++p;
    if (p < b.size() && kClasses[b[p]] == kWhitespace) return {p, 1, Delimiter::Whitespace};
    return FindItemEndFrom(b, first, p, utf8);
}

}  // namespace citation
