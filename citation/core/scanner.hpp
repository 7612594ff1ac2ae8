// The item scanner: cuts the input buffer into items, the stretches between delimiters. Markup
// (tags, comments, and the content of elements that must never be linked into) is one delimiter
// as a whole, so no item ever lies inside it.
#pragma once

#include <span>

#include "citation/core/odkaz.hpp"

namespace citation {

// Advances uk1 and uk2 to the next item; false, changing nothing, when there is none.
bool DalsiPolozku(Odkaz& s);
// The current item's bytes, at most its first 255.
String255 ZjistiPolozku(const Odkaz& s);

// For the parser when no book is in force: moves the next item's start forward, block by block,
// over the items that cannot put a book in force (only a book abbreviation, or one written
// against its chapter, "1J5,1", can). It stops at a book abbreviation; before a book written
// against its chapter it stops at the last item before that (the parser's work on it leaves what
// the skipped items would have left); it goes past the end when no such item follows.
void SkipItemsBeforeBook(Odkaz& s);

// A page is UTF-8 when it begins with the byte-order mark or declares charset=utf-8 near its top.
PageEncoding DetectPageEncoding(std::span<const std::uint8_t> input);

}  // namespace citation
