// Which encoding a page is written in, Windows-1250 or UTF-8.
#pragma once

#include <cstdint>
#include <span>

#include "citation/core/odkaz.hpp"

namespace citation {

// A page is UTF-8 when it begins with the byte-order mark or declares charset=utf-8 near its top;
// a page that declares another charset is Windows-1250; a page that declares none is UTF-8 when it
// is valid UTF-8 throughout and holds at least one character of more than one byte.
PageEncoding DetectPageEncoding(std::span<const std::uint8_t> input);

}  // namespace citation
