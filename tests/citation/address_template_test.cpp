// Address templates: what they refuse, how they fill in, and the conversion's addresses from one.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "citation/core/address_template.hpp"
#include "citation/core/bible_books.hpp"
#include "citation/core/conversion.hpp"
#include "testing/anchor_text.hpp"

namespace citation {
namespace {

using testing::A;

// The constructor has to refuse a bad template by throwing std::invalid_argument; an exception of
// another type is not caught here and fails the test.
TEST(AddressTemplate, RefusesWhatIsNoTemplate)
{
    const struct {
        const char* text;
        // A fragment looked for in the exception's message, not the whole of it. Positions count
        // from 1: in "x/a b" the space is character 4. For "x/{chapter}]#[" the stray "]" is what
        // gets reported, so equal numbers of opening and closing brackets are not enough.
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {"x/{book}", "unknown placeholder {book}"},
        {"x/{}", "unknown placeholder {}"},
        {"x/{Page}", "unknown placeholder {Page}"},
        {"x/{page", "'{' without"},
        {"x/page}", "'}' without"},
        {"x/[{chapter}", "'[' without"},
        {"x/{chapter}]", "']' without"},
        {"x/[[{chapter}]", "'[' without"},
        {"x/{chapter}]#[", "']' without"},
        {"x/a b", "character 4"},
        {"x/\"", "character 3"},
        {"x/<b>", "character 3"},
        {"x/\t", "character 3"},
        {"x/\xC3\xA9", "character 3"},
    };
    for (const auto& c : cases) {
        try {
            AddressTemplate t(c.text);
            // Reached when the constructor returned without throwing. The failure is not fatal, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

// A bracketed part is dropped when a placeholder in it has no value, and an inner bracket can go
// while the outer one stays: "{osis}[.{chapter}[.{verse}]]" with chapter 12 and verse 0 gives
// "Gen.12". Brackets without a placeholder keep their text, so "/[a]b[]" gives "/ab".
TEST(AddressTemplate, BracketsLeaveOutWhatHasNoValue)
{
    // The values in order: page code, OSIS code, USFM code, chapter, verse. An empty code or a 0
    // stands for no value.
    const AddressValues full{"GN", "Gen", "GEN", 1, 2}, chapter{"GN", "Gen", "GEN", 12, 0}, book{"GN", "Gen", "GEN", 0, 0},
        noOsis{"GN", "", "", 3, 4};
    const struct {
        const char* text;
        AddressValues values;
        const char* address;
    } cases[] = {
        {"https://example.cz/bible/{osis}[/{chapter}][#v{verse}]", full, "https://example.cz/bible/Gen/1#v2"},
        {"https://example.cz/bible/{osis}[/{chapter}][#v{verse}]", chapter, "https://example.cz/bible/Gen/12"},
        {"https://example.cz/bible/{osis}[/{chapter}][#v{verse}]", book, "https://example.cz/bible/Gen"},
        {"{osis}[.{chapter}[.{verse}]]", full, "Gen.1.2"},
        {"{osis}[.{chapter}[.{verse}]]", chapter, "Gen.12"},
        {"{osis}[.{chapter}[.{verse}]]", book, "Gen"},
        {"[{chapter}:{verse}]", chapter, ""},  // both must have a value
        {"{page}.htm#{chapter}", book, "GN.htm#"},  // outside brackets no value is nothing
        {"x/[{osis}/]{page}", noOsis, "x/GN"},
        {"/[a]b[]", full, "/ab"},
        {"?b={osis}&c={chapter}&v={verse}", full, "?b=Gen&c=1&v=2"},
        {"{usfm}[.{chapter}[.{verse}]]", full, "GEN.1.2"},
        {"x/[{usfm}/]{page}", noOsis, "x/GN"},
    };
    for (const auto& c : cases) {
        // Starts with a character of its own, to show that Append adds to the string and keeps
        // what it held. A template that yields nothing must leave just "<".
        std::string address = "<";
        AddressTemplate(c.text).Append(address, c.values);
        EXPECT_EQ(address, std::string("<") + c.address) << c.text;
    }
}

// Converts the page with the template url. The options hold a pointer to the local template, which
// therefore has to live until ConvertToString is done.
std::string Convert(const std::string& page, const char* url, bool cesta = false)
{
    const AddressTemplate address(url);
    ConversionOptions options;
    options.address = &address;
    options.cesta = cesta;
    return ConvertToString(page, options);
}

TEST(AddressTemplate, GivesEveryTableBookItsOsisCode)
{
    // Windows-1250: "Ž 23,1", "Př 3"; the pairs the table gives one book.
    const std::string page = "Gn 1,2; \x8E 23,1 P\xF8 3 1K 13,4 Daniel 3,1 Da 3 Jud 2 Judit 2 3Jan 1,1.";
    // The page code follows the form cited while the OSIS code follows the book: "Daniel" and "Da"
    // give DANIEL and DA but both Dan. This template has no brackets, so a citation without a
    // verse keeps the last slash, as in "Prov/PR/3/".
    const std::string expected = A("Gen/GN/1/2", "Gn 1,2") + "; " + A("Ps/Z/23/1", "\x8E 23,1") + " " +
        A("Prov/PR/3/", "P\xF8 3") + " " + A("1Cor/1K/13/4", "1K 13,4") + " " + A("Dan/DANIEL/3/1", "Daniel 3,1") + " " +
        A("Dan/DA/3/", "Da 3") + " " + A("Jdt/JUD/2/", "Jud 2") + " " + A("Jdt/JUDIT/2/", "Judit 2") + " " +
        A("3John/3JAN/1/1", "3Jan 1,1") + ".";
    // cesta is set here, yet the expected addresses are the template's text alone, with no host
    // put before them.
    EXPECT_EQ(Convert(page, "{osis}/{page}/{chapter}/{verse}", true), expected);
    // The same books on a UTF-8 page.
    EXPECT_EQ(Convert("<meta charset=\"utf-8\">\xC5\xBD 23,1 P\xC5\x99 3", "{osis}.{chapter}"),
              "<meta charset=\"utf-8\">" + A("Ps.23", "\xC5\xBD 23,1") + " " + A("Prov.3", "P\xC5\x99 3"));
}

TEST(AddressTemplate, GivesEveryBookItsUsfmCode)
{
    // Judith ("Jud"), Tobit, the Maccabees, Wisdom, Sirach, Baruch: the deuterocanonical codes.
    const std::string page = "Gn 1,2; J 3,16 Zj 22 Jud 2 Tob 1 1Mak 2 2Mak 3 Mdr 7 Si 1 Bar 3 1K 13,4.";
    // A chapter without a verse loses the inner bracket: "Zj 22" becomes "REV.22", while "J 3,16"
    // becomes "JHN.3.16".
    const std::string expected = A("GEN.1.2", "Gn 1,2") + "; " + A("JHN.3.16", "J 3,16") + " " + A("REV.22", "Zj 22") + " " +
        A("JDT.2", "Jud 2") + " " + A("TOB.1", "Tob 1") + " " + A("1MA.2", "1Mak 2") + " " + A("2MA.3", "2Mak 3") + " " +
        A("WIS.7", "Mdr 7") + " " + A("SIR.1", "Si 1") + " " + A("BAR.3", "Bar 3") + " " + A("1CO.13.4", "1K 13,4") + ".";
    EXPECT_EQ(Convert(page, "{usfm}[.{chapter}[.{verse}]]"), expected);
    // Three letters or digits, one code a book.
    std::set<std::string_view> codes;
    // Goes through the whole book table, so books the page above does not cite are checked too.
    for (const BibleBook& b : Books()) {
        // The length needs its own check, because an empty code would pass the search for foreign
        // characters below.
        EXPECT_EQ(b.usfm.size(), 3u) << b.osis;
        EXPECT_EQ(b.usfm.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string_view::npos) << b.osis;
        // insert reports false in second when the code is already in the set, which is how two
        // books sharing a code are found.
        EXPECT_TRUE(codes.insert(b.usfm).second) << b.usfm;
    }
}

TEST(AddressTemplate, TheDefaultAddressesAsATemplateGiveTheSameBytes)
{
    const std::string page = "<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4; \x8E 23 a Sk 1, 8.</P>\r\n";
    // These options carry no template and so give the built-in addresses to compare with. The host
    // matters for the absolute ones; the helper sets none, so the second template spells it out.
    ConversionOptions options;
    options.host = "bible.test";
    EXPECT_EQ(Convert(page, "{page}.HTM[#{chapter}[:{verse}]]"), ConvertToString(page, options));
    // Switches the built-in addresses from relative to absolute for the second comparison.
    options.cesta = true;
    EXPECT_EQ(Convert(page, "http://bible.test/~mirtok/BIBLE/{page}.HTM[#{chapter}[:{verse}]]"), ConvertToString(page, options));
}

}  // namespace
}  // namespace citation

namespace citation {
namespace {

// What Append writes, Matches takes; what it cannot write, Matches refuses.
TEST(AddressTemplate, MatchesWhatItWrites)
{
    const struct {
        const char* text;
        // Addresses the template can produce with some values. Neighbouring placeholders have no
        // mark between them, so "GNGen12" has to be split by trying: GN, Gen, 1, 2.
        std::vector<const char*> written;
        // Near misses: a chapter with a leading zero ("Gen/01"), a bracket begun but without its
        // number ("#v"), an empty page code ("/b/.html"). "xGN" fails because "[-fixed]" has no
        // placeholder and so is not optional.
        std::vector<const char*> other;
    } cases[] = {
        {"https://example.cz/bible/{osis}[/{chapter}][#v{verse}]",
         {"https://example.cz/bible/Gen/1#v2", "https://example.cz/bible/Ps/23", "https://example.cz/bible/Matt",
          "https://example.cz/bible/1Cor/13#v4"},
         {"https://example.cz/bible/", "https://example.cz/bible/Gen/01", "https://example.cz/bible/Gen/1#v",
          "https://other.cz/bible/Gen", "https://example.cz/bible/Gen#v2x", "GN.HTM#1:2"}},
        {"{osis}[.{chapter}[.{verse}]]", {"Gen.1.2", "Gen.1", "Gen", "1Cor.13.4"}, {"Gen..2", "Gen.1.", ".1.2", "Gen.a"}},
        {"/b/{page}.html[#{chapter}[:{verse}]]",
         {"/b/GN.html#1:2", "/b/1K.html", "/b/DANIEL.html#3"},
         {"/b/.html", "/b/GN.html#", "/b/GN.htm"}},
        {"x[-fixed]{page}", {"x-fixedGN"}, {"xGN"}},
        {"{page}{osis}{chapter}{verse}",
         {"GNGen12",
          "Z"
          "Ps"
          "23"
          "1"},
         {"GN", "GN-1"}},
    };
    for (const auto& c : cases) {
        const AddressTemplate t(c.text);
        for (const char* address : c.written) EXPECT_TRUE(t.Matches(address)) << c.text << " " << address;
        for (const char* address : c.other) EXPECT_FALSE(t.Matches(address)) << c.text << " " << address;
    }
    // Every pair of a part and a place is tried once: no time lost on a long address.
    EXPECT_FALSE(AddressTemplate("{page}{osis}{page}{osis}{page}{osis}-").Matches(std::string(4000, 'A')));
}

}  // namespace
}  // namespace citation
