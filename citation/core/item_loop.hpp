// The item loop, one for every way the conversion runs: the skip to the next book, the scanner
// and the parser, item after item. What a loop does where its skip reaches a book is its own
// (a chunk's worker notes the place, the item loop of a page in chunks takes up a worker's work):
// the loop asks a hook, written inline so that the plain loop costs nothing for it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "citation/core/link_writer.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/core/parser.hpp"
#include "citation/core/scanner.hpp"
#include "citation/core/skip_to_book.hpp"

namespace citation {

// What the loop does after its skip reached a book.
enum class AtBook : std::uint8_t {
    Parse,  // goes on with the book's item
    Moved,  // the hook moved the state on: the loop goes on at its next item, without a skip
    Stop,  // the loop ends
};

// The plain loop's hook: every book is parsed as it comes.
struct ParseEveryBook {
    AtBook operator()(Odkaz&, LinkOutput&, std::size_t) const { return AtBook::Parse; }
};

// Converts items from the next one on until the input, or the watch, ends, or until the next item
// begins at or past stopAt (a 0-based position). With the fast token tests the items before a
// book are skipped, looking for books that begin before stopAt, and atBook(s, out, at) is asked at
// each book the skip reaches (at, 0-based). The tail is not written.
template <class Hook = ParseEveryBook>
inline void ItemLoop(Odkaz& s, LinkOutput& out, TokenTests tests, std::size_t stopAt, Hook&& atBook = {})
{
    for (bool moved = false;;) {
        // With no book in force nothing is linked until an item names one: the fast path passes
        // over the items before it without parsing them. The reference path parses every item, so
        // comparing the two checks the skip.
        if (tests == TokenTests::Fast && s.ret.empty() && !moved) {
            const SkipStop stop = SkipToBook(s, stopAt);
            if (stop.kind == SkipStop::Kind::Book) {
                const AtBook next = atBook(s, out, stop.at);
                if (next == AtBook::Stop) break;
                if (next == AtBook::Moved) {
                    moved = true;
                    continue;
                }
            }
        }
        moved = false;
        if (!KeepConverting(s, s.nextItem - 1) || static_cast<std::size_t>(s.nextItem - 1) >= stopAt || !DalsiPolozku(s)) break;
        ParseItem(s, out, tests);
    }
}

}  // namespace citation
