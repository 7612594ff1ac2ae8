// The JSON lines through nlohmann-json (Debian's nlohmann-json3-dev), which escapes and checks
// the UTF-8 of every string.
#include "citation/command_line/citation_list.hpp"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "citation/command_line/quoted_name.hpp"
#include "citation/core/page_encoding.hpp"
#include "citation/core/utf8.hpp"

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

std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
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
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace

Utf8Text::Utf8Text(PageEncoding encoding)
{
    if (encoding == PageEncoding::Windows1250) {
        const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1250");
        if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv knows no Windows-1250");
        converter_ = converter;
    }
}

Utf8Text::~Utf8Text()
{
    if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

std::string Utf8Text::operator()(std::string_view text) const
{
    if (converter_ == nullptr) return std::string(text);
    const iconv_t converter = static_cast<iconv_t>(converter_);
    std::string utf8(text.size() * 3, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ && errno != EINVAL) break;
        // One of the five bytes Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98).
        std::memcpy(out, "\xEF\xBF\xBD", 3);
        out += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

CitationList::CitationList(std::string_view file, std::span<const std::uint8_t> page, ListFormat format)
    : file_(file),
      quotedFile_(QuotedName(file)),
      fileBase64_(IsUtf8(file) ? std::string() : Base64(file)),
      page_(page),
      encoding_(DetectPageEncoding(page)),
      utf8_(encoding_),
      places_(page, encoding_),
      format_(format)
{
}

void CitationList::Anchor(const AnchorRecord& a)
{
    ++count_;
    const std::string text = utf8_({reinterpret_cast<const char*>(page_.data()) + a.offset, a.length});
    const std::string book = utf8_(a.book);
    const TextPlace place = places_.At(a.offset);
    if (format_ == ListFormat::Json) {
        nlohmann::ordered_json line = {
            {"file", file_}, {"offset", a.offset}, {"length", a.length}, {"text", text}, {"book", book}};
        line["chapter"] = a.chapter > 0 ? nlohmann::ordered_json(a.chapter) : nullptr;
        line["verse"] = a.verse > 0 ? nlohmann::ordered_json(a.verse) : nullptr;
        line["href"] = std::string(a.href);
        line["osis"] = std::string(a.osis);
        line["line"] = place.line;
        line["column"] = place.column;
        // A file name need not be UTF-8: in "file" each byte that is none becomes U+FFFD, and
        // "file_base64" gives the exact bytes.
        if (!fileBase64_.empty()) line["file_base64"] = fileBase64_;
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
    if (lines_.size() < kLinesAtOnce) return;
    spilled_.Append(lines_);
    lines_.clear();
}

SpilledText CitationList::TakeLines()
{
    spilled_.Append(lines_);
    lines_.clear();
    return std::move(spilled_);
}

}  // namespace citation::command_line
