// The conversion end to end on small pages: the worked example, the forms the parser knows, and
// the faults of placing anchors by counted bytes that must not come back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"
#include "testing/anchor_text.hpp"
#include "testing/conversion_case.hpp"
#include "testing/fuzz_seeds.hpp"

namespace citation {
namespace {

using testing::A;
using Case = testing::ConversionCase;

// Converts one page under a fixed test host, so cesta alone decides between a bare address such as
// GN.HTM#1:2 and the same one behind the absolute base. The book forms stay at their default.
std::string Convert(const std::string& input, bool cesta = false)
{
    ConversionOptions options;
    options.cesta = cesta;
    options.host = "bible.test";
    return ConvertToString(input, options);
}

TEST(Conversion, WorkedExampleGivesItsBytes)
{
    // In the list after Gn, 5 and 7 have neither book nor chapter of their own, so their links
    // take GN and chapter 1, while the hyphen and period between them stay plain. Mt 5 has no
    // verse, so its address ends at the chapter.
    const std::string input = "<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n";
    const std::string expected = "<P>Viz " + A("GN.HTM#1:2", "Gn 1,2") + "-" + A("GN.HTM#1:5", "5") + "." + A("GN.HTM#1:7", "7") +
        "; " + A("MT.HTM#5", "Mt 5") + " a " + A("1K.HTM#13:4", "1K 13,4") + ".</P>\r\n";
    const std::string output = Convert(input);
    EXPECT_EQ(output, expected);
    // The input has 40 bytes. Five anchors add 15 bytes of tag each, 75 together, and their
    // addresses add 10 + 10 + 10 + 8 + 11 = 49, which makes 164.
    EXPECT_EQ(output.size(), 164u);
}

TEST(Conversion, AbsoluteAddressCarriesTheBase)
{
    EXPECT_EQ(Convert("x Gn 1,2 x", true), "x " + A("http://bible.test/~mirtok/BIBLE/GN.HTM#1:2", "Gn 1,2") + " x");
}

class ConversionCases : public ::testing::TestWithParam<Case> {};

// A state used for one page and loaded with another converts it as a fresh one: every part is
// rewound but the answer and the book forms, and the first page's storage is let go.
TEST(Conversion, ALoadedStateStartsAfreshButForItsAnswerAndForms)
{
    // It never asks to stop, so the first page runs to its end; its use is to leave a pointer in
    // the state that the next load must drop.
    class Watch : public ProgressWatch {
    public:
        bool Continue(std::size_t, std::size_t) override { return true; }
    } watch;
    // The state gets only the raw pointer, so this owner must outlive both conversions.
    const std::shared_ptr<const BookForms> forms = BookFormsFor("all", {}, false);
    const std::string first = "<P>Gn 1,2 a Mt 5, 1K 13</P>";
    const std::string second = "Sk 1, 8 a Jan 3,16";  // "Jan" is a form beyond the table
    Odkaz s;
    InitOdkaz(s);
    s.cesta = true;
    s.forms = forms.get();
    LoadInput(s, std::vector<std::uint8_t>(first.begin(), first.end()));
    WatchProgress(s, &watch);
    MemorySink firstOut;
    LinkOutput out{firstOut, nullptr, BaseAddress("bible.test"), {}};
    Preved(s, out);
    // Without an answer from the first page, the check below that the load empties it would prove
    // nothing.
    ASSERT_FALSE(s.ret.empty());

    // This load gets a view of the bytes and leaves storage empty, so second must stay alive until
    // Preved has run.
    LoadInput(s, std::span(reinterpret_cast<const std::uint8_t*>(second.data()), second.size()));
    EXPECT_TRUE(s.storage.empty());
    EXPECT_EQ(s.watch, nullptr);
    EXPECT_EQ(s.nextWatch, INT64_MAX);
    EXPECT_TRUE(s.ret.empty());
    EXPECT_EQ(s.kapitola, 0);
    EXPECT_EQ(s.od, 1);
    MemorySink secondOut;
    LinkOutput again{secondOut, nullptr, BaseAddress("bible.test"), {}};
    Preved(s, again);
    ConversionOptions options;
    options.cesta = true;
    options.forms = forms.get();
    options.host = "bible.test";
    // The measure is a separate conversion with the same options, so a trace of the first page
    // that reached the output would show as a difference.
    EXPECT_EQ(secondOut.bytes(), ConvertToString(second, options));
    // Checked apart from the comparison: the link on Jan needs the forms and its absolute address
    // needs cesta, so both have outlived the second load.
    EXPECT_NE(secondOut.bytes().find("http://bible.test/~mirtok/BIBLE/J.HTM#3:16\">Jan"), std::string::npos);
}

TEST_P(ConversionCases, GivesExpectedOutput)
{
    odkaz_testing::WriteSeed(GetParam().input);
    EXPECT_EQ(Convert(GetParam().input), GetParam().expected);
}

// Linked text keeps its bytes while the address holds the plain numbers: 1,02 gives #1:2 and 1,+5
// gives #1:5. A semicolon lets 3,4 go on under GN, but a word such as "a" ends the list and leaves
// 5,6 plain. The case names become part of the test names, so googletest needs each to be unique.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConversionCases,
    ::testing::Values(Case{"ChapterAlone", "x Mt 5 x", "x " + A("MT.HTM#5", "Mt 5") + " x"},
                      Case{"DiacriticsKeptInText", "x \x8E 23,1 x", "x " + A("Z.HTM#23:1", "\x8E 23,1") + " x"},
                      Case{"LeadingZeroKept", "x Gn 1,02 x", "x " + A("GN.HTM#1:2", "Gn 1,02") + " x"},
                      Case{"PlusSignKept", "x Gn 1,+5 x", "x " + A("GN.HTM#1:5", "Gn 1,+5") + " x"},
                      Case{"ChapterAboveRange", "x Gn 300,2 x", "x Gn 300,2 x"},
                      Case{"SecondChapterWithoutBook", "x Gn 1,2; 3,4 x",
                           "x " + A("GN.HTM#1:2", "Gn 1,2") + "; " + A("GN.HTM#3:4", "3,4") + " x"},
                      Case{"ParenthesisBetweenBookAndChapter", "Gn (1,2)", "Gn (" + A("GN.HTM#1:2", "1,2") + ")"},
                      Case{"LineEndBetweenBookAndChapter", "Gn\r\n1,2", A("GN.HTM#1:2", "Gn\r\n1,2")},
                      Case{"BookAfterTag", "<P>Gn 1,2</P>", "<P>" + A("GN.HTM#1:2", "Gn 1,2") + "</P>"},
                      Case{"WordEndsCitation", "Gn je kniha z roku 1999", "Gn je kniha z roku 1999"},
                      Case{"WordEndsList", "Gn 1,2 a 5,6", A("GN.HTM#1:2", "Gn 1,2") + " a 5,6"},
                      Case{"ChapterRange", "x Gn 1-3 x", "x " + A("GN.HTM#1", "Gn 1") + "-" + A("GN.HTM#3", "3") + " x"},
                      Case{"PeriodAfterFirstNumberSeparatesChapterAndVerse", "x 1K 13.4 x",
                           "x " + A("1K.HTM#13:4", "1K 13.4") + " x"},
                      Case{"TrailingPeriodStaysPlain", "x Gn 1,2. y", "x " + A("GN.HTM#1:2", "Gn 1,2") + ". y"},
                      Case{"TrailingCommaLinksNothing", "x Gn 5, y", "x Gn 5, y"},
                      Case{"BookLeavesNoChapter", "Mt 5,3; Gn 1-3",
                           A("MT.HTM#5:3", "Mt 5,3") + "; " + A("GN.HTM#1", "Gn 1") + "-" + A("GN.HTM#3", "3")},
                      Case{"CitationAtStart", "Gn 1,2", A("GN.HTM#1:2", "Gn 1,2")},
                      Case{"ListOfChapters", "Mt 5,3-12; 6,1-4; 7,1",
                           A("MT.HTM#5:3", "Mt 5,3") + "-" + A("MT.HTM#5:12", "12") + "; " + A("MT.HTM#6:1", "6,1") + "-" +
                               A("MT.HTM#6:4", "4") + "; " + A("MT.HTM#7:1", "7,1")},
                      Case{"NoBookNoLink", "<P>1,2 and 3</P>", "<P>1,2 and 3</P>"}),
    odkaz_testing::CaseName{});

}  // namespace
}  // namespace citation
