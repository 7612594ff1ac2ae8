// What stands next to an item in the buffer, for the rules that look past the item they parse:
// whitespace as the scanner counts it, and the case of a letter.
//
// The rule that makes a converted page convert to itself: every look past an item reads the
// text as the first run read it, so the tags of the anchors the conversion inserts
// ('<A HREF="...GN.HTM#1:2">', '</A>', or the template's addresses where the conversion has one)
// stand in no look's way; their text is the input's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "citation/core/odkaz.hpp"

namespace citation {

class AddressTemplate;

using Bytes = std::span<const std::uint8_t>;

// The 0-based offset past the inserted anchors' tags that stand at at, at when none does.
std::size_t PastInsertedAnchorTags(Bytes b, std::size_t at, const AddressTemplate* templated);

// The 0-based offset of the first byte at or after from that begins no whitespace (HTML
// whitespace, the non-breaking space in the page's encoding or as an entity) and no inserted
// anchor's tag; the buffer's size when only those follow.
std::size_t SkipWhitespaceForward(Bytes b, std::size_t from, PageEncoding encoding, const AddressTemplate* templated);

// Whether the numeral of a numbered book ("2", "1.", "II.") may end before whitespace that ends
// right before at: a look at a few bytes before the lookups that decide.
bool NumeralMayPrecede(Bytes b, std::size_t at, const AddressTemplate* templated);

// Whether a lower-case letter begins at at: a to z, or one of the Czech letters with diacritics
// in the page's encoding.
bool LowerCaseLetterAt(Bytes b, std::size_t at, PageEncoding encoding);
// Whether a letter of either case begins at at, also a letter with diacritics the code tables
// do not name ("ä", "ö").
bool LetterAt(Bytes b, std::size_t at, PageEncoding encoding);

}  // namespace citation
