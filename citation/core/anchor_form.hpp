// The form of the anchors the conversion inserts: '<A HREF="', the address, '">', the visible
// text, '</A>'; the address names a book's page, ending in ".HTM" before any "#chapter:verse".
// The link writer writes it; the page-encoding window, the looks past an item and the tests read
// it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace citation {

inline constexpr std::string_view kAnchorOpening = "<A HREF=\"";
inline constexpr std::string_view kAnchorMiddle = "\">";
inline constexpr std::string_view kAnchorClosing = "</A>";
inline constexpr std::string_view kBookPageSuffix = ".HTM";

// The length of a tag in the anchors' form that begins at `at`, '<A HREF="...GN.HTM#1:2">' (an
// address without quotes or angle brackets, naming a book's page and maybe "#chapter" or
// "#chapter:verse") or '</A>'; 0 for anything else.
inline std::size_t InsertedAnchorTagLength(std::span<const std::uint8_t> b, std::size_t at)
{
    const std::string_view rest(reinterpret_cast<const char*>(b.data()) + at, b.size() - at);
    if (rest.starts_with(kAnchorClosing)) return kAnchorClosing.size();
    if (!rest.starts_with(kAnchorOpening)) return 0;
    const std::size_t end = rest.find_first_of("\"<>", kAnchorOpening.size());
    if (end == std::string_view::npos || !rest.substr(end).starts_with(kAnchorMiddle)) return 0;
    const std::string_view address = rest.substr(kAnchorOpening.size(), end - kAnchorOpening.size());
    const std::size_t page = address.rfind(kBookPageSuffix);
    if (page == std::string_view::npos) return 0;
    // The place after the page: nothing, or "#", digits, and maybe ":" and digits.
    std::string_view place = address.substr(page + kBookPageSuffix.size());
    auto digits = [&place] {
        std::size_t n = 0;
        while (n < place.size() && place[n] >= '0' && place[n] <= '9') ++n;
        place.remove_prefix(n);
        return n > 0;
    };
    const bool placeHolds = place.empty() ||
        (place[0] == '#' && (place.remove_prefix(1), digits()) &&
         (place.empty() || (place[0] == ':' && (place.remove_prefix(1), digits()) && place.empty())));
    return placeHolds ? end + kAnchorMiddle.size() : 0;
}

}  // namespace citation
