// The written forms of the books, in the families of Families(), and a user's own forms from a
// TSV text. Each form names one book by its OSIS code.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace citation {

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

// A family of forms as --books names it. A family is one entry of the list Families() gives; the
// lookups (BookForms), the families list, its error and the help are made from those entries.
struct BookFamily {
    std::string_view name;  // "ecumenical"
    std::string_view description;  // what it reads: "the abbreviations of the Czech ecumenical translation"
    std::span<const BookFormRecord> forms;
    // The house table: its forms are TableAbbreviations(), each linking to the page of its own
    // name, and the conversion's own table lookups answer for them.
    bool houseTable = false;
    // Read only when named: "all" leaves it out (forms that are often something else in text).
    bool optIn = false;
    // Its forms are also read written all in capitals, as headings write names ("MATOUŠ", "ŽALM").
    bool capitals = false;
};

// The families the program knows, in their order: the house table first. "all" takes them in this
// order, but for those that are opt-in.
std::span<const BookFamily> Families();
// The house table's family, which an empty families list stands for.
const BookFamily& TableFamily();

// The names of the known families, in their order, separated by ", ".
std::string FamilyNames(std::span<const BookFamily> known = Families());
// The names of the opt-in families, which "all" leaves out, separated by ", ".
std::string OptInFamilyNames(std::span<const BookFamily> known = Families());

// A bad families list or forms text; what() says what and where.
class BookFormsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "table", "catholic,table", "all" (every known family but the opt-in, in their order): the families of known
// in the order given, each once; an empty list is the house table alone. Throws BookFormsError
// for an unknown name, listing the known.
std::vector<const BookFamily*> ParseFamilies(std::string_view list, std::span<const BookFamily> known = Families());

// A user's forms, one a line: the form, a tab, the OSIS code; a byte-order mark at the start,
// blank lines and lines beginning with "#" are skipped, a final "\r" is dropped. Throws BookFormsError naming the line ("line 3:
// unknown OSIS code "Xyz"").
struct UserBookForm {
    std::string form;
    std::string osis;
};
std::vector<UserBookForm> ParseBookFormsTsv(std::string_view text);

}  // namespace citation
