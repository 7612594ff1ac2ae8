// Reading back the anchors' form: the opening tag and the table's addresses.
#include "citation/core/anchor_form.hpp"

#include "citation/core/address_template.hpp"

namespace citation {

namespace {

// Whether place, what follows the page's name in an address, is nothing, or "#" and the chapter,
// or that and ":" and the verse.
bool IsPlace(std::string_view place)
{
    auto digits = [&place] {
        std::size_t n = 0;
        while (n < place.size() && place[n] >= '0' && place[n] <= '9') ++n;
        place.remove_prefix(n);
        return n > 0;
    };
    if (place.empty()) return true;
    if (place[0] != '#') return false;
    place.remove_prefix(1);
    if (!digits()) return false;
    if (place.empty()) return true;
    if (place[0] != ':') return false;
    place.remove_prefix(1);
    return digits() && place.empty();
}

}  // namespace

AnchorOpeningTag AnchorOpeningAt(std::string_view text)
{
    if (!text.starts_with(kAnchorOpening)) return {};
    // The address ends at the first quote or angle bracket, which must be the tag's '">'.
    const std::size_t middle = text.find_first_of("\"<>", kAnchorOpening.size());
    if (middle == std::string_view::npos || !text.substr(middle).starts_with(kAnchorMiddle)) return {};
    return {middle + kAnchorMiddle.size(), text.substr(kAnchorOpening.size(), middle - kAnchorOpening.size())};
}

bool IsBookPageAddress(std::string_view address)
{
    const std::size_t page = address.rfind(kBookPageSuffix);
    return page != std::string_view::npos && IsPlace(address.substr(page + kBookPageSuffix.size()));
}

bool IsWrittenAddress(std::string_view address, const AddressTemplate* templated)
{
    return IsBookPageAddress(address) || (templated && templated->Matches(address));
}

}  // namespace citation
