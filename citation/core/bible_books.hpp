// The books of the Bible: OSIS and USFM codes, Czech names, the site's pages, chapter and verse bounds,
// and which house-table abbreviation names which book.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace citation {

struct BibleBook {
    std::string_view osis;  // "Gen"
    std::string_view czechName;  // UTF-8, "1. Mojžíšova"
    std::string_view page;  // the site's page name, "GN"; empty when the site has none
    std::span<const std::uint8_t> verses;  // verses[c - 1]: the most verses chapter c has in any common versification
    std::string_view usfm;  // the book's USFM code, "GEN", "1CO", "JHN"

    constexpr int chapters() const { return static_cast<int>(verses.size()); }

    // true when the book has the chapter, and (verse > 0) that chapter has the verse; a negative verse never holds
    constexpr bool Holds(int chapter, int verse = 0) const
    {
        if (chapter < 1 || chapter > chapters() || verse < 0) return false;
        return verse <= verses[static_cast<std::size_t>(chapter - 1)];
    }
};

using BookId = std::uint8_t;  // index into Books()

// In OSIS order: the 66 books of the protestant canon, then Tob, Jdt, 1Macc, 2Macc, Wis, Sir, Bar.
std::span<const BibleBook> Books();
std::optional<BookId> BookByOsis(std::string_view osis);
struct TableAbbreviation {
    std::string_view plain;  // as the table writes it, diacritics dropped: "Z", "Pr", "Daniel"
    BookId book;
};
// The 75 house-table abbreviations in the table's own order.
std::span<const TableAbbreviation> TableAbbreviations();

// The book of one of the 75 house-table abbreviations, written in plain ASCII as in the table ("Z", "Pr",
// "Daniel"); nullopt for anything else. Case matters: "z" is no abbreviation.
std::optional<BookId> BookOfTableAbbreviation(std::string_view plain);

}  // namespace citation
