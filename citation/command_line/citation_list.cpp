// The JSON lines through nlohmann-json (Debian's nlohmann-json3-dev), which escapes and checks
// the UTF-8 of every string.
#include "citation/command_line/citation_list.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "citation/command_line/quoted_name.hpp"
#include "citation/core/page_encoding.hpp"
#include "citation/core/utf8.hpp"
#include "console/screen_text.hpp"
#include "plinto/text/code_pages.hpp"

namespace citation::command_line {

std::string TsvField(std::string_view text)
{
    std::string field;
    field.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        // The backslash is escaped too, so that a written \t can only mean a tab: a backslash
        // followed by the letter t in the text comes out as two backslashes and a t.
        case '\\': field += "\\\\"; break;
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        default: field += c;
        }
    }
    return field;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Each started group of three bytes gives four digits: 4 bytes make (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The casts to an unsigned byte keep a byte from 0x80 up from spreading its sign over the
        // whole group. Bytes past the end stay zero bits, and padding takes the place of digits
        // that hold nothing else: the single byte "M" (0x4D) gives the digits 19 and 16, so
        // "TQ==".
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<std::uint8_t>(bytes[i + 2]);
        text += kDigits[group >> 18];
        text += kDigits[(group >> 12) & 63];
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

namespace {

bool IsUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(bytes + i, text.size() - i);
        // A length of 0 has to end the loop here, as i would no longer advance. An empty text
        // passes.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string Utf8Text(std::string_view text, Charset charset)
{
    if (charset == Charset::Utf8) return std::string(text);
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        const char32_t cp = charset == Charset::Iso88592 ? plinto::Iso88592CodePoint(byte) : plinto::Windows1250CodePoint(byte);
        // A code point of 0 stands for an undefined byte, except for byte 0 itself, which really
        // is U+0000 and is kept.
        console::AppendUtf8(utf8, cp != 0 || byte == 0 ? cp : U'\uFFFD');
    }
    return utf8;
}

// The page is held as a span, not copied, so its bytes must outlive the list. fileBase64_ stays
// empty for a name in UTF-8, and Add takes that as the sign to leave out "file_base64".
CitationList::CitationList(std::string_view file, std::span<const std::uint8_t> page, Charset charset, ListFormat format)
    : file_(file),
      quotedFile_(QuotedName(file)),
      fileBase64_(IsUtf8(file) ? std::string() : Base64(file)),
      page_(page),
      charset_(charset),
      places_(page, EncodingOf(charset)),
      format_(format)
{
}

void CitationList::Add(const AnchorRecord& a)
{
    ++count_;
    // The offset and length count bytes of the page in its own charset, so the slice is cut first
    // and converted after; the converted text may be longer than the length printed.
    const std::string text = Utf8Text({reinterpret_cast<const char*>(page_.data()) + a.offset, a.length}, charset_);
    const std::string book = Utf8Text(a.book, charset_);
    const TextPlace place = places_.At(a.offset);
    if (format_ == ListFormat::Json) {
        // The ordered variant keeps the keys in the order they are added; the plain json type
        // would sort them.
        nlohmann::ordered_json line = {
            {"file", file_}, {"offset", a.offset}, {"length", a.length}, {"text", text}, {"book", book}};
        // A chapter or verse of 0 or less means there is none: null here, an empty field in the
        // tab-separated form.
        line["chapter"] = a.chapter > 0 ? nlohmann::ordered_json(a.chapter) : nullptr;
        line["verse"] = a.verse > 0 ? nlohmann::ordered_json(a.verse) : nullptr;
        line["href"] = std::string(a.href);
        line["osis"] = std::string(a.osis);
        line["line"] = place.line;
        line["column"] = place.column;
        // A file name need not be UTF-8: in "file" each byte that is none becomes U+FFFD, and
        // "file_base64" gives the exact bytes.
        if (!fileBase64_.empty()) line["file_base64"] = fileBase64_;
        // An indent of -1 keeps the object on one line, and false writes letters beyond ASCII as
        // they are. With the replace handler a bad byte, which a UTF-8 page's text may also hold,
        // does not make dump throw.
        lines_ += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        lines_ += '\n';
        Settle();
        return;
    }
    lines_ += quotedFile_;
    lines_ += '\t';
    lines_ += std::to_string(a.offset);
    lines_ += '\t';
    lines_ += std::to_string(a.length);
    lines_ += '\t';
    lines_ += TsvField(text);
    lines_ += '\t';
    lines_ += TsvField(book);
    lines_ += '\t';
    // Only the number is left out, not its tab, so the later columns keep their places.
    if (a.chapter > 0) lines_ += std::to_string(a.chapter);
    lines_ += '\t';
    if (a.verse > 0) lines_ += std::to_string(a.verse);
    lines_ += '\t';
    lines_ += TsvField(a.href);
    lines_ += '\t';
    lines_ += TsvField(a.osis);
    lines_ += '\t';
    lines_ += std::to_string(place.line);
    lines_ += '\t';
    lines_ += std::to_string(place.column);
    lines_ += '\n';
    Settle();
}

void CitationList::Settle()
{
    // Called after a finished line, so whole lines are handed on and lines_ outgrows the limit by
    // less than one line.
    if (lines_.size() < kLinesAtOnce) return;
    spilled_.Append(lines_);
    lines_.clear();
}

SpilledText CitationList::TakeLines()
{
    // The last lines are still below the limit and must follow the earlier ones. spilled_ is moved
    // out, so this is called once, after the last Add; count() stays valid.
    spilled_.Append(lines_);
    lines_.clear();
    return std::move(spilled_);
}

}  // namespace citation::command_line
