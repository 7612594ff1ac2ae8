// Books written over several items: a numbered book's number before its rest ("1 Kor", "2. Pt",
// "II. Sam"), and forms of several words ("Píseň písní"). The parser looks at the buffer around
// the current item; every answer depends on the bytes alone, so the fast skip may pass over the
// items before a book and the parser still decides as on the reference path.
#pragma once

#include <string_view>

#include "citation/core/book_lookup.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/core/scanner.hpp"

namespace citation {

using EntryLookup = const BookEntry* (*)(const Odkaz&, std::string_view);

// The number of a numbered book's numeral: "1" to "5" with or without a period, or "I." to "V."; else 0.
int NumeralValue(std::string_view item);

// For the current item, a numeral ended by whitespace: whether the next item after the
// whitespace is the rest of a book numbered so ("Kor" after "1.").
bool StartsNumberedBook(const Odkaz& s, std::string_view numeral, EntryLookup find);

// For a numbered book's rest that begins at stemStart: the numeral that stands before it across
// whitespace, as an item of its own that StartsNumberedBook accepts (its first position, and its
// number in number), or 0.
Pozice NumeralBefore(const Odkaz& s, Pozice stemStart, const BookEntry& stem, int& number);

// For the current item, a form's first word ended by whitespace: the first of its continuations
// that the next items spell, across whitespace, in plain letters; last is the last of them.
const FormContinuation* ContinuationAfter(const Odkaz& s, const BookEntry& lead, ItemSpan& last);

}  // namespace citation
