// The citations of one page as --list prints them, one a line: the file, where the anchor's text
// stands (byte offset and length in the page), the text and the book as UTF-8, the chapter and
// verse of the address, the address, the book's OSIS code, and the line and column of the text.
// Tab-separated, or one JSON object a line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "citation/command_line/options.hpp"
#include "citation/command_line/spilled_text.hpp"
#include "citation/command_line/text_places.hpp"
#include "citation/core/link_writer.hpp"
#include "citation/core/odkaz.hpp"

namespace citation::command_line {

// A page's text as UTF-8: Windows-1250 and ISO-8859-2 through their code pages, UTF-8 as it is;
// a byte Windows-1250 leaves undefined becomes U+FFFD.
std::string Utf8Text(std::string_view text, Charset charset);

// The lines of one page's list, an anchor at a time as the conversion writes them (ListAnchors).
class CitationList {
public:
    CitationList(std::string_view file, std::span<const std::uint8_t> page, Charset charset, ListFormat format);
    void Add(const AnchorRecord& anchor);
    // The lines, once the conversion is done.
    SpilledText TakeLines();
    std::size_t count() const { return count_; }

private:
    // The lines gathered go on at this size.
    static constexpr std::size_t kLinesAtOnce = 64 << 10;
    void Settle();

    std::string file_;
    std::string quotedFile_;  // the tab-separated lines' first field
    std::string fileBase64_;  // the JSON lines' exact name, when it is no UTF-8
    std::span<const std::uint8_t> page_;
    Charset charset_;
    TextPlaces places_;
    ListFormat format_;
    std::string lines_;  // the latest, until they go to spilled_
    SpilledText spilled_;
    std::size_t count_ = 0;
};

// Text for one tab-separated field: backslash, tab, line feed and carriage return written as
// \\, \t, \n and \r, so that a field holds no tab and a line no line break. A file name is
// written as QuotedName writes it instead.
std::string TsvField(std::string_view text);

// The bytes in base64 (RFC 4648, with padding): a JSON line's exact form of a name that is no UTF-8.
std::string Base64(std::string_view bytes);

}  // namespace citation::command_line
