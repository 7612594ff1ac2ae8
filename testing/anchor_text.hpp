// The anchor the conversion writes, for the tests' expected outputs.
#pragma once

#include <string>

namespace citation::testing {

inline std::string A(const std::string& address, const std::string& text)
{
    return "<A HREF=\"" + address + "\">" + text + "</A>";
}

}  // namespace citation::testing
