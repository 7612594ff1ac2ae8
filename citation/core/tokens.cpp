/*
 * Scans an item byte by byte and stops at the first separator SeparatorAt accepts.
 */
#include "citation/core/tokens.hpp"

namespace citation {

bool HasSeparator(std::string_view item, PageEncoding encoding)
{
    // Moves past each refused colon, so in "a:1:2" the second is tested against "1", not "a:1".
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (!kMaySeparate[static_cast<std::uint8_t>(item[i])]) continue;
        std::size_t length;
        if (SeparatorAt(item, i, encoding, pieceStart, length) != Separator::None) return true;
        if (item[i] == ':') pieceStart = i + 1;
    }
    return false;
}

}  // namespace citation
