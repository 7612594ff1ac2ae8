// The line and column where a byte of a page stands, as --list gives them: both 1-based, lines
// ending at each line feed, the column counted in the characters of the page's encoding (a
// UTF-8 page's code points, a byte that is no part of one counting as one; a Windows-1250 page's
// bytes). A tab or a carriage return is one character; a UTF-8 page's byte-order mark is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "citation/core/odkaz.hpp"

namespace citation::command_line {

struct TextPlace {
    std::size_t line;
    std::size_t column;
};

class TextPlaces {
public:
    TextPlaces(std::span<const std::uint8_t> page, PageEncoding encoding);
    // Offsets asked in increasing order cost one pass over the page together; an earlier one
    // counts again from the top.
    TextPlace At(std::size_t offset);

private:
    void Restart();

    std::span<const std::uint8_t> page_;
    bool utf8_;
    std::size_t offset_ = 0;  // where the counting stands
    TextPlace place_{1, 1};  // of the byte at offset_
};

}  // namespace citation::command_line
