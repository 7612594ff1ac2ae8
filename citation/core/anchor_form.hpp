// The form of the anchors the conversion inserts: '<A HREF="', the address, '">', the visible
// text, '</A>'. The link writer writes it, the page-encoding window and the tests read it back.
#pragma once

#include <string_view>

namespace citation {

inline constexpr std::string_view kAnchorOpening = "<A HREF=\"";
inline constexpr std::string_view kAnchorMiddle = "\">";
inline constexpr std::string_view kAnchorClosing = "</A>";

}  // namespace citation
