#include "citation/core/neighbours.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "citation/core/anchor_form.hpp"
#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"

namespace citation {

namespace {

bool EqualsNoCase(Bytes b, std::size_t at, std::string_view lower)
{
    if (at > b.size() || b.size() - at < lower.size()) return false;
    for (std::size_t k = 0; k < lower.size(); ++k) {
        std::uint8_t c = b[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c | 0x20);
        if (c != static_cast<std::uint8_t>(lower[k])) return false;
    }
    return true;
}

constexpr std::string_view kNbspEntities[] = {"&nbsp;", "&#160;", "&#xa0;"};

constexpr bool IsHtmlWhitespace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The start of the inserted anchors' tags that end right before end, end when none does.
std::size_t BeforeInsertedAnchorTags(Bytes b, std::size_t end, const AddressTemplate* templated)
{
    while (end >= 2 && b[end - 1] == '>') {
        if (end >= kAnchorClosing.size() &&
            InsertedAnchorTagLength(b, end - kAnchorClosing.size(), templated) == kAnchorClosing.size()) {
            end -= kAnchorClosing.size();
            continue;
        }
        if (b[end - 2] != '"') break;
        // The opening's "<" is the last before its '">'.
        std::size_t at = end - 2;
        while (at > 0 && b[at - 1] != '<' && b[at - 1] != '>') --at;
        if (at == 0 || InsertedAnchorTagLength(b, at - 1, templated) != end - (at - 1)) break;
        end = at - 1;
    }
    return end;
}

// HTML whitespace and the bytes of the non-breaking space in either encoding.
constexpr bool IsSpaceByte(std::uint8_t c) { return IsHtmlWhitespace(c) || c == kNbsp1250Byte || c == kUtf8NbspLead; }

// The length of the whitespace that begins at at, or 0.
std::size_t WhitespaceAt(Bytes b, std::size_t at, PageEncoding encoding)
{
    const std::uint8_t c = b[at];
    if (IsHtmlWhitespace(c)) return 1;
    if (encoding == PageEncoding::Windows1250) {
        if (c == kNbsp1250Byte) return 1;
    } else if (c == kUtf8NbspLead && at + 1 < b.size() && b[at + 1] == 0xA0) {
        return 2;
    }
    if (c == kAmpersandByte)
        for (std::string_view e : kNbspEntities)
            if (EqualsNoCase(b, at, e)) return e.size();
    return 0;
}

std::uint8_t BaseLetterOf(Bytes b, std::size_t at, PageEncoding encoding)
{
    // A letter takes at most two bytes; the first base letter is the one asked for.
    const std::string_view two(reinterpret_cast<const char*>(b.data()) + at, std::min<std::size_t>(b.size() - at, 2));
    char plain[2];
    return BaseLettersInto(two, encoding, plain, sizeof plain) > 0 ? static_cast<std::uint8_t>(plain[0]) : 0;
}

}  // namespace

std::size_t PastInsertedAnchorTags(Bytes b, std::size_t at, const AddressTemplate* templated)
{
    for (std::size_t length; at < b.size() && b[at] == '<' && (length = InsertedAnchorTagLength(b, at, templated)) > 0;)
        at += length;
    return at;
}

std::size_t SkipWhitespaceForward(Bytes b, std::size_t from, PageEncoding encoding, const AddressTemplate* templated)
{
    std::size_t p = from;
    while ((p = PastInsertedAnchorTags(b, p, templated)) < b.size()) {
        const std::size_t length = WhitespaceAt(b, p, encoding);
        if (length == 0) break;
        p += length;
    }
    return std::min(p, b.size());
}

bool NumeralMayPrecede(Bytes b, std::size_t at, const AddressTemplate* templated)
{
    std::size_t p = std::min(at, b.size());
    bool whitespace = false;
    for (;;) {
        p = BeforeInsertedAnchorTags(b, p, templated);
        if (p > 0 && IsSpaceByte(b[p - 1])) {
            --p;
        } else if (p >= 6 && b[p - 1] == ';' && b[p - 6] == kAmpersandByte) {
            p -= 6;  // "&nbsp;", "&#160;", "&#xa0;"
        } else {
            break;
        }
        whitespace = true;
    }
    if (!whitespace || p == 0) return false;
    if (b[p - 1] == '.' && --p == 0) return false;
    p = BeforeInsertedAnchorTags(b, p, templated);
    if (p == 0) return false;
    const std::uint8_t c = b[p - 1];
    return (c >= '1' && c <= '5') || c == 'I' || c == 'V';
}

namespace {

bool LowerCaseLetterOf(Bytes b, std::size_t at, PageEncoding encoding)
{
    const std::uint8_t c = BaseLetterOf(b, at, encoding);
    return c >= 'a' && c <= 'z';
}

bool LetterOf(Bytes b, std::size_t at, PageEncoding encoding)
{
    const std::uint8_t c = BaseLetterOf(b, at, encoding);
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    if (encoding == PageEncoding::Windows1250) return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    // Two-byte letters of Latin-1 and Latin Extended-A: lead bytes C3 to C5.
    return c >= 0xC3 && c <= 0xC5 && at + 1 < b.size() && (b[at + 1] & 0xC0) == 0x80;
}

// The answers for a character of one byte, which are all of Windows-1250 and ASCII in UTF-8:
// looked up instead of converted.
struct OneByteAnswers {
    std::array<bool, 256> letter1250{}, lower1250{}, letterUtf8{}, lowerUtf8{};
};
// Built on first use: the base letters' tables belong to another unit's initialisation.
const OneByteAnswers& OneByte()
{
    static const OneByteAnswers answers = [] {
        OneByteAnswers a;
        for (int c = 0; c < 256; ++c) {
            const std::uint8_t byte[1] = {static_cast<std::uint8_t>(c)};
            a.letter1250[c] = LetterOf(byte, 0, PageEncoding::Windows1250);
            a.lower1250[c] = LowerCaseLetterOf(byte, 0, PageEncoding::Windows1250);
            if (c < 0x80) {
                a.letterUtf8[c] = LetterOf(byte, 0, PageEncoding::Utf8);
                a.lowerUtf8[c] = LowerCaseLetterOf(byte, 0, PageEncoding::Utf8);
            }
        }
        return a;
    }();
    return answers;
}

}  // namespace

bool LowerCaseLetterAt(Bytes b, std::size_t at, PageEncoding encoding)
{
    if (at >= b.size()) return false;
    if (encoding == PageEncoding::Windows1250) return OneByte().lower1250[b[at]];
    return b[at] < 0x80 ? OneByte().lowerUtf8[b[at]] : LowerCaseLetterOf(b, at, encoding);
}

bool LetterAt(Bytes b, std::size_t at, PageEncoding encoding)
{
    if (at >= b.size()) return false;
    if (encoding == PageEncoding::Windows1250) return OneByte().letter1250[b[at]];
    return b[at] < 0x80 ? OneByte().letterUtf8[b[at]] : LetterOf(b, at, encoding);
}

}  // namespace citation
