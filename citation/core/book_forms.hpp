// The written forms of the books, in families: the house table, the Czech ecumenical translation's
// abbreviations, the Czech Catholic liturgical abbreviations and the full names; a user's own
// forms from a TSV text. Each form names one book by its OSIS code.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace citation {

enum class BookFamily : std::uint8_t { Table, Ecumenical, Catholic, Names };

// Whether a form is also a first name or an everyday word ("Jan", "Za", "Job", "Řím"), always or
// only when written without its diacritics ("Z" for "Ž", "Sir" for "Sír"). Such a form links only
// a chapter with a verse that the book holds.
enum class Everyday : std::uint8_t { No, Always, WithoutDiacritics };

// One written form, UTF-8. A numbered book is written with its number, a space and the rest
// ("1 Kor"); the lookup adds the other ways of writing the number. A form of several words has
// them separated by one space ("Píseň písní").
struct BookFormRecord {
    std::string_view form;
    std::string_view osis;
    Everyday everyday = Everyday::No;
};

// The forms of a family other than the table (the table's are TableAbbreviations()).
std::span<const BookFormRecord> FamilyForms(BookFamily family);
std::string_view FamilyName(BookFamily family);

// A bad families list or forms text; what() says what and where.
class BookFormsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "table", "catholic,table", "all" (every family, the table first): the families in the order
// given; an empty list is the table alone. Throws BookFormsError for an unknown name.
std::vector<BookFamily> ParseFamilies(std::string_view list);

// A user's forms, one a line: the form, a tab, the OSIS code; a byte-order mark at the start,
// blank lines and lines beginning with "#" are skipped, a final "\r" is dropped. Throws BookFormsError naming the line ("line 3:
// unknown OSIS code "Xyz"").
struct UserBookForm {
    std::string form;
    std::string osis;
};
std::vector<UserBookForm> ParseBookFormsTsv(std::string_view text);

}  // namespace citation
