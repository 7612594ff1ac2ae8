// The anchor the conversion writes, for the tests' expected outputs.
#pragma once

#include <string>

#include "citation/core/anchor_form.hpp"

namespace citation::testing {

inline std::string A(const std::string& address, const std::string& text)
{
    std::string anchor(kAnchorOpening);
    anchor += address;
    anchor += kAnchorMiddle;
    anchor += text;
    anchor += kAnchorClosing;
    return anchor;
}

}  // namespace citation::testing
