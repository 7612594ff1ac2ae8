// Page encoding: the byte-order mark, or a charset declaration in the page's first 2,048 bytes
// not counting the tags of the anchors the conversion writes; without either, whether the page
// is UTF-8 throughout.
#include "citation/core/page_encoding.hpp"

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

PageEncoding DetectPageEncoding(std::span<const std::uint8_t> input)
{
    if (input.size() >= 3 && input[0] == 0xEF && input[1] == 0xBB && input[2] == 0xBF) return PageEncoding::Utf8;
    // The first 2,048 bytes, not counting the tags of anchors in the link writer's form: over the
    // program's own output the declaration is then found exactly when it was in the input, and a
    // second run reads the page as the first did.
    std::vector<std::uint8_t> window;
    window.reserve(2048);
    for (std::size_t p = 0; p < input.size() && window.size() < 2048;) {
        if (input[p] == '<') {
            if (const std::size_t tag = AnchorTagLength(input, p)) {
                p += tag;
                continue;
            }
        }
        window.push_back(input[p++]);
    }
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
        if (StartsWithNoCase(head, q, "utf-8")) return PageEncoding::Utf8;
        // Any other charset declared: the page says it is no UTF-8.
        if (q < top && head[q] != '"' && head[q] != '\'' && head[q] != '>' && head[q] != ' ') return PageEncoding::Windows1250;
    }
    // No charset declared: a page that is UTF-8 throughout and writes some letter in more than one
    // byte is UTF-8; Windows-1250 text is almost never valid UTF-8 once it holds a letter with a
    // diacritic.
    return IsUtf8WithMultibyte(input) ? PageEncoding::Utf8 : PageEncoding::Windows1250;
}
}  // namespace citation
