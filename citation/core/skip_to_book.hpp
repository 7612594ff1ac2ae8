// The fast path's skip over the items that cannot put a book in force.
#pragma once

#include <cstddef>

#include "citation/core/odkaz.hpp"

namespace citation {

// Where a skip ended.
struct SkipStop {
    enum class Kind : std::uint8_t {
        Book,  // at the item of a book, at; the next item is that one
        BeforeGluedBook,  // before a book written against its chapter at `at`
        Limit,  // no book before the limit (or the end, or the watch stopped the conversion)
    };
    Kind kind;
    std::size_t at;  // 0-based
};

// For the parser when no book is in force: moves the next item's start forward, block by block,
// over the items that cannot put a book in force (only a book abbreviation, one with its period,
// one written against its chapter, "1J5,1", or a numbered title's number can), looking for books
// that begin before limit (a 0-based position) only. It stops at a book abbreviation; before the
// others it stops at the last item before them (the parser's work on it leaves what the skipped
// items would have left); when none does, the next item's start moves past the end.
SkipStop SkipToBook(Odkaz& s, std::size_t limit);

}  // namespace citation
