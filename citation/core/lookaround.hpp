// The looks past the current item: every rule that reads the text around the item it parses asks
// one of these, by name. They read the buffer, the scanner's positions and the book in force, and
// change nothing.
//
// The rule that makes a converted page convert to itself: every look past an item reads the
// text as the first run read it, so the tags of the anchors the conversion inserts
// ('<A HREF="...GN.HTM#1:2">', '</A>', or the template's addresses where the conversion has one)
// stand in no look's way; their text is the input's own. And every answer depends on the bytes
// alone, so the fast skip may pass over the items before a book and the rules still decide as on
// the reference path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "citation/core/book_lookup.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/core/scanner.hpp"

namespace citation {

class AddressTemplate;

using Bytes = std::span<const std::uint8_t>;

// --- Whitespace and the inserted anchors, at a byte of the buffer (0-based offsets).

// The offset past the inserted anchors' tags that stand at at, at when none does.
std::size_t PastInsertedAnchorTags(Bytes b, std::size_t at, const AddressTemplate* templated);
// The offset of the first byte at or after from that begins no whitespace (HTML whitespace, the
// non-breaking space in the page's encoding or as an entity) and no inserted anchor's tag; the
// buffer's size when only those follow.
std::size_t SkipWhitespaceForward(Bytes b, std::size_t from, PageEncoding encoding, const AddressTemplate* templated);
// Whether a lower-case letter begins at at: a to z, or one of the Czech letters with diacritics
// in the page's encoding.
bool LowerCaseLetterAt(Bytes b, std::size_t at, PageEncoding encoding);
// Whether a letter of either case begins at at, also a letter with diacritics the code tables
// do not name ("ä", "ö").
bool LetterAt(Bytes b, std::size_t at, PageEncoding encoding);
// Whether the numeral of a numbered book ("2", "1.", "II.") may end before whitespace that ends
// right before at: a look at a few bytes before the lookups that decide.
bool NumeralMayPrecede(Bytes b, std::size_t at, const AddressTemplate* templated);

// --- After the current item.

// A lower-case word follows the item after whitespace ("Za 5 let").
bool LowerCaseWordFollows(const Odkaz& s);
// The item ends at whitespace and text that cannot go on with a number follows: a letter or a
// punctuation mark, not a digit and not markup, or the end ("Kaz 3, 1-8, v úterý").
bool TextFollowsAfterWhitespace(const Odkaz& s);
// After whitespace a comma and a verse stand against each other ("Iz 40 ,1-5"), or a colon and a
// verse with whitespace between them or none ("Jan 12 : 1", "Jan 12 :1"): digits that no colon
// follows, so that they cannot begin a chapter of their own.
bool ChapterSeparatorAndVerseFollow(const Odkaz& s);
// An anchor the conversion inserted begins right after the item.
bool InsertedAnchorFollows(const Odkaz& s);
// After whitespace a verse alone, not a chapter and its verse: digits, a verse suffix or none,
// then the end, markup, punctuation or whitespace before anything but a lower-case word ("J 1,29
// a 36", not "Gn 1,2 a 5,6" nor "Mt 5,3 a 7 dalších").
bool VerseAloneFollows(const Odkaz& s);
// After whitespace a chapter and its verse: digits, then "," or ":" and a digit or whitespace, or
// "." and a digit ("Iz. 40,3", "Fil. 2, 5", "Jer. 31.31").
bool ChapterAndVerseFollow(const Odkaz& s);
// After a psalm (chapter), across whitespace or none, its other number in parentheses and then a
// comma and a verse: "Žl 19(18),2–3", "Žl 51 (50), 3-4".
bool OtherPsalmNumberAndVerseFollow(const Odkaz& s, int chapter);
// After whitespace a number and its period ("Na 1. 12."): with the item's own, a date.
bool DateFollows(const Odkaz& s);

// --- Books written over several items.

using EntryLookup = const BookEntry* (*)(const Odkaz&, std::string_view);

// The number of a numbered book's numeral: NumeralValue's, or a numeral word's ("Druhá"); else 0.
int NumeralOf(std::string_view item, PageEncoding encoding);
// The numbered forms of every family, for a look that must know a numbered book the conversion
// does not link ("Gn 1,1; 2 Kor 5,20" with the table alone: the 2 is no chapter of Genesis).
const BookEntry* EntryOfAnyFamily(const Odkaz& s, std::string_view item);

// For the current item, a numeral ended by whitespace: whether the next item after the
// whitespace is the rest of a book numbered so ("Kor" after "1.", also "Král." with its period).
// With orElse, also a book numbered so that it names.
bool StartsNumberedBook(const Odkaz& s, std::string_view numeral, EntryLookup find, EntryLookup orElse = nullptr);
// For the current item, a numeral ended by whitespace: the numbered title that the next items
// spell ("1. list Korintským"), the last of its words in last; nullptr when none.
const NumberedContinuation* NumberedTitleAfter(const Odkaz& s, std::string_view numeral, int& number, ItemSpan& last);

// For a numbered book's rest that begins at stemStart (or a numbered title's first word after
// its number): the numeral that stands before it across whitespace, as an item of its own that StartsNumberedBook accepts (its first position, and its
// number in number), or 0.
Pozice NumeralBefore(const Odkaz& s, Pozice stemStart, const BookEntry& stem, int& number);
// The same for any numeral, whatever book it numbers.
Pozice AnyNumeralBefore(const Odkaz& s, Pozice stemStart, int& number);
// For the current item, a form's first word ended by whitespace: the first of its continuations
// that the next items spell, across whitespace, in plain letters; last is the last of them.
const FormContinuation* ContinuationAfter(const Odkaz& s, const BookEntry& lead, ItemSpan& last);
// For the current item, the rest of a numbered title ("list" of "1. list Korintským") ended by
// whitespace: the first of its words after it for the number that the next items spell.
const NumberedContinuation* NumberedContinuationAfter(const Odkaz& s, const BookEntry& stem, int number, ItemSpan& last);

// --- Before the current item.

// Only an item after "(" may be a psalm's other number.
inline bool AfterParenthesis(const Odkaz& s) { return s.uk1 >= 2 && s.pole[static_cast<std::size_t>(s.uk1 - 2)] == '('; }
// The Psalms are numbered two ways, a psalm's Greek number one apart from its Hebrew one; a page
// may give the other in parentheses right after a psalm's anchor: "Ž 114 (113)", "Ž 51,3 (50,3)",
// "(113A)". Whether the current item, after "(", is that number of the psalm in force.
bool IsOtherPsalmNumber(const Odkaz& s, std::string_view item);

}  // namespace citation
