// Page charset: the byte-order mark, or a charset declaration in the page's first 2,048 bytes
// not counting the tags of the anchors the conversion writes; without either, whether the page
// is UTF-8 throughout.
#include "citation/core/page_encoding.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "citation/core/anchor_form.hpp"
#include "citation/core/scanner_parts.hpp"
#include "citation/core/utf8.hpp"

namespace citation {

namespace {

// The length of a tag at `at` in the anchors' form, '<A HREF="...GN.HTM#1:2">' or "</A>", or 0.
std::size_t AnchorTagLength(std::span<const std::uint8_t> b, std::size_t at)
{
    const std::string_view rest(reinterpret_cast<const char*>(b.data()) + at, b.size() - at);
    if (rest.starts_with(kAnchorClosing)) return kAnchorClosing.size();
    const AnchorOpeningTag tag = AnchorOpeningAt(rest);
    return tag.length > 0 && IsBookPageAddress(tag.address) ? tag.length : 0;
}

// The names pages give the charsets the conversion reads (the IANA names and aliases, and the
// labels browsers know them by), lower case.
// clang-format off
constexpr std::string_view kUtf8Names[] = {
    "utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8", "csutf8"};
constexpr std::string_view kWindows1250Names[] = {"windows-1250", "cp1250", "x-cp1250", "cswindows1250", "win-1250"};
constexpr std::string_view kIso88592Names[] = {
    "iso-8859-2", "iso8859-2", "iso88592", "iso_8859-2", "iso_8859-2:1987", "iso-ir-101", "latin2", "l2", "csisolatin2"};
constexpr std::string_view kAsciiNames[] = {
    "us-ascii", "ascii", "us", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso646-us", "iso_646.irv:1991", "iso-ir-6", "ibm367",
    "cp367", "csascii"};
constexpr std::string_view kLatin1Names[] = {
    "iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "iso-ir-100", "latin1", "l1", "csisolatin1",
    "ibm819", "cp819", "windows-1252", "cp1252", "x-cp1252"};
// clang-format on

// The byte-order marks of the Unicode forms not read, the longer before the shorter it begins with.
struct UnreadableMark {
    std::string_view bytes;
    std::string_view name;
};
constexpr UnreadableMark kUnreadableMarks[] = {{{"\x00\x00\xFE\xFF", 4}, "UTF-32BE"},
                                               {{"\xFF\xFE\x00\x00", 4}, "UTF-32LE"},
                                               {"\xFE\xFF", "UTF-16BE"},
                                               {"\xFF\xFE", "UTF-16LE"}};

bool Named(std::string_view lower, std::span<const std::string_view> names)
{
    return std::find(names.begin(), names.end(), lower) != names.end();
}

// The bytes a charset's name may have.
bool IsNameByte(std::uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == ':' || c == '+';
}

bool IsAscii(std::span<const std::uint8_t> b)
{
    std::size_t i = 0;
    for (; i + 8 <= b.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, b.data() + i, 8);
        if ((eight & 0x8080808080808080ull) != 0) return false;
    }
    for (; i < b.size(); ++i)
        if (b[i] >= 0x80) return false;
    return true;
}

// The charset a declared name stands for.
PageCharset Declared(std::string_view name, std::span<const std::uint8_t> input)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (Named(lower, kUtf8Names)) return {Charset::Utf8, {}};
    if (Named(lower, kWindows1250Names) || Named(lower, kAsciiNames)) return {Charset::Windows1250, {}};
    if (Named(lower, kIso88592Names)) return {Charset::Iso88592, {}};
    if (Named(lower, kLatin1Names) && IsAscii(input)) return {Charset::Windows1250, {}};
    return {Charset::Windows1250, std::string(name)};
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF) and hold at least one sequence of more than one byte. Runs over the whole page, so
// runs of ASCII are passed eight bytes at a time.
bool IsUtf8WithMultibyte(std::span<const std::uint8_t> b)
{
    bool multibyte = false;
    const std::size_t n = b.size();
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            std::uint64_t eight;
            std::memcpy(&eight, b.data() + i, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(b.data() + i, n - i);
        if (length == 0) return false;
        multibyte = true;
        i += length;
    }
    return multibyte;
}

}  // namespace

PageCharset DetectPageCharset(std::span<const std::uint8_t> input)
{
    const std::string_view start(reinterpret_cast<const char*>(input.data()), std::min<std::size_t>(input.size(), 4));
    if (start.starts_with("\xEF\xBB\xBF")) return {Charset::Utf8, {}};
    for (const UnreadableMark& mark : kUnreadableMarks)
        if (start.starts_with(mark.bytes)) return {Charset::Windows1250, std::string(mark.name)};
    // The first 2,048 bytes, not counting the tags of anchors in the link writer's form: over the
    // program's own output the declaration is then found exactly when it was in the input, and a
    // second run reads the page as the first did.
    constexpr std::size_t kWindow = 2048;
    std::vector<std::uint8_t> window;
    window.reserve(kWindow);
    std::size_t at = 0;
    while (at < input.size() && window.size() < kWindow) {
        if (input[at] == '<') {
            if (const std::size_t tag = AnchorTagLength(input, at)) {
                at += tag;
                continue;
            }
        }
        window.push_back(input[at++]);
    }
    const bool cut = at < input.size();
    const std::span<const std::uint8_t> head(window);
    const std::size_t top = head.size();
    for (std::size_t p = 0; p + 7 <= top; ++p) {
        if (!StartsWithNoCase(head, p, "charset")) continue;
        std::size_t q = p + 7;
        while (q < top && (head[q] == ' ' || head[q] == '\t')) ++q;
        if (q >= top || head[q] != '=') continue;
        ++q;
        while (q < top && (head[q] == ' ' || head[q] == '\t')) ++q;
        if (q < top && (head[q] == '"' || head[q] == '\'')) ++q;
        std::size_t end = q;
        while (end < top && IsNameByte(head[end])) ++end;
        // A name that the window's end cuts short is no declaration of the page's first 2,048 bytes.
        if (end == q || (end == top && cut)) continue;
        return Declared({reinterpret_cast<const char*>(head.data()) + q, end - q}, input);
    }
    // No charset declared: a page that is UTF-8 throughout and writes some letter in more than one
    // byte is UTF-8; Windows-1250 text is almost never valid UTF-8 once it holds a letter with a
    // diacritic.
    return {IsUtf8WithMultibyte(input) ? Charset::Utf8 : Charset::Windows1250, {}};
}

Charset ReadableCharset(std::span<const std::uint8_t> input)
{
    const PageCharset page = DetectPageCharset(input);
    if (!page.Readable()) throw CharsetError(page.unreadable);
    return page.charset;
}

}  // namespace citation
