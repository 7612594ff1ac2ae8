// The forms Czech authors write on pages the rules were never tuned on, kind by kind, each with
// the texts near it that must stay plain: an abbreviation's period, chapter.verse, a colon
// between spaces, a book against its chapter, verses joined by "a" and "+", the psalm's other
// number, numbered books and numeral words, no verse without its chapter, no chapter that goes
// back. Every case in UTF-8 and in Windows-1250, with the table alone or every family as it says,
// on the fast and the reference path, and through the library, which lists exactly its anchors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"
#include "odkaz/odkaz.hpp"
#include "testing/anchor_text.hpp"
#include "testing/conversion_case.hpp"
#include "testing/fuzz_seeds.hpp"
#include "testing/named_case.hpp"
#include "testing/page_transcoding.hpp"

namespace citation {
namespace {

using testing::A;

// The name comes from the base, which is why the helpers below need an inner pair of braces for
// it. Both texts are held in UTF-8 and converted in the test, so a case is written only once.
struct NextPageCase : odkaz_testing::NamedCase {
    bool everyFamily;
    std::string input;  // in UTF-8
    std::string expected;
};

// A case read with the book table alone, for spellings that need no further family of names.
NextPageCase Table(const char* name, std::string input, std::string expected)
{
    return {{name}, false, std::move(input), std::move(expected)};
}
// A case read with every family of book names, for spellings such as "Král." or "Jan".
NextPageCase All(const char* name, std::string input, std::string expected)
{
    return {{name}, true, std::move(input), std::move(expected)};
}
// A text in which nothing may be linked: the input is also the expected output, so the expected
// number of anchors is 0.
NextPageCase Plain(const char* name, bool everyFamily, const std::string& input) { return {{name}, everyFamily, input, input}; }

// The text in Windows-1250: every character of these cases has a byte there.
std::string Windows1250(const std::string& utf8)
{
    const std::string page = testing::Utf8ToWindows1250(utf8);
    // The conversion writes a question mark for a character it cannot map, so no case may contain
    // a question mark of its own.
    EXPECT_EQ(page.find('?'), std::string::npos) << utf8 << ": a character Windows-1250 cannot write";
    return page;
}

class NextPage : public ::testing::TestWithParam<NextPageCase> {};

// Takes each case through the UTF-8 page, the Windows-1250 page, the reference path and the
// library. The text after << in a failure tells which of them went wrong.
TEST_P(NextPage, LinksWhatThePageMeans)
{
    const NextPageCase& c = GetParam();
    // Static, so the forms are built once for all cases; it also keeps them alive while
    // options.forms holds only a raw pointer to them.
    static const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    ConversionOptions options;
    // A null pointer selects the table alone.
    options.forms = c.everyFamily ? all.get() : nullptr;
    // The meta tag declares UTF-8 and is put before input and expectation alike. The Windows-1250
    // page goes without one, as that is the default.
    const std::string utf8Page = "<meta charset=\"utf-8\">" + c.input;
    const std::string utf8Expected = "<meta charset=\"utf-8\">" + c.expected;
    const std::string page1250 = Windows1250(c.input);
    const std::string expected1250 = Windows1250(c.expected);
    odkaz_testing::WriteSeed(utf8Page);
    odkaz_testing::WriteSeed(page1250);
    EXPECT_EQ(ConvertToString(utf8Page, options), utf8Expected) << "UTF-8";
    EXPECT_EQ(ConvertToString(page1250, options), expected1250) << "Windows-1250";
    // Run with the same options on the same page as the check above, so if just one of the two
    // fails, the fast and the reference path have drifted apart.
    EXPECT_EQ(testing::ReferenceOutput(page1250, options), expected1250) << "reference path";

    odkaz::Options library;
    // The library picks the families by name, not by pointer; this choice has to match
    // options.forms above, or the counts below compare different readings.
    library.books = c.everyFamily ? "all" : "table";
    std::size_t anchors = 0;
    // Counts the anchors in the expected text. An input that already held a link in this spelling
    // would be counted too, so such a case does not belong here.
    for (std::size_t p = c.expected.find("<A HREF="); p != std::string::npos; p = c.expected.find("<A HREF=", p + 1)) ++anchors;
    // Only the number of citations is compared here; their offsets and targets are not.
    EXPECT_EQ(odkaz::find_citations(page1250, library).size(), anchors) << "library";
}

// A period after the abbreviation is accepted only if a verse follows: "Iz. 40,3" links, while
// "Mt. 5 lidé" and "Jan. 3 dny" could be a number of things and stay plain. Where it links, the
// period is part of the anchor's text.
INSTANTIATE_TEST_SUITE_P(AbbreviationsPeriod, NextPage,
                         ::testing::Values(Table("BeforeChapter", "Iz. 40,3", A("IZ.HTM#40:3", "Iz. 40,3")),
                                           All("NumberedBook", "viz 1. Král. 19,4", "viz " + A("1KR.HTM#19:4", "1. Král. 19,4")),
                                           All("AgainstChapter", "[Řím.8:19]", "[" + A("R.HTM#8:19", "Řím.8:19") + "]"),
                                           All("FullStopOfNameFamily", "Jer. 31,31", A("JR.HTM#31:31", "Jer. 31,31")),
                                           Plain("NoVerseNoCitation", false, "Mt. 5 lidé"),
                                           Plain("NameAndNumber", true, "Jan. 3 dny")),
                         odkaz_testing::CaseName{});

// What a period means depends on the citation's first separator. In "Lk 22.7–14, 21–23" it stands
// between chapter and verse, so the comma lists verses of chapter 22; in "Gn 1,2.5" the comma did
// that already and the period adds verse 5. "Na" and "Za" before a date must not turn the day and
// month into chapter and verse.
INSTANTIATE_TEST_SUITE_P(
    ChapterPeriodVerse, NextPage,
    ::testing::Values(Table("Range", "Mk 14.1–2", A("MK.HTM#14:1", "Mk 14.1") + "–" + A("MK.HTM#14:2", "2")),
                      Table("CommasListVerses", "Lk 22.7–14, 21–23",
                            A("LK.HTM#22:7", "Lk 22.7") + "–" + A("LK.HTM#22:14", "14") + ", " + A("LK.HTM#22:21", "21") + "–" +
                                A("LK.HTM#22:23", "23")),
                      Table("CommaStyleKeepsItsMeaning", "Gn 1,2.5", A("GN.HTM#1:2", "Gn 1,2") + "." + A("GN.HTM#1:5", "5")),
                      Plain("DateAfterAnEverydayWord", false, "Na 1.12. jsme"), Plain("FullDate", false, "Za 2.3.2020 jsme"),
                      Plain("NoVerseWithoutItsChapter", true, "Jakubova (22.-26. neděle)")),
    odkaz_testing::CaseName{});

// Spaces are allowed on either side of the colon, or none between book and chapter, as long as a
// number follows. "Jan 1415" is a name and a year: four digits are never a chapter.
INSTANTIATE_TEST_SUITE_P(SpacesAndNone, NextPage,
                         ::testing::Values(All("ColonBetweenSpaces", "Jan 12 : 1 – 50",
                                               A("J.HTM#12:1", "Jan 12 : 1") + " – " + A("J.HTM#12:50", "50")),
                                           Table("ColonAfterSpace", "Mt 5 :3", A("MT.HTM#5:3", "Mt 5 :3")),
                                           All("NoSpaceAfterTheBook", "Sir3,1", A("SI.HTM#3:1", "Sir3,1")),
                                           Table("NoSpaceAfterALetterWithDiacritics", "Žd12,1", A("ZD.HTM#12:1", "Žd12,1")),
                                           Plain("ColonBeforeAWord", false, "Mt 5: x"),
                                           Plain("FourDigitsAreNoChapter", true, "Jan 1415")),
                         odkaz_testing::CaseName{});

// After "a" a number is a verse only if it stands alone: the 36 in "1,29 a 36" links, but not the
// 7 before "dalších", the 5 in "5,6", or the 2 that belongs to "2 Kor", a book the table alone
// does not read. With "+" the chapter is kept as well: "68,2+4.6–7ab" gives verses 2, 4, 6 and 7
// of psalm 68.
INSTANTIATE_TEST_SUITE_P(
    JoinedVerses, NextPage,
    ::testing::Values(Table("A", "J 1,29 a 36", A("J.HTM#1:29", "J 1,29") + " a " + A("J.HTM#1:36", "36")),
                      Table("AAndAPeriod", "Mt 5,3 a 7.", A("MT.HTM#5:3", "Mt 5,3") + " a " + A("MT.HTM#5:7", "7") + "."),
                      Table("Plus", "Ž 68,2+4.6–7ab",
                            A("Z.HTM#68:2", "Ž 68,2") + "+" + A("Z.HTM#68:4", "4") + "." + A("Z.HTM#68:6", "6") + "–" +
                                A("Z.HTM#68:7", "7ab")),
                      Table("ACountedThing", "Mt 5,3 a 7 dalších", A("MT.HTM#5:3", "Mt 5,3") + " a 7 dalších"),
                      Table("AChapterAfterA", "Gn 1,2 a 5,6", A("GN.HTM#1:2", "Gn 1,2") + " a 5,6"),
                      Table("ANumberedBookAfterA", "Mt 5,3 a 2 Kor 5", A("MT.HTM#5:3", "Mt 5,3") + " a 2 Kor 5"),
                      Table("AAfterAChapterComma", "Sk 1, a 8", "Sk 1, a 8")),
    odkaz_testing::CaseName{});

// The number in brackets counts as the same psalm's other number when it is one lower, as in
// 19(18), 51 (50) and 114 (113). It is then not linked by itself, and the target uses the first
// number: "19(18),2" gives #19:2. In "51 (70), 3" the numbers are not neighbours, so 70 becomes a
// psalm of its own and the 3 stays plain.
INSTANTIATE_TEST_SUITE_P(
    PsalmsOtherNumber, NextPage,
    ::testing::Values(All("Against", "Žl 19(18),2–3", A("Z.HTM#19:2", "Žl 19(18),2") + "–" + A("Z.HTM#19:3", "3")),
                      Table("Spaced", "Ž 51 (50), 3-4", A("Z.HTM#51:3", "Ž 51 (50), 3") + "-" + A("Z.HTM#51:4", "4")),
                      Table("AfterAPsalmAlone", "Ž 114 (113); 118", A("Z.HTM#114", "Ž 114") + " (113); " + A("Z.HTM#118", "118")),
                      Table("NoOtherPsalm", "Ž 51 (70), 3", A("Z.HTM#51", "Ž 51") + " (" + A("Z.HTM#70", "70") + "), 3")),
    odkaz_testing::CaseName{});

// A number before a book name must not be taken for a chapter of the book before it, even when the
// name is not read: with the table alone the 2 of "2 Kor" stays plain instead of becoming Gn 2. In
// the same way "III J 1,2" must not shrink to "J 1,2". The plain cases hold everyday words, years
// and hymn numbers that look like a book and a chapter.
INSTANTIATE_TEST_SUITE_P(
    NumberedBooks, NextPage,
    ::testing::Values(Table("NumberedBookOfAnotherFamily", "Gn 1,1; 2 Kor 5,20", A("GN.HTM#1:1", "Gn 1,1") + "; 2 Kor 5,20"),
                      All("NumberedBookOfAFamily", "Gn 1,1; 2 Kor 5,20",
                          A("GN.HTM#1:1", "Gn 1,1") + "; " + A("2K.HTM#5:20", "2 Kor 5,20")),
                      Table("NumeralWord", "Druhá J 1,5", A("2J.HTM#1:5", "Druhá J 1,5")),
                      Table("NumeralWordWithoutDiacritics", "Druha J 1,5", A("2J.HTM#1:5", "Druha J 1,5")),
                      All("RomanWithoutPeriod", "II Kor 5,17", A("2K.HTM#5:17", "II Kor 5,17")),
                      All("RomanThree", "III Jan 1,2", A("3JAN.HTM#1:2", "III Jan 1,2")),
                      Table("NotJohnWhenTheNumberedBookIsNotRead", "III J 1,2", "III J 1,2"),
                      Plain("OrdinalBeforeAWord", false, "2. čtení"), Plain("EverydayWordAndDays", false, "Na 2 dny"),
                      Plain("NameAndYears", true, "Dan 12 let"), Plain("HymnNumber", true, "EZ 392")),
    odkaz_testing::CaseName{});

// A pair "x,y" after a dash or comma is chapter and verse only if x does not go back. In
// "63,16b-17,19b" 17 is below 63, so 17 and 19 are both verses of chapter 63; in "5,3-7,2" 7 is
// above 5, so the link goes to #7:2. The semicolon in the first case starts chapter 64 in the
// usual way. A comma before the next book is mere punctuation and leaves both citations whole.
INSTANTIATE_TEST_SUITE_P(
    CommasAfterVerses, NextPage,
    ::testing::Values(
        Table("NoChapterGoesBack", "Iz 63,16b-17,19b; 64,2b-7",
              A("IZ.HTM#63:16", "Iz 63,16b") + "-" + A("IZ.HTM#63:17", "17") + "," + A("IZ.HTM#63:19", "19b") + "; " +
                  A("IZ.HTM#64:2", "64,2b") + "-" + A("IZ.HTM#64:7", "7")),
        Table("VersesOfTheChapter", "1 K 13,4,5 x", A("1K.HTM#13:4", "1 K 13,4") + "," + A("1K.HTM#13:5", "5") + " x"),
        Table("ForwardChapterStays", "Mt 5,3-7,2", A("MT.HTM#5:3", "Mt 5,3") + "-" + A("MT.HTM#7:2", "7,2")),
        All("CommaBeforeTheNextBook", "Mt 13,4, Zj 21,4", A("MT.HTM#13:4", "Mt 13,4") + ", " + A("ZJ.HTM#21:4", "Zj 21,4")),
        Table("CommaBeforeAWord", "Gn 5, konec", "Gn 5, konec")),
    odkaz_testing::CaseName{});

}  // namespace
}  // namespace citation
