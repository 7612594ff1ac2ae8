// The JSON lines through nlohmann-json (Debian's nlohmann-json3-dev), which escapes and checks
// the UTF-8 of every string.
#include "citation/command_line/citation_list.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "console/screen_text.hpp"
#include "plinto/text/code_pages.hpp"

namespace citation::command_line {

std::string TsvField(std::string_view text)
{
    std::string field;
    field.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': field += "\\\\"; break;
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        default: field += c;
        }
    }
    return field;
}

std::string Utf8Text(std::string_view text, Charset charset)
{
    if (charset == Charset::Utf8) return std::string(text);
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        const char32_t cp = charset == Charset::Iso88592 ? plinto::Iso88592CodePoint(byte) : plinto::Windows1250CodePoint(byte);
        console::AppendUtf8(utf8, cp != 0 || byte == 0 ? cp : U'\uFFFD');
    }
    return utf8;
}

CitationList::CitationList(std::string_view file, std::span<const std::uint8_t> page, Charset charset, ListFormat format)
    : file_(file), page_(page), charset_(charset), format_(format)
{
}

void CitationList::Anchor(const AnchorRecord& a)
{
    ++count_;
    const std::string text = Utf8Text({reinterpret_cast<const char*>(page_.data()) + a.offset, a.length}, charset_);
    const std::string book = Utf8Text(a.book, charset_);
    if (format_ == ListFormat::Json) {
        nlohmann::ordered_json line = {
            {"file", file_}, {"offset", a.offset}, {"length", a.length}, {"text", text}, {"book", book}};
        line["chapter"] = a.chapter > 0 ? nlohmann::ordered_json(a.chapter) : nullptr;
        line["verse"] = a.verse > 0 ? nlohmann::ordered_json(a.verse) : nullptr;
        line["href"] = std::string(a.href);
        line["osis"] = std::string(a.osis);
        // A file name need not be UTF-8: what is none is replaced rather than refused.
        lines_ += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        lines_ += '\n';
        return;
    }
    lines_ += TsvField(file_);
    lines_ += '\t';
    lines_ += std::to_string(a.offset);
    lines_ += '\t';
    lines_ += std::to_string(a.length);
    lines_ += '\t';
    lines_ += TsvField(text);
    lines_ += '\t';
    lines_ += TsvField(book);
    lines_ += '\t';
    if (a.chapter > 0) lines_ += std::to_string(a.chapter);
    lines_ += '\t';
    if (a.verse > 0) lines_ += std::to_string(a.verse);
    lines_ += '\t';
    lines_ += TsvField(a.href);
    lines_ += '\t';
    lines_ += TsvField(a.osis);
    lines_ += '\n';
}

}  // namespace citation::command_line
