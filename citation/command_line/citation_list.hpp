// The citations of one page as --list prints them, one a line: the file, where the anchor's text
// stands (byte offset and length in the page), the text and the book as UTF-8, the chapter and
// verse of the address, the address, the book's OSIS code. Tab-separated, or one JSON object a line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "citation/command_line/options.hpp"
#include "citation/core/link_writer.hpp"
#include "citation/core/odkaz.hpp"

namespace citation::command_line {

// A page's text as UTF-8: Windows-1250 and ISO-8859-2 through their code pages, UTF-8 as it is;
// a byte Windows-1250 leaves undefined becomes U+FFFD.
std::string Utf8Text(std::string_view text, Charset charset);

class CitationList : public AnchorListener {
public:
    CitationList(std::string_view file, std::span<const std::uint8_t> page, Charset charset, ListFormat format);
    void Anchor(const AnchorRecord& anchor) override;
    std::string& lines() { return lines_; }
    std::size_t count() const { return count_; }

private:
    std::string file_;
    std::span<const std::uint8_t> page_;
    Charset charset_;
    ListFormat format_;
    std::string lines_;
    std::size_t count_ = 0;
};

// Text for one tab-separated field: backslash, tab, line feed and carriage return written as
// \\, \t, \n and \r, so that a field holds no tab and a line no line break.
std::string TsvField(std::string_view text);

}  // namespace citation::command_line
