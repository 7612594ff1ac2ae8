// The form of the anchors the conversion inserts: '<A HREF="', the address, '">', the visible
// text, '</A>'; the table's address names a book's page, ending in ".HTM" before any
// "#chapter:verse". The link writer writes it; the page-encoding window, the unlinker, the looks
// past an item and the tests read it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace citation {

class AddressTemplate;

inline constexpr std::string_view kAnchorOpening = "<A HREF=\"";
inline constexpr std::string_view kAnchorMiddle = "\">";
inline constexpr std::string_view kAnchorClosing = "</A>";
inline constexpr std::string_view kBookPageSuffix = ".HTM";

// An opening tag in the anchors' form at the start of some text: its length (0 when the text does
// not begin with one) and the address in it, which holds no quote, '<' or '>'.
struct AnchorOpeningTag {
    std::size_t length = 0;
    std::string_view address;
};
AnchorOpeningTag AnchorOpeningAt(std::string_view text);

// Whether an address names a book's page as the table's links do, after any base:
// "GN.HTM", "GN.HTM#1", "http://HOST/~mirtok/BIBLE/GN.HTM#1:2".
bool IsBookPageAddress(std::string_view address);

// Whether an address is one the conversion writes: the table's book page, or, with a template,
// one the template makes.
bool IsWrittenAddress(std::string_view address, const AddressTemplate* templated);

// The length of a tag in the anchors' form that begins at `at`, '<A HREF="...GN.HTM#1:2">' (an
// opening tag whose address is one the conversion writes, see IsWrittenAddress) or '</A>'; 0 for
// anything else.
inline std::size_t InsertedAnchorTagLength(std::span<const std::uint8_t> b, std::size_t at, const AddressTemplate* templated)
{
    const std::string_view rest(reinterpret_cast<const char*>(b.data()) + at, b.size() - at);
    if (rest.starts_with(kAnchorClosing)) return kAnchorClosing.size();
    if (!rest.starts_with(kAnchorOpening)) return 0;
    const AnchorOpeningTag tag = AnchorOpeningAt(rest);
    return tag.length > 0 && IsWrittenAddress(tag.address, templated) ? tag.length : 0;
}

}  // namespace citation
