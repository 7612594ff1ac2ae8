// The citation forms Czech authors write: a space after the comma, dashes, verse suffixes,
// non-breaking spaces, apparatus marks, colons, markup that is never linked into, UTF-8 pages;
// and the cases that go wrong when those rules are applied too eagerly.
#include <gtest/gtest.h>

#include <string>

#include "citation/core/conversion.hpp"
#include "testing/anchor_text.hpp"
#include "testing/conversion_case.hpp"
#include "testing/fuzz_seeds.hpp"

namespace citation {
namespace {

using testing::A;
using testing::kEnDash;
using Case = testing::ConversionCase;

// Carries no state of its own; it only ties the one test body below to the case lists that follow.
// A new form needs just a new Case in the fitting list, with a name that is unique there.
class CitationForms : public ::testing::TestWithParam<Case> {};

// Runs with default options, so only the book table's own spellings are read, and compares the
// whole output. Text around an anchor is therefore checked as strictly as the anchor itself.
TEST_P(CitationForms, GivesExpectedOutput)
{
    odkaz_testing::WriteSeed(GetParam().input);
    EXPECT_EQ(ConvertToString(GetParam().input), GetParam().expected);
}

// The non-breaking space as the single byte Windows-1250 uses; the UTF-8 cases below spell it C2
// A0.
const std::string kNbsp = "\xA0";

// A takes the link target and the text inside the anchor. In "Mt 18, 21-35" the 35 has no chapter
// of its own and inherits 18, giving #18:35. When the comma after a chapter leads to a tag or a
// word instead of a verse, the whole citation stays plain: it does not fall back to a link to the
// chapter. "Gn 5, konec" shows this right after a citation that does link.
INSTANTIATE_TEST_SUITE_P(
    CommaWhitespaceVerse, CitationForms,
    ::testing::Values(Case{"OneAnchor", "x Sk 1, 8 x", "x " + A("SK.HTM#1:8", "Sk 1, 8") + " x"},
                      Case{"Range", "Mt 18, 21-35", A("MT.HTM#18:21", "Mt 18, 21") + "-" + A("MT.HTM#18:35", "35")},
                      Case{"NextBookIsNoVerse", "Gn 1,2, Gn 5, konec", A("GN.HTM#1:2", "Gn 1,2") + ", Gn 5, konec"},
                      Case{"TagBreaksContinuation", "Sk 1,<br>8", "Sk 1,<br>8"}, Case{"WordIsNoVerse", "Sk 1, a 8", "Sk 1, a 8"}),
    odkaz_testing::CaseName{});

// The dash stays outside both anchors, with its spaces. In "Gn 2,18.21–23" the period adds verse
// 21 and the dash verse 23, both in chapter 2. A period followed by a space still continues the
// citation, which is why "Gn 1,2. 3 lid\xE9" links the 3 although it counts people; "Mt 5, 13 –
// 16. 20" depends on the same rule. In the last case a word follows the semicolon, so the citation
// ends there and 1Kr starts a new one.
INSTANTIATE_TEST_SUITE_P(
    Dashes, CitationForms,
    ::testing::Values(
        Case{"EnDashInRange", "Gn 2,18.21" + kEnDash + "23",
             A("GN.HTM#2:18", "Gn 2,18") + "." + A("GN.HTM#2:21", "21") + kEnDash + A("GN.HTM#2:23", "23")},
        Case{"SpacedDash", "Mt 6, 25 " + kEnDash + " 34",
             A("MT.HTM#6:25", "Mt 6, 25") + " " + kEnDash + " " + A("MT.HTM#6:34", "34")},
        Case{"SpacedHyphen", "Mt 6,25 - 34", A("MT.HTM#6:25", "Mt 6,25") + " - " + A("MT.HTM#6:34", "34")},
        Case{"DashThenPeriod", "Mt 5, 13 " + kEnDash + " 16. 20",
             A("MT.HTM#5:13", "Mt 5, 13") + " " + kEnDash + " " + A("MT.HTM#5:16", "16") + ". " + A("MT.HTM#5:20", "20")},
        Case{"KnownPriceOfPeriod", "Gn 1,2. 3 lid\xE9", A("GN.HTM#1:2", "Gn 1,2") + ". " + A("GN.HTM#1:3", "3") + " lid\xE9"},
        Case{"BookAfterPendingSeparator", "Dt 10,8; srv. 1Kr 8,53",
             A("DT.HTM#10:8", "Dt 10,8") + "; srv. " + A("1KR.HTM#8:53", "1Kr 8,53")}),
    odkaz_testing::CaseName{});

// A known suffix (b, n, nn or v here) belongs to the anchor's text but not to its target: "5,20b"
// links to #5:20. The period after "23n" is the sentence's and stays outside. An unknown letter
// such as x makes the number no verse, and then nothing is linked, not even chapter 5.
INSTANTIATE_TEST_SUITE_P(Suffixes, CitationForms,
                         ::testing::Values(Case{"B", "Mt 5,20b", A("MT.HTM#5:20", "Mt 5,20b")},
                                           Case{"N", "\xD8 3,23n.", A("R.HTM#3:23", "\xD8 3,23n") + "."},
                                           Case{"NnInRange", "Mk 7,1-5nn",
                                                A("MK.HTM#7:1", "Mk 7,1") + "-" + A("MK.HTM#7:5", "5nn")},
                                           Case{"V", "\x8E 90,2v", A("Z.HTM#90:2", "\x8E 90,2v")},
                                           Case{"UnknownSuffixIsNoVerse", "Mt 5,20x", "Mt 5,20x"}),
                         odkaz_testing::CaseName{});

// The named entity in either case, decimal 160, hexadecimal a0 and the raw byte all count as a
// space between book, chapter and verse. They are copied into the anchor as they were written, so
// the page's own spelling survives. Any other entity, such as &amp;, separates the book from its
// number and stops the citation.
INSTANTIATE_TEST_SUITE_P(NonBreakingSpaces, CitationForms,
                         ::testing::Values(Case{"Entities", "Zj&nbsp;21,&nbsp;23", A("ZJ.HTM#21:23", "Zj&nbsp;21,&nbsp;23")},
                                           Case{"NumericEntities", "Zj&#160;21,&#xa0;23",
                                                A("ZJ.HTM#21:23", "Zj&#160;21,&#xa0;23")},
                                           Case{"EntityAnyCase", "Zj&NBSP;21", A("ZJ.HTM#21", "Zj&NBSP;21")},
                                           Case{"Byte", "Mt" + kNbsp + "5,3", A("MT.HTM#5:3", "Mt" + kNbsp + "5,3")},
                                           Case{"OtherEntityIsAWord", "Mt&amp;5,3", "Mt&amp;5,3"}),
                         odkaz_testing::CaseName{});

// Text inside tags, existing links, comments, scripts, styles and titles is copied unchanged. The
// > within the comment must not end it, or "x" and what follows would be read as page text.
// "<abbr>" guards against taking any element whose name begins with a for a link. A "<" before a
// digit is plain text, so the citation goes on and the 4 becomes chapter 4 of Mt, whereas a real
// tag such as <br> ends it and leaves "4,5" unlinked.
INSTANTIATE_TEST_SUITE_P(
    Markup, CitationForms,
    ::testing::Values(Case{"Attribute", "<IMG ALT=\"Gn 1,2\">", "<IMG ALT=\"Gn 1,2\">"},
                      Case{"ExistingLink", "<a href=\"x\">Gn 1,2</a> Mt 5", "<a href=\"x\">Gn 1,2</a> " + A("MT.HTM#5", "Mt 5")},
                      Case{"Comment", "<!-- Gn 1,2 > x --> Mt 5", "<!-- Gn 1,2 > x --> " + A("MT.HTM#5", "Mt 5")},
                      Case{"Script", "<script>var s = \"Gn 1,2\";</script>", "<script>var s = \"Gn 1,2\";</script>"},
                      Case{"StyleAndTitle", "<title>Mt 5</title><style>p{}</style>", "<title>Mt 5</title><style>p{}</style>"},
                      Case{"TagEndsCitation", "Mt 5,3<br>4,5", A("MT.HTM#5:3", "Mt 5,3") + "<br>4,5"},
                      Case{"ElementNameNeedsItsEnd", "<abbr>Mt 5</abbr>", "<abbr>" + A("MT.HTM#5", "Mt 5") + "</abbr>"},
                      Case{"LessThanBeforeDigitIsNoTag", "Mt 5,3 <4", A("MT.HTM#5:3", "Mt 5,3") + " <" + A("MT.HTM#4", "4")}),
    odkaz_testing::CaseName{});

// Marks in front of a book stay outside the anchor and do not hide the book. Between chapter and
// verse they fall inside it, since one anchor spans both: "Mk 6,[35" and "Gn 1,+5" are single
// anchors, while in "1,21.[25]" the bracket stands between two anchors. The 1 in "5 1J5,1" belongs
// to the book 1J and is not another verse of Iz. A letter too many ("Jx5,1"), a word before a
// comma and a percent sign after a number all leave the later numbers plain.
INSTANTIATE_TEST_SUITE_P(
    ApparatusMarks, CitationForms,
    ::testing::Values(
        Case{"BracketPlus", "[+Iz 57,15 ]", "[+" + A("IZ.HTM#57:15", "Iz 57,15") + " ]"},
        Case{"Star", "*Mt 14,15", "*" + A("MT.HTM#14:15", "Mt 14,15")},
        Case{"Caret", "^2Kr 4,43", "^" + A("2KR.HTM#4:43", "2Kr 4,43")},
        Case{"Tilde", "[~J 21,9]", "[~" + A("J.HTM#21:9", "J 21,9") + "]"},
        Case{"PlusBeforeNumberedBook", "[+1Kr 4,34]", "[+" + A("1KR.HTM#4:34", "1Kr 4,34") + "]"},
        Case{"PercentAndDoublePlus", "%Mt 3,17; ++2S 10,12",
             "%" + A("MT.HTM#3:17", "Mt 3,17") + "; ++" + A("2S.HTM#10:12", "2S 10,12")},
        Case{"VerseInBracketsAfterComma", "Mk 6,[35].38", A("MK.HTM#6:35", "Mk 6,[35") + "]." + A("MK.HTM#6:38", "38")},
        Case{"VerseInBracketsAfterPeriod", "Mt 1,21.[25]", A("MT.HTM#1:21", "Mt 1,21") + ".[" + A("MT.HTM#1:25", "25") + "]"},
        Case{"BookAgainstItsChapter", "Iz 44,1-5 1J5,1-6",
             A("IZ.HTM#44:1", "Iz 44,1") + "-" + A("IZ.HTM#44:5", "5") + " " + A("1J.HTM#5:1", "1J5,1") + "-" +
                 A("1J.HTM#5:6", "6")},
        Case{"WordAgainstANumberIsNoBook", "Mt 5,3 Jx5,1", A("MT.HTM#5:3", "Mt 5,3") + " Jx5,1"},
        Case{"WordBeforeACommaEndsTheCitation", "Gn 1,2 kniha, 5 lid\xED", A("GN.HTM#1:2", "Gn 1,2") + " kniha, 5 lid\xED"},
        Case{"PercentAfterNumberStays", "Mt 5,3 50% x", A("MT.HTM#5:3", "Mt 5,3") + " 50% x"},
        Case{"PlusBeforeDigitStays", "Gn 1,+5", A("GN.HTM#1:5", "Gn 1,+5")}),
    odkaz_testing::CaseName{});

// A colon followed by digits works like the comma, so "10:32-34" gives verses 32 and 34 of chapter
// 10. Without digits after the chapter's colon the whole text stays plain, as with a comma. After
// a verse the colon is only punctuation, and the citation before it is still linked. The literals
// are split where a d follows an escape, because it would be read as one more hex digit.
INSTANTIATE_TEST_SUITE_P(Colon, CitationForms,
                         ::testing::Values(Case{"ChapterAndVerse",
                                                "\x8E"
                                                "d 10:32-34",
                                                A("ZD.HTM#10:32",
                                                  "\x8E"
                                                  "d 10:32") +
                                                    "-" + A("ZD.HTM#10:34", "34")},
                                           Case{"ColonWithoutDigitsIsNoSeparator", "Mt 5: x", "Mt 5: x"},
                                           Case{"ColonAfterVerseIsPunctuation",
                                                "\xD8 13,1: Ka\x9E"
                                                "d\xFD",
                                                A("R.HTM#13:1", "\xD8 13,1") +
                                                    ": Ka\x9E"
                                                    "d\xFD"}),
                         odkaz_testing::CaseName{});

// The encoding is taken from a byte order mark or from either form of the meta charset, in upper
// or lower case. The mark must be skipped before a numbered book is looked for, and yet be written
// back at the start of the output. In the last case nothing declares UTF-8 and the lone 9A is not
// valid in it, so C5 BD are two Windows-1250 characters instead of Ž, and nothing is linked.
INSTANTIATE_TEST_SUITE_P(Utf8Pages, CitationForms,
                         ::testing::Values(Case{"ByteOrderMark", "\xEF\xBB\xBF\xC5\xBD 23,1",
                                                "\xEF\xBB\xBF" + A("Z.HTM#23:1", "\xC5\xBD 23,1")},
                                           Case{"ByteOrderMarkBeforeANumberedBook",
                                                "\xEF\xBB\xBF"
                                                "1 K 13,4",
                                                "\xEF\xBB\xBF" + A("1K.HTM#13:4", "1 K 13,4")},
                                           Case{"DeclaredCharset",
                                                "<meta charset=\"UTF-8\"><p>P\xC5\x99 3,5\xE2\x80\x93"
                                                "7 a Mt\xC2\xA0"
                                                "5</p>",
                                                "<meta charset=\"UTF-8\"><p>" + A("PR.HTM#3:5", "P\xC5\x99 3,5") +
                                                    "\xE2\x80\x93" + A("PR.HTM#3:7", "7") + " a " +
                                                    A("MT.HTM#5",
                                                      "Mt\xC2\xA0"
                                                      "5") +
                                                    "</p>"},
                                           Case{"HttpEquiv", "<meta content='text/html; charset=utf-8'>\xC5\x98 8,1",
                                                "<meta content='text/html; charset=utf-8'>" + A("R.HTM#8:1", "\xC5\x98 8,1")},
                                           Case{"Windows1250ByDefault", "\xC5\xBD 23,1 \x9A", "\xC5\xBD 23,1 \x9A"}),
                         odkaz_testing::CaseName{});

}  // namespace
}  // namespace citation
