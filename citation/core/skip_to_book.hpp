// The fast path's skip over the items that cannot put a book in force.
#pragma once

#include "citation/core/odkaz.hpp"

namespace citation {

// For the parser when no book is in force: moves the next item's start forward, block by block,
// over the items that cannot put a book in force (only a book abbreviation, or one written
// against its chapter, "1J5,1", can). It stops at a book abbreviation; before a book written
// against its chapter it stops at the last item before that (the parser's work on it leaves what
// the skipped items would have left); it goes past the end when no such item follows.
void SkipItemsBeforeBook(Odkaz& s);

}  // namespace citation
