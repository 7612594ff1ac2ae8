// The citation parser: the work the item loop does on each item. It recognises book, chapter
// and verses ("Gn 1,2-5.7", "Mt 5", "Sk 1, 8", "Žd 10:32-34", "Ř 3,23n") and has the link writer
// put an anchor around each number it links.
#pragma once

#include <string_view>

#include "citation/core/link_writer.hpp"
#include "citation/core/odkaz.hpp"

namespace citation {

// Which implementation of the token tests the parser uses: the table lookups on views, or the
// reference, the String255 functions of the book table and Val as the rules write them, which
// parses every item. Both give the same output; the tests compare them.
enum class TokenTests : std::uint8_t { Fast, Reference };

// Parses the current item (uk1 to uk2) after DalsiPolozku returned true.
void ParseItem(Odkaz& s, LinkOutput& out, TokenTests tests);

}  // namespace citation
