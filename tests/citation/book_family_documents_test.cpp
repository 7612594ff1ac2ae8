// The documents that list the book families by hand, the man page, the bash completion, the
// READMEs and the library's headers, name the families of the program's registry, in its order,
// and "all"; where they count the families for "all", the count is right (the opt-in families
// left out), and they say which family "all" leaves out. A new family with a stale document fails
// here.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "citation/core/book_forms.hpp"

namespace citation {
namespace {

std::string Read(const char* file)
{
    std::ifstream in(std::string(ODKAZ_SOURCE_DIR "/") + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Expected()
{
    std::vector<std::string> names;
    for (const BookFamily& f : Families()) names.emplace_back(f.name);
    names.emplace_back("all");
    return names;
}

bool IsName(std::string_view word)
{
    return !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
}

// How a document writes the names: between quotes or backticks, as the man page's ".B name"
// lines, or as the words of a bash completion's -W "...".
enum class Style { DoubleQuotes, Backticks, ManBold, CompletionWords };

struct Listing {
    const char* file;
    std::string_view begin;  // the text the listing follows
    std::string_view end;  // the text after it
    Style style;
};

const Listing kListings[] = {
    {"doc/odkaz.1", ".BI \\-\\-books= list\n", "\n.TP", Style::ManBold},
    {"doc/bash-completion/odkaz", "--books)", "return", Style::CompletionWords},
    {"README.md", "| `--books=SEZNAM` |", "\n", Style::Backticks},
    {"README.md", "| `--books=LIST` |", "\n", Style::Backticks},
    {"js/README.md", "| `books` |", "\n", Style::Backticks},
    {"js/index.d.ts", "* The families of book forms to link", "*/", Style::DoubleQuotes},
    {"include/odkaz/odkaz.hpp", "// The families of book forms to link", "std::string books", Style::DoubleQuotes},
    {"include/odkaz/odkaz.h", "/* The families of book forms, comma-separated", "*/", Style::DoubleQuotes},
};

struct Name {
    std::string name;
    std::size_t end;  // where it ends in the listing
};

std::vector<Name> NamesIn(std::string_view text, Style style)
{
    std::vector<Name> names;
    auto add = [&](std::string_view word, std::size_t end) {
        if (IsName(word)) names.push_back({std::string(word), end});
    };
    switch (style) {
    case Style::DoubleQuotes:
    case Style::Backticks: {
        const char quote = style == Style::Backticks ? '`' : '"';
        for (std::size_t open = text.find(quote); open != std::string_view::npos;) {
            const std::size_t close = text.find(quote, open + 1);
            if (close == std::string_view::npos) break;
            add(text.substr(open + 1, close - open - 1), close + 1);
            open = text.find(quote, close + 1);
        }
        break;
    }
    case Style::ManBold:
        for (std::size_t at = text.find("\n.B "); at != std::string_view::npos; at = text.find("\n.B ", at + 1)) {
            const std::size_t end = std::min(text.find('\n', at + 1), text.size());
            add(text.substr(at + 4, end - at - 4), end);
        }
        break;
    case Style::CompletionWords: {
        const std::size_t open = text.find("-W \"");
        const std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 4);
        if (close == std::string_view::npos) break;
        std::string_view words = text.substr(open + 4, close - open - 4);
        for (std::size_t at = 0; at < words.size();) {
            const std::size_t space = std::min(words.find(' ', at), words.size());
            add(words.substr(at, space - at), open + 4 + space);
            at = space + 1;
        }
        break;
    }
    }
    // The list ends with "all"; what follows it is other text.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].name == "all") names.resize(i + 1);
    return names;
}

// The count a text right after "all" gives it ("(the four, the table first)"), if it gives one.
std::optional<std::size_t> ToldCount(std::string_view after)
{
    constexpr std::array<std::string_view, 11> kCounts = {"two",   "three", "four", "five",   "six",   "seven",
                                                          "eight", "nine",  "ten",  "eleven", "twelve"};
    const std::size_t the = after.substr(0, 8).find("the ");
    if (the == std::string_view::npos) return std::nullopt;
    const std::string_view rest = after.substr(the + 4);
    const std::string_view word = rest.substr(0, rest.find_first_of(" ,)"));
    for (std::size_t k = 0; k < kCounts.size(); ++k)
        if (word == kCounts[k]) return k + 2;
    return std::nullopt;
}

// How many families "all" takes: all but the opt-in.
std::size_t AllCount()
{
    std::size_t n = 0;
    for (const BookFamily& f : Families()) n += !f.optIn;
    return n;
}

std::vector<std::string> Plain(const std::vector<Name>& names)
{
    std::vector<std::string> plain;
    for (const Name& n : names) plain.push_back(n.name);
    return plain;
}

TEST(BookFamilyDocuments, ListTheRegistrysFamiliesAndAll)
{
    for (const Listing& l : kListings) {
        SCOPED_TRACE(std::string(l.file) + " after " + std::string(l.begin));
        const std::string text = Read(l.file);
        ASSERT_FALSE(text.empty()) << "cannot read it";
        const std::size_t begin = text.find(l.begin);
        ASSERT_NE(begin, std::string::npos) << "the listing is not found";
        const std::size_t from = begin + l.begin.size();
        const std::string_view listing = std::string_view(text).substr(from, text.find(l.end, from) - from);
        const std::vector<Name> names = NamesIn(listing, l.style);
        EXPECT_EQ(Plain(names), Expected());
        if (!names.empty()) {
            const std::string_view after = listing.substr(names.back().end);
            const std::optional<std::size_t> told = ToldCount(after);
            if (told) {
                EXPECT_EQ(*told, AllCount()) << "\"all\" is counted wrong";
            }
            // A completion's words have no room to say it.
            for (const BookFamily& f : Families())
                if (f.optIn && l.style != Style::CompletionWords) {
                    EXPECT_NE(after.find(f.name), std::string_view::npos) << "it does not say that \"all\" leaves out " << f.name;
                }
        }
    }
}

// README's table of the families: a row for each, in order, saying what it reads as the registry
// describes it, and one for "all".
TEST(BookFamilyDocuments, TheReadmesTableDescribesEachFamily)
{
    const std::string readme = Read("README.md");
    const std::string head = "| family | what it reads | examples |\n|---|---|---|\n";
    const std::size_t begin = readme.find(head);
    ASSERT_NE(begin, std::string::npos);
    std::vector<std::string> names, descriptions;
    for (std::size_t at = begin + head.size(); at < readme.size() && readme[at] == '|';) {
        const std::size_t end = std::min(readme.find('\n', at), readme.size());
        const std::string_view row = std::string_view(readme).substr(at, end - at);
        at = end + 1;
        const std::size_t name = row.find('`'), nameEnd = row.find('`', name + 1);
        const std::size_t cell = row.find("| ", nameEnd), cellEnd = row.find(" |", cell + 2);
        ASSERT_NE(cellEnd, std::string_view::npos) << row;
        names.emplace_back(row.substr(name + 1, nameEnd - name - 1));
        descriptions.emplace_back(row.substr(cell + 2, cellEnd - cell - 2));
    }
    ASSERT_EQ(names, Expected());
    for (std::size_t i = 0; i < Families().size(); ++i)
        EXPECT_EQ(descriptions[i].substr(0, Families()[i].description.size()), Families()[i].description) << names[i];
    if (const std::optional<std::size_t> told = ToldCount(" " + descriptions.back())) {
        EXPECT_EQ(*told, AllCount()) << "\"all\" is counted wrong: " << descriptions.back();
    }
    for (const BookFamily& f : Families())
        if (f.optIn) {
            EXPECT_NE(descriptions.back().find("`" + std::string(f.name) + "`"), std::string::npos)
                << "\"all\" leaves out " << f.name;
        }
}

}  // namespace
}  // namespace citation
