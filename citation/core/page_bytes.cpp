// The permutation between ISO-8859-2 and Windows-1250 applied to a page and undone on its output.
#include "citation/core/page_bytes.hpp"

#include <algorithm>
#include <cstring>

#include "plinto/text/code_pages.hpp"

namespace citation {

void MapBytes(const std::uint8_t* from, std::size_t count, std::uint8_t* to, const std::array<std::uint8_t, 256>& table)
{
    // Runs of ASCII, most of a page, are their own bytes: eight at a time.
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, from + i, 8);
        if ((eight & 0x8080808080808080ull) == 0) {
            std::memcpy(to + i, &eight, 8);
            continue;
        }
        for (std::size_t k = i; k < i + 8; ++k) to[k] = table[from[k]];
    }
    for (; i < count; ++i) to[i] = table[from[i]];
}

void ReadIso88592AsWindows1250(const std::uint8_t* from, std::size_t count, std::uint8_t* to)
{
    MapBytes(from, count, to, plinto::Iso88592ToWindows1250());
}

Iso88592Output::Iso88592Output(LinkOutput& out)
    : out_(out),
      back_(out.g, out.listener),
      mapped_{back_, out.diagnostics, out.base, {}, out.listener ? &back_ : nullptr, out.address}
{
}

void Iso88592Output::Back::Write(const std::uint8_t* bytes, std::size_t count)
{
    constexpr std::size_t kRoom = 64 << 10;
    if (room_.empty()) room_.resize(kRoom);
    while (count > 0) {
        const std::size_t piece = std::min(count, kRoom);
        MapBytes(bytes, piece, room_.data(), plinto::Windows1250ToIso88592());
        sink_.Write(room_.data(), piece);
        bytes += piece;
        count -= piece;
    }
}

void Iso88592Output::Back::Anchor(const AnchorRecord& anchor)
{
    book_.resize(anchor.book.size());
    MapBytes(reinterpret_cast<const std::uint8_t*>(anchor.book.data()), anchor.book.size(),
             reinterpret_cast<std::uint8_t*>(book_.data()), plinto::Windows1250ToIso88592());
    AnchorRecord back = anchor;
    back.book = book_;
    listener_->Anchor(back);
}

}  // namespace citation
