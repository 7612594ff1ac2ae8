/*
 * Turns byte offsets into line and column by counting on from the last offset asked, kept in
 * offset_ and place_ together. An offset behind that point makes At restart from the top of the
 * page.
 */
#include "citation/command_line/text_places.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "citation/core/utf8.hpp"

namespace citation::command_line {

TextPlaces::TextPlaces(std::span<const std::uint8_t> page, PageEncoding encoding)
    : page_(page), utf8_(encoding == PageEncoding::Utf8)
{
    Restart();
}

void TextPlaces::Restart()
{
    const bool mark = utf8_ && page_.size() >= 3 && page_[0] == 0xEF && page_[1] == 0xBB && page_[2] == 0xBF;
    offset_ = mark ? 3 : 0;
    place_ = {1, 1};
}

TextPlace TextPlaces::At(std::size_t offset)
{
    offset = std::min(offset, page_.size());
    if (offset < offset_) Restart();
    if (offset <= offset_) return place_;
    const std::uint8_t* from = page_.data() + offset_;
    const std::uint8_t* const to = page_.data() + offset;
    // Only the text after the last line feed matters for the column, so earlier lines are merely
    // counted.
    if (const void* last = ::memrchr(from, '\n', static_cast<std::size_t>(to - from))) {
        place_.line += static_cast<std::size_t>(std::count(from, to, '\n'));
        place_.column = 1;
        from = static_cast<const std::uint8_t*>(last) + 1;
    }
    if (!utf8_) {
        place_.column += static_cast<std::size_t>(to - from);
    } else {
        while (from < to) {
            // Runs of ASCII eight bytes at a time.
            std::uint64_t eight;
            // No high bit set in eight bytes means eight one-byte characters.
            if (to - from >= 8 && (std::memcpy(&eight, from, 8), (eight & 0x8080808080808080ull) == 0)) {
                from += 8;
                place_.column += 8;
                continue;
            }
            const std::size_t length = Utf8SequenceLength(from, static_cast<std::size_t>(to - from));
            from += length == 0 ? 1 : length;
            ++place_.column;
        }
    }
    offset_ = offset;
    return place_;
}

}  // namespace citation::command_line
