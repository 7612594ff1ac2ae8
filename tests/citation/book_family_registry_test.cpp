// A family of book forms is one entry of data: a family of our own, made of Slovak abbreviations
// that no family of the program reads, is chosen by its name and by "all", named in the error for
// an unknown family, looked up in both encodings and linked in a page; and the help names every
// family of the program within its width.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "citation/command_line/usage.hpp"
#include "citation/core/bible_books.hpp"
#include "citation/core/book_forms.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"

namespace citation {
namespace {

// Slovak abbreviations: "Jn" for Ján (John), a numbered book, the Revelation and a form with a
// diacritic, Nár for Náreky (Lamentations).
constexpr BookFormRecord kSlovak[] = {
    {"Jn", "John"},
    {"1 Jn", "1John"},
    {"Zjv", "Rev"},
    {"Nár", "Lam"},
};

// The program's families and the Slovak one after them.
std::vector<BookFamily> WithSlovak()
{
    std::vector<BookFamily> known(Families().begin(), Families().end());
    known.push_back({"slovak", "Slovak abbreviations", kSlovak});
    return known;
}

std::string NamesOf(const std::vector<const BookFamily*>& families)
{
    std::string names;
    for (const BookFamily* f : families) (names += names.empty() ? "" : ",") += f->name;
    return names;
}

std::string Encoded(std::string_view utf8, PageEncoding encoding)
{
    return encoding == PageEncoding::Utf8 ? std::string(utf8) : *ToWindows1250(utf8);
}

constexpr PageEncoding kEncodings[] = {PageEncoding::Windows1250, PageEncoding::Utf8};

TEST(NewBookFamily, IsChosenByItsNameAndByAll)
{
    const std::vector<BookFamily> known = WithSlovak();
    EXPECT_EQ(NamesOf(ParseFamilies("slovak, table", known)), "slovak,table");
    EXPECT_EQ(NamesOf(ParseFamilies("all", known)), NamesOf(ParseFamilies("all")) + ",slovak");
    EXPECT_EQ(NamesOf(ParseFamilies("slovak,all", known)), "slovak," + NamesOf(ParseFamilies("all")));
    try {
        ParseFamilies("table,czech", known);
        ADD_FAILURE() << "an unknown family was taken";
    } catch (const BookFormsError& e) {
        EXPECT_EQ(std::string(e.what()), "unknown book family \"czech\" (known: " + FamilyNames() + ", slovak, all)");
    }
    // The program's own families do not know it.
    EXPECT_THROW(ParseFamilies("slovak"), BookFormsError);
}

TEST(NewBookFamily, ItsFormsAreNewToTheProgram)
{
    const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    for (PageEncoding encoding : kEncodings)
        for (std::string_view form : {"Jn", "1Jn", "Zjv", "Nár", "Nar"}) {
            const std::string item = Encoded(form, encoding);
            EXPECT_EQ(all->Find(item, encoding), nullptr) << form;
            EXPECT_FALSE(BookOfAbbreviation(item, encoding)) << form;
        }
}

TEST(NewBookFamily, ItsFormsAreLookedUpInBothEncodings)
{
    const std::vector<BookFamily> known = WithSlovak();
    const BookForms forms(ParseFamilies("slovak,table", known), {}, false);
    EXPECT_TRUE(forms.HasNumberedForms());
    const struct {
        std::string_view item;
        std::string_view osis;
    } cases[] = {{"Jn", "John"}, {"1Jn", "1John"}, {"1.Jn", "1John"}, {"I.Jn", "1John"},
                 {"Zjv", "Rev"}, {"Nár", "Lam"},   {"Nar", "Lam"},    {"Gn", "Gen"}};
    for (PageEncoding encoding : kEncodings)
        for (const auto& c : cases) {
            const std::string item = Encoded(c.item, encoding);
            const BookEntry* entry = forms.Find(item, encoding);
            ASSERT_NE(entry, nullptr) << c.item;
            EXPECT_EQ(entry->book, BookByOsis(c.osis)) << c.item;
            EXPECT_EQ(forms.FindByScan(item, encoding), entry) << c.item;
            EXPECT_TRUE(forms.StartPairs(encoding).Allows(static_cast<std::uint8_t>(item[0]), static_cast<std::uint8_t>(item[1])))
                << c.item;
        }
    // "1 Jn": the number stands apart from the rest, which is John on its own.
    EXPECT_EQ(forms.Find("Jn", PageEncoding::Utf8)->numbered[0], BookByOsis("1John"));
    EXPECT_EQ(forms.Find("Zjv", PageEncoding::Utf8)->numbered[0], kNoBook);
}

TEST(NewBookFamily, LinksAPage)
{
    const std::vector<BookFamily> known = WithSlovak();
    const BookForms forms(ParseFamilies("slovak,table", known), {}, false);
    ConversionOptions options;
    options.forms = &forms;
    const std::string page = "<meta charset=\"utf-8\"><p>Jn 3,16; 1 Jn 4,8; Zjv 21,4 a Nár 3,22; Gn 1,1.</p>";
    EXPECT_EQ(ConvertToString(page, options),
              "<meta charset=\"utf-8\"><p><A HREF=\"J.HTM#3:16\">Jn 3,16</A>; <A HREF=\"1J.HTM#4:8\">1 Jn 4,8</A>; "
              "<A HREF=\"ZJ.HTM#21:4\">Zjv 21,4</A> a <A HREF=\"PL.HTM#3:22\">Nár 3,22</A>; "
              "<A HREF=\"GN.HTM#1:1\">Gn 1,1</A>.</p>");
    // The same page in Windows-1250, and without the family only Gn.
    const std::string page1250 = *ToWindows1250("<p>Jn 3,16 a Nár 3,22.</p>");
    EXPECT_EQ(ConvertToString(page1250, options),
              *ToWindows1250("<p><A HREF=\"J.HTM#3:16\">Jn 3,16</A> a <A HREF=\"PL.HTM#3:22\">Nár 3,22</A>.</p>"));
    ConversionOptions everyFamily;
    const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    everyFamily.forms = all.get();
    EXPECT_EQ(ConvertToString(page, everyFamily),
              "<meta charset=\"utf-8\"><p>Jn 3,16; 1 Jn 4,8; Zjv 21,4 a Nár 3,22; <A HREF=\"GN.HTM#1:1\">Gn 1,1</A>.</p>");
}

// The lines of the help's entry for --books=NAME: its first and those indented under it.
std::vector<std::string> HelpEntry(const std::string& help, std::string_view option)
{
    std::vector<std::string> lines;
    std::size_t at = help.find("      " + std::string(option) + " ");
    while (at != std::string::npos && at < help.size()) {
        const std::size_t end = help.find('\n', at);
        std::string line = help.substr(at, end - at);
        if (!lines.empty() && line.find_first_not_of(' ') != 26) break;
        lines.push_back(std::move(line));
        at = end == std::string::npos ? end : end + 1;
    }
    return lines;
}

std::size_t Characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(BookFamilyHelp, NamesEveryFamilyWithinTheHelpsWidth)
{
    const std::string help = command_line::Usage("example.cz");
    const struct {
        std::string_view option;
        std::string all;
    } entries[] = {{"--books=SEZNAM", FamilyNames() + " nebo all (všechny kromě " + OptInFamilyNames() + ");"},
                   {"--books=LIST", FamilyNames() + ", or all (all but " + OptInFamilyNames() + ");"}};
    for (const auto& e : entries) {
        const std::vector<std::string> lines = HelpEntry(help, e.option);
        ASSERT_GE(lines.size(), 2u) << e.option;
        std::string words;
        for (const std::string& line : lines) {
            EXPECT_LE(Characters(line), 95u) << line;
            EXPECT_NE(line.back(), ' ') << line;
            (words += words.empty() ? "" : " ") += line.substr(line.find_first_not_of(' '));
        }
        EXPECT_NE(words.find(" " + e.all + " "), std::string::npos) << words;
        EXPECT_EQ(help.find("%families"), std::string::npos);
    }
}

}  // namespace
}  // namespace citation
