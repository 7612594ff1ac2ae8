// The table of the 75 book abbreviations and the token tests the parser applies to an item.
#pragma once

#include <string_view>

#include "citation/odkaz.hpp"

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

// The item in plain letters: the 32 letters with diacritics of the code tables, written in the
// page's encoding, become their base letters; every other byte stays.
String255 PlainForm(std::string_view item, PageEncoding encoding);

// The same answers as JeToZkratka and JeToCislo, without building strings: one table lookup.
bool IsBookAbbreviation(std::string_view item, PageEncoding encoding);
bool IsNumber(std::string_view item);

}  // namespace citation
