// The rules that keep links right on pages nobody tuned for: verse lists in the colon style,
// ordinals and numbered books written apart, chapters alone, the canon, the books of one chapter
// cited by verse alone, the three books that are everyday words, and the smaller mends; each with the cases that must stay plain. Every case
// gives the same output on the reference path, and the library lists exactly its anchors.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/page_encoding.hpp"
#include "odkaz/odkaz.hpp"
#include "testing/anchor_text.hpp"
#include "testing/conversion_case.hpp"
#include "testing/conversion_invariant.hpp"
#include "testing/fuzz_seeds.hpp"

namespace citation {
namespace {

using testing::A;
using testing::kEnDash;
using testing::Pick;
using testing::ReferenceOutput;
using Case = testing::ConversionCase;

// The fixture holds no state: the one test body below runs for the Case values of the eight suites
// instantiated on it. A Case is a name, the input bytes and the full expected page; the name
// becomes part of the test's name, so it must be alphanumeric and unique within its suite, though
// two suites may both have a "Range".
class CitationRules : public ::testing::TestWithParam<Case> {};

// Counts how often a text occurs, used to learn the number of anchors from the expected page
// itself, so a new case needs no separate count. It relies on the inputs holding no anchors of
// their own, since one would be counted too.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The search resumes one character after the last hit, so overlapping hits would count as
    // well; the anchor opening it is called with cannot overlap itself.
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST_P(CitationRules, GivesExpectedOutput)
{
    const Case& c = GetParam();
    // Comes before the comparisons, and these are EXPECT and not ASSERT, so a case that fails
    // still hands over its input and reports on all three.
    odkaz_testing::WriteSeed(c.input);
    EXPECT_EQ(ConvertToString(c.input), c.expected);
    EXPECT_EQ(ReferenceOutput(c.input), c.expected);
    // Compares the number of citations with the number of anchors; the addresses and the linked
    // text are held by the two string comparisons above. A case that must stay plain expects zero
    // here.
    EXPECT_EQ(odkaz::find_citations(c.input).size(), Count(c.expected, "<A HREF="));
}

// After a citation with a colon, the comma lists verses: in "J 3:16, 18" the 18 is verse 18 of
// chapter 3. A number with its own colon changes the chapter, so in "Mt 4:23-5:2,6" the 6 belongs
// to chapter 5. After a semicolon the comma may again join chapter and verse, as in "J 3:16; 4,5".
// A colon pair after a word, as in "v 10:30", no longer belongs to the citation. The literal is
// cut after 0x8E because a hex escape would take the following d as a further digit.
INSTANTIATE_TEST_SUITE_P(
    ColonStyle, CitationRules,
    ::testing::Values(Case{"CommaListsVerses", "J 3:16, 18", A("J.HTM#3:16", "J 3:16") + ", " + A("J.HTM#3:18", "18")},
                      Case{"RangesListed", "Iz 40:1-3,5-8",
                           A("IZ.HTM#40:1", "Iz 40:1") + "-" + A("IZ.HTM#40:3", "3") + "," + A("IZ.HTM#40:5", "5") + "-" +
                               A("IZ.HTM#40:8", "8")},
                      Case{"ChapterAfterDash", "Mt 4:23-5:2,6",
                           A("MT.HTM#4:23", "Mt 4:23") + "-" + A("MT.HTM#5:2", "5:2") + "," + A("MT.HTM#5:6", "6")},
                      Case{"ChapterAfterComma", "J 3:16, 4:2", A("J.HTM#3:16", "J 3:16") + ", " + A("J.HTM#4:2", "4:2")},
                      Case{"CommaStyleAfterSemicolon", "J 3:16; 4,5", A("J.HTM#3:16", "J 3:16") + "; " + A("J.HTM#4:5", "4,5")},
                      Case{"CommaStyleStays", "Gn 1,2-5.7; 3,4",
                           A("GN.HTM#1:2", "Gn 1,2") + "-" + A("GN.HTM#1:5", "5") + "." + A("GN.HTM#1:7", "7") + "; " +
                               A("GN.HTM#3:4", "3,4")},
                      Case{"ColonAndRange",
                           "\x8E"
                           "d 10:32-34",
                           A("ZD.HTM#10:32",
                             "\x8E"
                             "d 10:32") +
                               "-" + A("ZD.HTM#10:34", "34")},
                      Case{"TimeIsNoVerse", "Mt 5,3 v 10:30 hodin", A("MT.HTM#5:3", "Mt 5,3") + " v 10:30 hodin"}),
    odkaz_testing::CaseName{});

// A number before a book's letters may be a verse of the citation before it or the numeral of the
// book. In "Mt 5,3; 2 Pt 1,19" it goes with Pt, and the link starts at the 2. In "Gn 1, 1 Pa 5,1"
// taking the 1 for Pa leaves the comma without a verse, so "Gn 1" gets no link. A numeral that
// fits no book is left out: "4 J 3,16" links from the J, while "12 Pt 1,1" stays plain because Pt
// needs its number. A number with a period before a lowercase word, "12. ned...", is an ordinal,
// yet "16. 20" still lists verses.
INSTANTIATE_TEST_SUITE_P(
    OrdinalsAndNumberedBooks, CitationRules,
    ::testing::Values(
        Case{"NumeralWithPeriod", "Mt 5,3; 1. K 13,4", A("MT.HTM#5:3", "Mt 5,3") + "; " + A("1K.HTM#13:4", "1. K 13,4")},
        Case{"NumeralWithoutPeriod", "Mt 5,3; 2 Pt 1,19", A("MT.HTM#5:3", "Mt 5,3") + "; " + A("2PT.HTM#1:19", "2 Pt 1,19")},
        Case{"AfterAVerseSeparator", "\xD8 8,28- 2. Tm 3,16",
             A("R.HTM#8:28", "\xD8 8,28") + "- " + A("2TM.HTM#3:16", "2. Tm 3,16")},
        Case{"AfterAChapterComma", "Gn 1, 1 Pa 5,1", "Gn 1, " + A("1PA.HTM#5:1", "1 Pa 5,1")},
        Case{"OneLetterBook", "Mt 5,3; 1 J 2,1", A("MT.HTM#5:3", "Mt 5,3") + "; " + A("1J.HTM#2:1", "1 J 2,1")},
        Case{"RomanNumerals", "I. K 1,2; II. K 5,17", A("1K.HTM#1:2", "I. K 1,2") + "; " + A("2K.HTM#5:17", "II. K 5,17")},
        Case{"NonBreakingSpace", "x 1&nbsp;K 13,4", "x " + A("1K.HTM#13:4", "1&nbsp;K 13,4")},
        Case{"ReadingOrdinal", "(Sk 1,8). 2. \xE8ten\xED", "(" + A("SK.HTM#1:8", "Sk 1,8") + "). 2. \xE8ten\xED"},
        Case{"SundayOrdinal", "Mt 5,3. 12. ned\xECle", A("MT.HTM#5:3", "Mt 5,3") + ". 12. ned\xECle"},
        Case{"OrdinalAfterNa", "Na 1. m\xEDst\xEC", "Na 1. m\xEDst\xEC"},
        Case{"OrdinalAfterZa", "Za 2. sv\xECtov\xE9 v\xE1lky", "Za 2. sv\xECtov\xE9 v\xE1lky"},

        Case{"VerseBeforeAVerse", "Mt 5, 13 \x96 16. 20",
             A("MT.HTM#5:13", "Mt 5, 13") + " \x96 " + A("MT.HTM#5:16", "16") + ". " + A("MT.HTM#5:20", "20")},
        Case{"OrdinalInBrackets", "Ester (12. ned\xECle)", "Ester (12. ned\xECle)"},
        Case{"NoNumeralAboveThree", "4 J 3,16", "4 " + A("J.HTM#3:16", "J 3,16")},
        Case{"NoNumeralOfMoreDigits", "12 Pt 1,1", "12 Pt 1,1"},
        Case{"LoneIWithoutPeriodIsAWord", "I J 3,16", "I " + A("J.HTM#3:16", "J 3,16")},
        Case{"NumeralAgainstAWord", "x2 Pt 1,1", "x2 Pt 1,1"}, Case{"BookWithoutChapter", "x 2 Pt y", "x 2 Pt y"},
        Case{"PeriodBeforeCapitalEndsASentence", "\x8E 23. 1 J 1,9",
             A("Z.HTM#23", "\x8E 23") + ". " + A("1J.HTM#1:9", "1 J 1,9")}),
    odkaz_testing::CaseName{});

// A chapter without a verse is linked, and a period after it stays outside the link. What a later
// number means depends on what came before: in 0x8E "23; 120-134" no verse was given, so 120 and
// 134 are chapters, but in "Mt 5,3; 6-7" they are verses of chapter 5. The end of a range may
// bring its own verse, as in "Mt 4-5,2". When the end lies outside the book the start loses its
// link too: Matthew has 28 chapters, so "Mt 27-29" is wholly plain.
INSTANTIATE_TEST_SUITE_P(
    ChaptersAlone, CitationRules,
    ::testing::Values(Case{"SentencePeriod", "\x8E 23.", A("Z.HTM#23", "\x8E 23") + "."},
                      Case{"SentencePeriodBeforeACapital", "Viz Mt 5. Tam", "Viz " + A("MT.HTM#5", "Mt 5") + ". Tam"},
                      Case{"SentencePeriodBeforeMarkup", "Viz Mt 5.</p>", "Viz " + A("MT.HTM#5", "Mt 5") + ".</p>"},
                      Case{"Range", "\x8E 120-134", A("Z.HTM#120", "\x8E 120") + "-" + A("Z.HTM#134", "134")},
                      Case{"RangeWithEnDash", "Lv 13" + kEnDash + "14", A("LV.HTM#13", "Lv 13") + kEnDash + A("LV.HTM#14", "14")},
                      Case{"SpacedRange", "Mt 5 - 7", A("MT.HTM#5", "Mt 5") + " - " + A("MT.HTM#7", "7")},
                      Case{"RangeIntoAVerse", "Mt 4-5,2", A("MT.HTM#4", "Mt 4") + "-" + A("MT.HTM#5:2", "5,2")},
                      Case{"RangeAfterAChapterAlone", "\x8E 23; 120-134",
                           A("Z.HTM#23", "\x8E 23") + "; " + A("Z.HTM#120", "120") + "-" + A("Z.HTM#134", "134")},
                      Case{"VersesAfterAVerse", "Mt 5,3; 6-7",
                           A("MT.HTM#5:3", "Mt 5,3") + "; " + A("MT.HTM#5:6", "6") + "-" + A("MT.HTM#5:7", "7")},
                      Case{"PeriodBetweenChapterAndVerse", "x 1K 13.4 x", "x " + A("1K.HTM#13:4", "1K 13.4") + " x"},
                      Case{"RangeBeyondTheBook", "Mt 27-29", "Mt 27-29"}),
    odkaz_testing::CaseName{});

// A reference is linked when the chapter and verse exist in at least one of the known
// versifications, which is why psalm 151, Mal 3,24 and Jl 4,21 pass while psalm 152 does not. This
// also keeps years, roads and prices plain. The bounds are tested on both sides: Gn 50,26 is
// linked and Gn 50,27 is not. A bad verse ends the whole citation: in "Mt 5,3-60; 6,1" the 3 keeps
// its link, but 6,1 stays plain although that verse exists.
INSTANTIATE_TEST_SUITE_P(
    Canon, CitationRules,
    ::testing::Values(Case{"ChapterBeyondTheBook", "Gn 51,1", "Gn 51,1"},
                      Case{"LastChapterAndVerse", "Gn 50,26", A("GN.HTM#50:26", "Gn 50,26")},
                      Case{"VerseBeyondTheChapter", "Gn 50,27", "Gn 50,27"}, Case{"ChapterAloneBeyondTheBook", "Mt 29", "Mt 29"},
                      Case{"LastChapterAlone", "Mt 28", A("MT.HTM#28", "Mt 28")}, Case{"Year", "Mt 2010", "Mt 2010"},
                      Case{"Road", "R 43", "R 43"}, Case{"Price", "Z 400 K\xE8", "Z 400 K\xE8"},
                      Case{"Amount",
                           "Za 665 tis\xED"
                           "c",
                           "Za 665 tis\xED"
                           "c"},
                      Case{"Figures", "Z 400 na 300", "Z 400 na 300"},
                      Case{"AnyVersificationHolds", "\x8E 151; Mal 3,24; Jl 4,21; \x8E 119,176",
                           A("Z.HTM#151", "\x8E 151") + "; " + A("MAL.HTM#3:24", "Mal 3,24") + "; " +
                               A("JL.HTM#4:21", "Jl 4,21") + "; " + A("Z.HTM#119:176", "\x8E 119,176")},
                      Case{"NoVersificationHolds", "\x8E 152; \x8E 119,177", "\x8E 152; \x8E 119,177"},
                      Case{"ABadVerseEndsTheCitation", "Mt 5,3-60; 6,1", A("MT.HTM#5:3", "Mt 5,3") + "-60; 6,1"},
                      Case{"NumberedBook", "1J 6,1; 2 Pt 3,18", "1J 6,1; " + A("2PT.HTM#3:18", "2 Pt 3,18")}),
    odkaz_testing::CaseName{});

// In these books a lone number is a verse, and the address gets chapter 1 added: "Fm 10" goes to
// 1:10 and "Fm 1" to 1:1. Once a comma or colon with a verse follows, the first number is the
// chapter and must be 1, so "Fm 1,10" goes to 1:10 as well, while "Fm 2,1" and "Fm 10 ,5" stay
// plain. Fm has 25 verses and Abd 21, hence the limits tried with 30 and 22. Unlike a range of
// chapters, "Fm 5-30" keeps the link on its valid start.
INSTANTIATE_TEST_SUITE_P(
    BooksOfOneChapter, CitationRules,
    ::testing::Values(
        Case{"VerseAlone", "Fm 10", A("FM.HTM#1:10", "Fm 10")},
        Case{"EveryBookOfOneChapter", "Abd 21; 2J 13; 3Jan 14",
             A("ABD.HTM#1:21", "Abd 21") + "; " + A("2J.HTM#1:13", "2J 13") + "; " + A("3JAN.HTM#1:14", "3Jan 14")},
        Case{"VerseOne", "Fm 1", A("FM.HTM#1:1", "Fm 1")},
        Case{"Range", "Fm 1-16", A("FM.HTM#1:1", "Fm 1") + "-" + A("FM.HTM#1:16", "16")},
        Case{"SpacedRange", "Abd 1 " + kEnDash + " 4", A("ABD.HTM#1:1", "Abd 1") + " " + kEnDash + " " + A("ABD.HTM#1:4", "4")},
        Case{"List", "Fm 4.6", A("FM.HTM#1:4", "Fm 4") + "." + A("FM.HTM#1:6", "6")},
        Case{"FurtherVerses", "Fm 3; 5-7", A("FM.HTM#1:3", "Fm 3") + "; " + A("FM.HTM#1:5", "5") + "-" + A("FM.HTM#1:7", "7")},
        Case{"BeforeASentencePeriod", "Fm 3. Potom", A("FM.HTM#1:3", "Fm 3") + ". Potom"},
        Case{"ChapterAndVerse", "Fm 1,10; Fm 1:10; Fm 1, 10",
             A("FM.HTM#1:10", "Fm 1,10") + "; " + A("FM.HTM#1:10", "Fm 1:10") + "; " + A("FM.HTM#1:10", "Fm 1, 10")},
        Case{"SpaceBeforeTheComma", "Fm 1 ,5", A("FM.HTM#1:5", "Fm 1 ,5")},
        Case{"ColonStyleList", "Fm 1:10, 12", A("FM.HTM#1:10", "Fm 1:10") + ", " + A("FM.HTM#1:12", "12")},
        Case{"GluedChapterAndVerse", "Fm1,10", A("FM.HTM#1:10", "Fm1,10")},
        Case{"OtherBooksKeepTheirChapters", "Fm 10; Mt 5", A("FM.HTM#1:10", "Fm 10") + "; " + A("MT.HTM#5", "Mt 5")},
        Case{"VerseBeyondTheBook", "Fm 30", "Fm 30"}, Case{"VerseBeyondObadiah", "Abd 22", "Abd 22"},
        Case{"NoVerseNought", "Fm 0", "Fm 0"}, Case{"RangeBeyondTheBook", "Fm 5-30", A("FM.HTM#1:5", "Fm 5") + "-30"},
        Case{"SecondChapter", "Fm 2,1", "Fm 2,1"}, Case{"SecondChapterBeforeASpacedComma", "Fm 10 ,5", "Fm 10 ,5"},
        Case{"OtherBooksChapterAloneBeyond", "Mt 29", "Mt 29"}),
    odkaz_testing::CaseName{});

// Za, Z and Na are also Czech prepositions, so what follows the number decides. A lowercase word
// makes the whole plain, even when the numbers look like chapter and verse ("Za 2,5 milionu") or
// like a range ("Za 2-3"), and dates stay plain too. At the end of the text, or before a period
// and a capital, they are read as books. The last two cases show that books which are not such
// words, 0x8E and Mt, keep their link before a lowercase "je".
INSTANTIATE_TEST_SUITE_P(
    EverydayWords, CitationRules,
    ::testing::Values(Case{"ZaBeforeAWord", "Za 5 let", "Za 5 let"}, Case{"ZBeforeAWord", "Z 3 stran", "Z 3 stran"},
                      Case{"NaBeforeAWord", "Na 2 dny", "Na 2 dny"},
                      Case{"DateAfterNa", "Na 1. 12. se kon\xE1", "Na 1. 12. se kon\xE1"},
                      Case{"DateAfterZa", "Za 2. 3. 2020", "Za 2. 3. 2020"},
                      Case{"SentenceBeforeAnOrdinal", "\x8E 23. 1. \xE8ten\xED", A("Z.HTM#23", "\x8E 23") + ". 1. \xE8ten\xED"},
                      Case{"DecimalBeforeAWord", "Za 2,5 milionu", "Za 2,5 milionu"},
                      Case{"RangeBeforeAWord",
                           "Za 2-3 t\xFD"
                           "dny",
                           "Za 2-3 t\xFD"
                           "dny"},
                      Case{"ZaAlone", "Za 5", A("ZA.HTM#5", "Za 5")}, Case{"ZaWithVerse", "Za 5,3", A("ZA.HTM#5:3", "Za 5,3")},
                      Case{"NaBeforeACapital", "Na 3. Potom", A("NA.HTM#3", "Na 3") + ". Potom"},
                      Case{"WithDiacriticsBeforeAWord", "\x8E 23 je", A("Z.HTM#23", "\x8E 23") + " je"},
                      Case{"OtherBookBeforeAWord", "Mt 5 je", A("MT.HTM#5", "Mt 5") + " je"}),
    odkaz_testing::CaseName{});

// These cases come in near pairs where one character changes the reading, so change them together.
// "Iz 40 ,1-5" takes the comma as the verse separator, but with spaces on both sides just the
// chapter is linked. In "Gn 1,2-3, 5" the comma joins 3 and 5 into chapter 3, verse 5, while in
// "Kaz 3, 1-8, v" a word follows and the comma stays text. In parentheses after a psalm, a number
// one lower is its other numbering and stays plain (114 and 113), whereas 25 after 23 is a further
// psalm and is linked.
INSTANTIATE_TEST_SUITE_P(
    SmallerMends, CitationRules,
    ::testing::Values(
        Case{"SpaceBeforeComma", "Iz 40 ,1-5", A("IZ.HTM#40:1", "Iz 40 ,1") + "-" + A("IZ.HTM#40:5", "5")},
        Case{"SpacesAroundCommaLeaveTheChapterAlone", "Iz 40 , 1-5", A("IZ.HTM#40", "Iz 40") + " , 1-5"},
        Case{"SpaceBeforeAChapterAndVerse", "Iz 40 ,3:16", A("IZ.HTM#40", "Iz 40") + " ,3:16"},
        Case{"SpaceBeforeACommaAndAWord", "Mt 5 ,x", A("MT.HTM#5", "Mt 5") + " ,x"},
        Case{"CommaAfterTheLastVerse", "Kaz 3, 1-8, v \xFAter\xFD",
             A("KAZ.HTM#3:1", "Kaz 3, 1") + "-" + A("KAZ.HTM#3:8", "8") + ", v \xFAter\xFD"},
        Case{"CommaAfterASpacedRange", "Mt 6, 25 " + kEnDash + " 34, kde",
             A("MT.HTM#6:25", "Mt 6, 25") + " " + kEnDash + " " + A("MT.HTM#6:34", "34") + ", kde"},
        Case{"CommaBeforeAVerse", "Gn 1,2-3, 5", A("GN.HTM#1:2", "Gn 1,2") + "-" + A("GN.HTM#3:5", "3, 5")},
        Case{"CommaAfterAChapterAlone", "x Gn 5, y", "x Gn 5, y"},
        Case{"WordWithAPeriod", "Mt 5,3 tzv. 6", A("MT.HTM#5:3", "Mt 5,3") + " tzv. 6"},
        Case{"WordEndingASentence", "Gn 1,2 Praha. 5", A("GN.HTM#1:2", "Gn 1,2") + " Praha. 5"},
        Case{"BookAgainstAChapterAndComma", "Mt5, 3", A("MT.HTM#5:3", "Mt5, 3")},
        Case{"MarkAlone", "Ex 25,30; [+]29,33", A("EX.HTM#25:30", "Ex 25,30") + "; [+]" + A("EX.HTM#29:33", "29,33")},
        Case{"PartsOfAVerse", "\x8E 98,2-3ab.3cd",
             A("Z.HTM#98:2", "\x8E 98,2") + "-" + A("Z.HTM#98:3", "3ab") + "." + A("Z.HTM#98:3", "3cd")},
        Case{"UnorderedLettersAreNoSuffix", "Mt 5,3ba", "Mt 5,3ba"},
        Case{"PsalmsOtherNumber", "\x8E 114 (113); 118 (117A); \x8E 51,3 (50,3)",
             A("Z.HTM#114", "\x8E 114") + " (113); " + A("Z.HTM#118", "118") + " (117A); " + A("Z.HTM#51:3", "\x8E 51,3") +
                 " (50,3)"},
        Case{"OtherPsalmInParentheses", "\x8E 23 (25)", A("Z.HTM#23", "\x8E 23") + " (" + A("Z.HTM#25", "25") + ")"},
        Case{"OtherBookInParentheses", "Mt 5 (6)", A("MT.HTM#5", "Mt 5") + " (" + A("MT.HTM#6", "6") + ")"},
        Case{"MarkedVerse", "Mi 5,[+1].2", A("MI.HTM#5:1", "Mi 5,[+1") + "]." + A("MI.HTM#5:2", "2")}),
    odkaz_testing::CaseName{});

// The bytes 0xC5 0xBD are one letter in UTF-8 and two characters in Windows-1250, so the same text
// is a citation under one reading and plain under the other. In the second case the lone 0x8E is
// not valid UTF-8, which turns the whole page to Windows-1250: the first citation is linked and
// the second is not. In the third the declared charset decides, although the bytes would be valid
// UTF-8.
INSTANTIATE_TEST_SUITE_P(Utf8WithoutCharset, CitationRules,
                         ::testing::Values(Case{"ValidUtf8",
                                                "<p>\xC5\xBD 23,1 a P\xC5\x99 3,5\xE2\x80\x93"
                                                "7</p>",
                                                "<p>" + A("Z.HTM#23:1", "\xC5\xBD 23,1") + " a " +
                                                    A("PR.HTM#3:5", "P\xC5\x99 3,5") + "\xE2\x80\x93" + A("PR.HTM#3:7", "7") +
                                                    "</p>"},
                                           Case{"Windows1250", "<p>\x8E 23,1 a \xC5\xBD 23,2</p>",
                                                "<p>" + A("Z.HTM#23:1", "\x8E 23,1") + " a \xC5\xBD 23,2</p>"},
                                           Case{"DeclaredCharsetWins", "<meta charset=\"windows-1250\"><p>\xC5\xBD 23,1</p>",
                                                "<meta charset=\"windows-1250\"><p>\xC5\xBD 23,1</p>"}),
                         odkaz_testing::CaseName{});

// Without a declaration, a page is taken for UTF-8 when all its bytes are well formed and at least
// one character needs more than one byte; otherwise it is Windows-1250. The bad sequences are the
// ones a check of lead and continuation bits alone would let through, such as overlong forms and
// surrogates, next to plainly broken ones. The last two rows show a declaration overruling the
// bytes in both directions.
TEST(PageEncodingWithoutCharset, Utf8ThroughoutWithAMultibyteCharacter)
{
    const struct {
        // Owns its bytes because one row is joined from temporary strings; a view would point to
        // freed memory by the time the loop reads it.
        std::string page;
        PageEncoding encoding;
    } cases[] = {
        {"\xC5\xBD", PageEncoding::Utf8},  // two bytes
        {"\xE2\x80\x93 x", PageEncoding::Utf8},  // three
        {"\xF0\x9F\x99\x82", PageEncoding::Utf8},  // four
        {std::string(100, 'a') + "\xC3\xA1" + std::string(13, 'b'), PageEncoding::Utf8},  // across the ASCII runs
        {"Mt 5,3", PageEncoding::Windows1250},  // ASCII alone: no sign either way
        {"", PageEncoding::Windows1250},
        {"\xC5\xBD \x8E", PageEncoding::Windows1250},  // a Windows-1250 letter after a UTF-8 one
        {"\xC5", PageEncoding::Windows1250},  // cut short
        {"\xC0\xAF", PageEncoding::Windows1250},  // overlong
        {"\xE0\x80\xAF", PageEncoding::Windows1250},  // overlong
        {"\xED\xA0\x80", PageEncoding::Windows1250},  // a surrogate
        {"\xF4\x90\x80\x80", PageEncoding::Windows1250},  // above U+10FFFF
        {"\xE2\x80x", PageEncoding::Windows1250},  // no continuation byte
        {"<meta charset=iso-8859-2>\xC5\xBD", PageEncoding::Windows1250},  // declared otherwise
        {"<meta charset=utf-8>\x8E", PageEncoding::Utf8},  // declared so
    };
    // Detection yields a charset and EncodingOf maps it to one of the two encodings the conversion
    // reads, so the page declared as iso-8859-2 also ends as Windows-1250. The page's bytes are
    // printed with a failure, since the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(
            EncodingOf(DetectPageCharset(std::span(reinterpret_cast<const std::uint8_t*>(c.page.data()), c.page.size())).charset),
            c.encoding)
            << c.page;
}

// The skip stops, with the table alone, where the table's forms may begin: every book of the
// table as before, and the rests of its numbered books after their numbers ("Pt" of "2 Pt").
TEST(CitationRulesSkip, TableFormsStartWhereTheTableAndItsNumberedRestsBegin)
{
    // The start pairs are kept per encoding, as a book's first letter may be one byte in
    // Windows-1250 and two in UTF-8, so both sets need the check.
    for (PageEncoding e : {PageEncoding::Windows1250, PageEncoding::Utf8}) {
        const BookStartPairs& forms = TableForms().StartPairs(e);
        // The counters are int and are narrowed inside the loop: a one-byte counter would wrap
        // from 255 to 0 and the loop would never end.
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const auto a = static_cast<std::uint8_t>(first);
                const auto b = static_cast<std::uint8_t>(second);
                // The check goes one way. A pair the table allows must be allowed by its forms
                // too, or the skip would run past a book it used to find; the forms may allow more
                // pairs, which the rests below need.
                if (StartPairs(e).Allows(a, b)) {
                    ASSERT_TRUE(forms.Allows(a, b)) << first << ' ' << second;
                }
            }
        }
        // Two bytes are looked at, so the third character of "Pt " plays no part, while in "K ",
        // "S " and "J " the space is itself the second byte: a one-letter rest is tested with what
        // follows it. The letters are ASCII and so are the same bytes in both encodings.
        for (std::string_view rest : {"Pt ", "K ", "Kr", "Mak", "Pa", "S ", "Te", "Tm", "Jan", "J "})
            EXPECT_TRUE(forms.Allows(static_cast<std::uint8_t>(rest[0]), static_cast<std::uint8_t>(rest[1]))) << rest;
    }
}

