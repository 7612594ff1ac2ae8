// The library as an outside program meets it: convert gives the program's bytes, and
// find_citations says where each anchor convert inserts stands and what it addresses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "odkaz/odkaz.hpp"
#include "testing/anchor_text.hpp"

namespace {

using citation::testing::A;

// The example packs the main shapes into 40 bytes: "5" and "7" take book and chapter from "Gn
// 1,2", "Mt 5" has a chapter alone, and "1K" is a book that begins with a digit. The final CR LF
// must come through unchanged.
const std::string kWorkedExample = "<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n";

// The base goes straight before each file name, so it is either empty, for relative addresses, or
// ends in a slash. The "-", "." and ";" between citations stay outside the anchors.
std::string WorkedExampleConverted(const std::string& base)
{
    return "<P>Viz " + A(base + "GN.HTM#1:2", "Gn 1,2") + "-" + A(base + "GN.HTM#1:5", "5") + "." + A(base + "GN.HTM#1:7", "7") +
        "; " + A(base + "MT.HTM#5", "Mt 5") + " a " + A(base + "1K.HTM#13:4", "1K 13,4") + ".</P>\r\n";
}

odkaz::Options Absolute(std::string host)
{
    odkaz::Options options;
    options.absolute = true;
    options.host = std::move(host);
    return options;
}

// Read in binary, because citation offsets count the page's own bytes. If the file cannot be
// opened the result is an empty string, which RebuildTheConversion then reports as a page without
// citations.
std::string SamplePage()
{
    std::ifstream in(ODKAZ_SOURCE_DIR "/examples/ukazka.htm", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The page with an anchor around each citation's visible text, in the list's order: what convert
// gives when the list is right.
std::string WithAnchors(std::string_view page, const std::vector<odkaz::Citation>& citations)
{
    std::string out;
    // The end of the input already in the output. After "Gn 1,2" at offset 7 with length 6 it is
    // 13, so the next citation, at 14, first copies the one byte "-".
    std::size_t copied = 0;
    for (const odkaz::Citation& c : citations) {
        // Citations must be in order, not empty, not overlapping and inside the page; two that
        // touch are allowed. Without this check the unsigned difference below could wrap, or
        // substr could throw and hide which citation was wrong.
        if (c.offset < copied || c.length == 0 || c.offset + c.length > page.size()) {
            ADD_FAILURE() << "citation at " << c.offset << " of length " << c.length << " after " << copied;
            return {};
        }
        out.append(page.substr(copied, c.offset - copied));
        out += A(c.href, std::string(page.substr(c.offset, c.length)));
        copied = c.offset + c.length;
    }
    // When the last citation ends the page, copied equals page.size(), for which substr gives an
    // empty view and does not throw.
    out.append(page.substr(copied));
    return out;
}

TEST(LibraryConvert, WorkedExampleForBothAnswers)
{
    EXPECT_EQ(odkaz::convert(kWorkedExample), WorkedExampleConverted(""));
    // A count that does not lean on the A helper: 40 bytes of input, 49 bytes in the five
    // addresses and 15 bytes of markup for each of the five anchors make 164.
    EXPECT_EQ(odkaz::convert(kWorkedExample).size(), 164u);
    const std::string builtIn(odkaz::kBuiltInHost);
    EXPECT_EQ(odkaz::convert(kWorkedExample, Absolute(builtIn)), WorkedExampleConverted("http://" + builtIn + "/~mirtok/BIBLE/"));
    // With no host set, absolute addresses must come out the same as with the built-in host named
    // outright.
    odkaz::Options absolute;
    absolute.absolute = true;
    EXPECT_EQ(odkaz::convert(kWorkedExample, absolute), odkaz::convert(kWorkedExample, Absolute(builtIn)));
}

TEST(LibraryConvert, HostOfAbsoluteAddresses)
{
    EXPECT_EQ(odkaz::convert(kWorkedExample, Absolute("www.example.cz")),
              WorkedExampleConverted("http://www.example.cz/~mirtok/BIBLE/"));
    // A host by itself changes nothing; the addresses stay relative until absolute is set.
    odkaz::Options relative;
    relative.host = "www.example.cz";
    EXPECT_EQ(odkaz::convert(kWorkedExample, relative), WorkedExampleConverted(""));
}

TEST(LibraryConvert, PagesWithoutCitationsComeBackUnchanged)
{
    // Three ways to have nothing to link: an empty page, numbers with no book before them, and raw
    // bytes. The last string is given its length, since otherwise it would end at its leading NUL.
    for (const std::string& page : {std::string(), std::string("<P>1,2 a 3</P>"), std::string("\0\xFF\r\n", 4)}) {
        EXPECT_EQ(odkaz::convert(page), page);
        EXPECT_TRUE(odkaz::find_citations(page).empty());
    }
}

TEST(LibraryCitations, WorkedExample)
{
    const std::vector<odkaz::Citation> list = odkaz::find_citations(kWorkedExample);
    // This has to stop the test: the loop runs to the list's size and would read past the five
    // expected entries if the list were longer.
    ASSERT_EQ(list.size(), 5u);
    struct Expected {
        std::size_t offset;
        std::string_view text;
        std::string_view book;
        int chapter;
        int verse;
        std::string_view href;
    };
    // Offsets count bytes from the start of the page, tags included: "<P>Viz " takes 0 to 6, so
    // "Gn 1,2" is at 7. The bare "5" at 14 still reports book Gn and chapter 1, and "Mt 5" reports
    // verse 0 for no verse.
    const Expected expected[] = {
        {7, "Gn 1,2", "Gn", 1, 2, "GN.HTM#1:2"}, {14, "5", "Gn", 1, 5, "GN.HTM#1:5"},         {16, "7", "Gn", 1, 7, "GN.HTM#1:7"},
        {19, "Mt 5", "Mt", 5, 0, "MT.HTM#5"},    {26, "1K 13,4", "1K", 13, 4, "1K.HTM#13:4"},
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].offset, expected[i].offset);
        EXPECT_EQ(std::string_view(kWorkedExample).substr(list[i].offset, list[i].length), expected[i].text);
        EXPECT_EQ(list[i].book, expected[i].book);
        EXPECT_EQ(list[i].chapter, expected[i].chapter);
        EXPECT_EQ(list[i].verse, expected[i].verse);
        EXPECT_EQ(list[i].href, expected[i].href);
    }
}

// For every page and answer, putting an anchor with each citation's href around its visible text,
// in the list's order, gives convert's output: the list is complete, in input order, and points at
// the right bytes.
TEST(LibraryCitations, RebuildTheConversion)
{
    // Beyond the two plain pages, one is UTF-8 with a byte-order mark, and one holds a ready-made
    // link, a comment and a citation broken over two lines. The literal before "d" is split
    // because d is a hex digit and would be taken into the escape.
    const std::string pages[] = {
        kWorkedExample,
        SamplePage(),
        "\xEF\xBB\xBF<P>\xC5\xBD 23,1; \xC5\xBD"
        "d 10:32-34 a Sk 1, 8</P>",
        "<A HREF=\"x.htm\">Mt 7,7</A> Mt 5,3-12; 6,1-4; 7,1 <!-- Ex 20 --> Gn\r\n1,2 (J 3,16n)",
    };
    for (const std::string& page : pages) {
        for (const odkaz::Options& options : {odkaz::Options{}, Absolute("bible.test")}) {
            // Both calls get the same options, since each href in the list depends on them as much
            // as convert's anchors do.
            const std::vector<odkaz::Citation> list = odkaz::find_citations(page, options);
            // An empty list would agree with a convert that changed nothing, so the comparison
            // below proves something only when citations were found.
            EXPECT_FALSE(list.empty());
            EXPECT_EQ(WithAnchors(page, list), odkaz::convert(page, options)) << page;
        }
    }
    EXPECT_GE(odkaz::find_citations(SamplePage()).size(), 20u);
}

TEST(LibraryCitations, BookInThePagesEncoding)
{
    // The book is expected as the page spells it, byte for byte: the same letter is 8E, AE or C5
    // BD depending on the page's encoding, and is not turned into UTF-8.
    const struct {
        std::string page;
        std::string book;
    } cases[] = {
        {"x \x8E 23,1", "\x8E"},  // Windows-1250
        {"x \x8E"
         "d 10,32",
         "\x8E"
         "d"},  // Windows-1250
        {"<meta charset=\"utf-8\"> \xC5\xBD 23,1", "\xC5\xBD"},  // declared UTF-8
        {"\xEF\xBB\xBF\xC5\x98 3,23n", "\xC5\x98"},  // UTF-8 with its byte-order mark
        {"x 1J5,1", "1J"},  // glued to its chapter
        {"<meta charset=latin2> \xAE 23,1", "\xAE"},  // ISO-8859-2
        {"<meta charset=\"ISO-8859-2\"> \xAE"
         "d 10,32",
         "\xAE"
         "d"},  // ISO-8859-2
    };
    for (const auto& c : cases) {
        const std::vector<odkaz::Citation> list = odkaz::find_citations(c.page);
        ASSERT_EQ(list.size(), 1u) << c.page;
        EXPECT_EQ(list[0].book, c.book) << c.page;
        EXPECT_EQ(odkaz::convert(c.page), WithAnchors(c.page, list)) << c.page;
    }
}

TEST(LibraryCharsets, APageInAnotherCharsetThrows)
{
    // The UTF-16 pages hold NUL bytes, so their lengths, 10 and 6, are passed; without them each
    // string would end at its first NUL.
    const struct {
        std::string page;
        const char* message;
    } cases[] = {
        {std::string("\xFF\xFEM\0t\0 \0"
                     "5\0",
                     10),
         "cannot read charset UTF-16LE"},
        {std::string("\xFE\xFF\0M\0t", 6), "cannot read charset UTF-16BE"},
        {"<meta charset=\"koi8-r\">Mt 5", "cannot read charset koi8-r"},
    };
    for (const auto& c : cases) {
        // Both entry points must refuse the page. This line checks the exact type; the block below
        // catches the base class and compares the message, which names the charset found by
        // byte-order mark or declaration.
        EXPECT_THROW(odkaz::convert(c.page), odkaz::charset_error);
        try {
            odkaz::find_citations(c.page);
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {  // as the library's other errors
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(LibraryCitations, NoChapterOrVerseWhereTheAddressHasNone)
{
    // Zero stands for a verse the address lacks. For a book of one chapter the single number is
    // the verse, so "Fm 10" gives chapter 1, verse 10.
    const struct {
        std::string page;
        std::string href;
        int chapter;
        int verse;
    } cases[] = {
        {"x Mt 5 x", "MT.HTM#5", 5, 0},
        {"x Fm 10 x", "FM.HTM#1:10", 1, 10},  // a book of one chapter
        {"x \x8E 150,6 x", "Z.HTM#150:6", 150, 6},
    };
    for (const auto& c : cases) {
        const std::vector<odkaz::Citation> list = odkaz::find_citations(c.page);
        // With an empty list the loop would check nothing and the case would pass.
        ASSERT_FALSE(list.empty()) << c.page;
        for (const odkaz::Citation& citation : list) {
            EXPECT_EQ(citation.href, c.href) << c.page;
            EXPECT_EQ(citation.chapter, c.chapter) << c.page;
            EXPECT_EQ(citation.verse, c.verse) << c.page;
        }
    }
}

TEST(LibraryCitations, HrefOfAbsoluteAddresses)
{
    const std::vector<odkaz::Citation> list = odkaz::find_citations("Mt 5,3", Absolute("bible.test"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].href, "http://bible.test/~mirtok/BIBLE/MT.HTM#5:3");
}

TEST(LibraryConvert, AddressesFromATemplate)
{
    odkaz::Options options;
    // A part in square brackets is left out when its value is missing: "Mt 5" gives Matt/5 without
    // the "#v" part, and "Mt 5,3" gives Matt/5#v3.
    options.url = "https://example.cz/{osis}[/{chapter}][#v{verse}]";
    EXPECT_EQ(odkaz::convert("Mt 5 a Mt 5,3", options),
              A("https://example.cz/Matt/5", "Mt 5") + " a " + A("https://example.cz/Matt/5#v3", "Mt 5,3"));
    const auto citations = odkaz::find_citations("Mt 5,3", options);
    ASSERT_EQ(citations.size(), 1u);
    EXPECT_EQ(citations[0].href, "https://example.cz/Matt/5#v3");
    // A placeholder without its closing brace makes the template invalid, which convert reports by
    // throwing.
    options.url = "x{chapter";
    EXPECT_THROW(odkaz::convert("Mt 5", options), std::invalid_argument);
}

}  // namespace
