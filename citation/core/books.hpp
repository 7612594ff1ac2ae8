// The table of the 75 book abbreviations and the token tests the parser applies to an item.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "citation/core/bible_books.hpp"
#include "citation/core/odkaz.hpp"

namespace citation {

// Fills the three rows of the book table.
void NaplnZkratky(std::array<String255, 3>& zkratky);
// The book table as the unit's initialisation leaves it.
const std::array<String255, 3>& Zkratky();

bool JeToZkratka(String255 co);
bool Najdi(String255 co);
// A complete number from 0 to 65,535 in Val's syntax. Larger numbers are no numbers: a
// six-digit figure in running text is no chapter.
bool JeToCislo(String255 co);

// The item in its base letters: the 32 letters with diacritics of the code tables, written in the
// page's encoding, become their base letters; every other byte stays.
String255 BaseLetters(std::string_view item, PageEncoding encoding);
// The same base letters appended to a string.
void AppendBaseLetters(std::string& to, std::string_view item, PageEncoding encoding);

// The page the table names after one of its forms: the form's base letters in upper case
// (UpCaseString(BaseLetters(form))), written into out, which has room for the form's bytes; their
// count.
std::size_t TablePageNameInto(std::string_view form, PageEncoding encoding, char* out);
// The same for eight Windows-1250 bytes at once, whatever the form's length up to eight: the
// first of them are its page's name.
void TablePageName1250Of8(const char* eight, char* out);

// The same answers as JeToZkratka and JeToCislo, without building strings: one table lookup.
bool IsBookAbbreviation(std::string_view item, PageEncoding encoding);
// The book an abbreviation of the table names, as it stands in the page ("Ž", "Př"), with the same
// one lookup; nullopt for any other item.
std::optional<BookId> BookOfAbbreviation(std::string_view item, PageEncoding encoding);
// IsNumber past the look at the item's first byte.
bool IsNumberInRange(std::string_view item);
// Inline: most items it is asked about are words, which their first byte turns away.
inline bool IsNumber(std::string_view item)
{
    if (item.empty()) return false;
    const auto c = static_cast<std::uint8_t>(item[0]);
    if (!(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '$' && c != ' ') return false;
    return IsNumberInRange(item);
}

// A quick filter for the item scanner: the first two bytes of an item (the second 0 at the end of
// the buffer) that may begin a book abbreviation, or one written against its chapter. Every item
// that is one passes; most words and numbers do not.
class BookStartPairs {
public:
    bool Allows(std::uint8_t first, std::uint8_t second) const { return rows_[first][second]; }
    // The second bytes allowed after a first one.
    const std::bitset<256>& Seconds(std::uint8_t first) const { return rows_[first]; }
    void Allow(std::uint8_t first, std::uint8_t second) { rows_[first].set(second); }
    void Allow(std::uint8_t first, const std::bitset<256>& seconds) { rows_[first] |= seconds; }

private:
    std::array<std::bitset<256>, 256> rows_{};
};
const BookStartPairs& StartPairs(PageEncoding encoding);
// The same filter for other forms, given in plain letters.
BookStartPairs StartPairsOf(std::span<const std::string> plainForms, PageEncoding encoding);

// The item's plain form written into out: its length, or capacity + 1 when it does not fit.
std::size_t BaseLettersInto(std::string_view item, PageEncoding encoding, char* out, std::size_t capacity);

// The length of the part before the digits of an item shaped like a book written against its
// chapter and verse ("1J5,1", "Gn1:2", "Mt5,"): letters, then digits, "," or ":" and a digit or
// the item's end; else 0.
std::size_t GluedBookCandidateLength(std::string_view item);

}  // namespace citation
