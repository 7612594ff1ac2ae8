// What stands next to an item in the buffer, for the rules that look past the item they parse:
// whitespace as the scanner counts it, and the case of a letter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "citation/core/odkaz.hpp"

namespace citation {

using Bytes = std::span<const std::uint8_t>;

// The 0-based offset of the first byte at or after from that begins no whitespace (HTML
// whitespace, the non-breaking space in the page's encoding or as an entity); the buffer's size
// when only whitespace follows.
std::size_t SkipWhitespaceForward(Bytes b, std::size_t from, PageEncoding encoding);

// Whether the numeral of a numbered book ("2", "1.", "II.") may end before whitespace that ends
// right before at: a look at a few bytes before the lookups that decide.
bool NumeralMayPrecede(Bytes b, std::size_t at);

// Whether a lower-case letter begins at at: a to z, or one of the Czech letters with diacritics
// in the page's encoding.
bool LowerCaseLetterAt(Bytes b, std::size_t at, PageEncoding encoding);
// Whether a letter of either case begins at at, also a letter with diacritics the code tables
// do not name ("ä", "ö").
bool LetterAt(Bytes b, std::size_t at, PageEncoding encoding);

}  // namespace citation
