// The form of the anchors the conversion inserts: '<A HREF="', the address, '">', the visible
// text, '</A>'; the address names a book's page, ending in ".HTM" before any "#chapter:verse".
// The link writer writes it; the page-encoding window and the tests read it back.
#pragma once

#include <string_view>

namespace citation {

inline constexpr std::string_view kAnchorOpening = "<A HREF=\"";
inline constexpr std::string_view kAnchorMiddle = "\">";
inline constexpr std::string_view kAnchorClosing = "</A>";
inline constexpr std::string_view kBookPageSuffix = ".HTM";

}  // namespace citation