// Pages made of the pieces these rules look at, across item and block edges: both paths agree,
// every byte is kept, and a second run changes nothing.
TEST(CitationRulesOnGeneratedPages, KeepEveryByteAndAgree)
{
    // Pieces are drawn with equal chance, so the space listed three times comes up more often.
    // Several end in the middle of a citation, such as "3:16," or "1,", so that the next piece
    // decides how they are read. The lone high bytes make a page invalid as UTF-8. Adding,
    // removing or moving an entry changes the pages drawn from the same seed, and with them the
    // number of anchors checked at the end.
    static const std::vector<std::string> pieces = {"Mt",
                                                    "Gn",
                                                    "J",
                                                    "\x8E",
                                                    "\xC5\xBD",
                                                    "Za",
                                                    "Na",
                                                    "Z",
                                                    "Pt",
                                                    "Tm",
                                                    "K",
                                                    "Kr",
                                                    "Pa",
                                                    "S",
                                                    "Jan",
                                                    "Mak",
                                                    "Fm",
                                                    "Abd",
                                                    "3Jan",
                                                    "1",
                                                    "2",
                                                    "3",
                                                    "4",
                                                    "1.",
                                                    "2.",
                                                    "12.",
                                                    "I.",
                                                    "II",
                                                    "III",
                                                    "5",
                                                    "23",
                                                    "51",
                                                    "150",
                                                    "400",
                                                    "2010",
                                                    "3:16",
                                                    "3:16,",
                                                    "4:23-5:2,6",
                                                    "1,2",
                                                    "1,",
                                                    "5-7",
                                                    "5,5",
                                                    "+1",
                                                    "+",
                                                    "%",
                                                    "1-8,",
                                                    ",1-5",
                                                    ",",
                                                    ".",
                                                    "-",
                                                    "\x96",
                                                    ":",
                                                    ";",
                                                    "[",
                                                    "]",
                                                    "(",
                                                    ")",
                                                    " ",
                                                    " ",
                                                    " ",
                                                    "  ",
                                                    "&nbsp;",
                                                    "\xA0",
                                                    "\r\n",
                                                    "<p>",
                                                    "</b>",
                                                    "let",
                                                    "\xE8ten\xED",
                                                    "ned\xECle",
                                                    "Tam",
                                                    "tzv.",
                                                    "Praha.",
                                                    "3ab",
                                                    "(22)",
                                                    "(113A)",
                                                    "(50,3)",
                                                    "v",
                                                    "a",
                                                    std::string(61, 'x'),
                                                    std::string(30, ' ')};
    // The fixed seed makes a failure repeatable. The engine's numbers are set by the standard but
    // the results of uniform_int_distribution are not, so another standard library may build other
    // pages from the same seed.
    std::mt19937 rng(20261224);
    std::size_t anchors = 0;
    for (int round = 0; round < 3000; ++round) {
        // One round in four declares UTF-8, whatever bytes follow. The rest leave the encoding to
        // detection: a page with the two-byte letter and no lone high byte is read as UTF-8, one
        // with 0x8E as Windows-1250.
        std::string page = round % 4 == 3 ? "<meta charset=utf-8>" : "";
        // Zero is allowed, so empty pages and pages holding just the declaration are converted
        // too.
        const int length = std::uniform_int_distribution<int>(0, 150)(rng);
        for (int k = 0; k < length; ++k) {
            page += Pick(rng, pieces);
            if (rng() % 3 != 0) page += ' ';  // most pieces stand apart, some run together
        }
        // A view into page, shared by the sink and the conversion, so page must not change until
        // the checks of this round are done.
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(page.data()), page.size());
        // The sink gets the input before the conversion starts, because it judges what is written
        // against those bytes; Holds gives the verdict after Convert returns.
        testing::InvariantSink sink(bytes);
        testing::CountingDiagnostics diagnostics;
        ConversionOptions options;
        // The options keep a pointer, so the counter has to outlive the Convert call. The two
        // later runs of the round are made without these options and do not add to the count.
        options.diagnostics = &diagnostics;
        Convert(bytes, sink, options);
        // ASSERT leaves the test at the first bad page and prints it, instead of reporting on
        // thousands of further rounds.
        ASSERT_TRUE(sink.Holds()) << page;
        ASSERT_EQ(diagnostics.count, 0) << page;
        anchors += sink.anchors();
        // The second run reads the output with its anchors in place. It must neither link their
        // text again nor find a new citation beside them that the first run passed over, as either
        // would make the page grow with repeated runs.
        ASSERT_EQ(ConvertToString(sink.output()), sink.output()) << page;
        // The reference path starts from the original page, not from the output, so it is an
        // independent result for the same input.
        ASSERT_EQ(ReferenceOutput(page), sink.output()) << page;
    }
    // Guards against a pass that proves nothing: if the pieces stopped forming citations, the
    // checks above would hold on plain text alone. Over 3000 rounds the bound asks for more than
    // one anchor a page on average.
    EXPECT_GT(anchors, 3000u);
}

}  // namespace
}  // namespace citation
