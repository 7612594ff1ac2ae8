// The command line's options: what is done with which files, and how the links are made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "citation/core/address_template.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/unlink.hpp"

namespace citation::command_line {

enum class Action : std::uint8_t {
    Write,  // the converted pages: to stdout, to -o's file, or in place
    List,  // the citations found, one a line
    Count,  // per file the number of links that would be added
    Diff,  // a unified diff of what would change
};

enum class ListFormat : std::uint8_t { Tsv, Json };

// The families of book forms the command line reads unless --books or ODKAZ_BOOKS say otherwise
// (the interactive program reads the table alone).
inline constexpr std::string_view kCommandLineBooks = "all";

// How the links are made: everything the conversion takes from the command line. An option that
// feeds ConversionOptions is a field here, its flag in ParseOptions and a line in ConversionOf.
struct LinkSettings {
    bool absolute = false;
    std::string host;
    std::optional<AddressTemplate> address;
    std::string books{kCommandLineBooks};  // the families, from --books or ODKAZ_BOOKS, checked
    std::optional<std::string> booksFile;  // --books-file, read by LoadBookForms
    std::shared_ptr<const BookForms> forms;  // LoadBookForms's; nullptr for the table alone
    // LoadBookForms's for the table's addresses: forms, unless a template without {page} links
    // books the site has no page for.
    std::shared_ptr<const BookForms> tableForms;
};

struct Options {
    std::vector<std::string> files;  // as given; "-" is standard input
    std::optional<std::string> output;  // -o; "-" is standard output
    bool inPlace = false;
    std::optional<std::string> backup;  // --backup's suffix: -i keeps each original as FILE + suffix
    bool unlink = false;  // the program's anchors taken out instead of added
    bool recursive = false;
    std::vector<std::string> extensions = {".htm", ".html"};  // --ext, lower case: the pages of a walk
    unsigned jobs = 1;
    Action action = Action::Write;
    ListFormat listFormat = ListFormat::Tsv;
    bool quiet = false;
    LinkSettings links;
    bool help = false;
    bool version = false;
};

// A usage error; what() is the message, without the program's name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments (the program's name not among them). environmentHost stands where --host is
// not given, environmentBooks where --books is not; processors is the default of --jobs. Throws
// UsageError for anything that is no valid command line; with help or version set, nothing else is
// checked. "--opt=" is an empty value, as GNU tools read it, never the next argument.
Options ParseOptions(const std::vector<std::string>& arguments, std::string_view environmentHost,
                     std::string_view environmentBooks, unsigned processors);

// The conversion's options for links; they point into links, which must outlive them.
ConversionOptions ConversionOf(const LinkSettings& links);
// The unlinker's: the table's addresses with the host, and the template's; conversion gives the
// rest (the threads).
UnlinkOptions UnlinkOf(const LinkSettings& links, const ConversionOptions& conversion);

}  // namespace citation::command_line
