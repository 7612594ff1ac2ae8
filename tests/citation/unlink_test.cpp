// The unlinker on pages written for it: the conversion's own anchors go, whatever address form
// they were written in, and every anchor a person wrote stays, even one that looks almost like
// the conversion's.
#include <gtest/gtest.h>

#include <string>

#include "citation/core/anchor_form.hpp"
#include "odkaz/odkaz.hpp"
#include "testing/anchor_text.hpp"
#include "testing/named_case.hpp"

namespace {

using citation::testing::A;

// Sends pages through odkaz::convert and odkaz::unlink and expects the original text back byte for
// byte. The options tie the two calls together: a template's anchors are recognised only with that
// template, and a family's book forms only when that family is among the books. HumanAnchors puts
// one foreign anchor between two citations, while the other page tests mix address forms and book
// sets. The AnchorForm test checks the parsing of an opening tag and of a table address directly.
odkaz::Options WithUrl(std::string url)
{
    odkaz::Options options;
    options.url = std::move(url);
    return options;
}

struct HumanCase : odkaz_testing::NamedCase {
    std::string page;
};

class HumanAnchors : public ::testing::TestWithParam<HumanCase> {};

// Each page has a person's anchor; the conversion's anchors around it must go and it must stay.
TEST_P(HumanAnchors, Stay)
{
    const std::string& human = GetParam().page;
    const std::string page = "<P>Mt 5,3 a " + human + " a Sk 1, 8.</P>";
    // Written out by hand, so a fault shared by convert and unlink cannot cancel itself out. The
    // address is normalised but the text is kept: "Sk 1, 8" goes to SK.HTM#1:8 with its space
    // still in the anchor's text.
    const std::string linked = "<P>" + A("MT.HTM#5:3", "Mt 5,3") + " a " + human + " a " + A("SK.HTM#1:8", "Sk 1, 8") + ".</P>";
    EXPECT_EQ(odkaz::convert(page), linked);
    EXPECT_EQ(odkaz::unlink(linked), page);
    EXPECT_EQ(odkaz::unlink(page), page);
    EXPECT_EQ(odkaz::unlink(human), human);
    // With a template, whose addresses may be almost anything.
    for (const char* url :
         {"{osis}[.{chapter}[.{verse}]]", "{page}.HTM[#{chapter}[:{verse}]]", "http://example.org/{page}.htm"}) {
        const odkaz::Options templated = WithUrl(url);
        const std::string linkedToTemplate = odkaz::convert(page, templated);
        // The anchor must already survive the conversion; otherwise the round trip below could
        // pass with the anchor changed by one call and restored by the other.
        EXPECT_NE(linkedToTemplate.find(human), std::string::npos) << linkedToTemplate;
        EXPECT_EQ(odkaz::unlink(linkedToTemplate, templated), page) << url;
        EXPECT_EQ(odkaz::unlink(page, templated), page) << url;
    }
}

// Most cases depart from the conversion's exact form for Gn 1,2 in one respect: the address, the
// text, the attributes, the letter case, the quotes, the spacing or the markup inside. OtherPlace,
// for example, points to 1:3 while its text reads 1,2. InsideAPersonsAnchor and InsideAScript hold
// the exact form, and there only the surroundings tell that the conversion would not have written
// it.
INSTANTIATE_TEST_SUITE_P(
    Unlink, HumanAnchors,
    ::testing::Values(HumanCase{{"OtherAddress"}, "<A HREF=\"http://example.org/gn.htm\">Gn 1,2</A>"},
                      HumanCase{{"OtherPageOfTheTable"}, "<A HREF=\"EX.HTM#1:2\">Gn 1,2</A>"},
                      HumanCase{{"OtherPlace"}, "<A HREF=\"GN.HTM#1:3\">Gn 1,2</A>"},
                      HumanCase{{"OtherHost"}, "<A HREF=\"http://other.example/~mirtok/BIBLE/GN.HTM#1:2\">Gn 1,2</A>"},
                      HumanCase{{"OtherText"}, "<A HREF=\"GN.HTM#1:2\">Genesis</A>"},
                      HumanCase{{"TextLongerThanTheCitation"}, "<A HREF=\"GN.HTM#1:2\">Gn 1,2 a dál</A>"},
                      HumanCase{{"VerseAlone"}, "<A HREF=\"GN.HTM#1:5\">5</A>"},
                      HumanCase{{"ExtraAttribute"}, "<A HREF=\"GN.HTM#1:2\" TARGET=\"_blank\">Gn 1,2</A>"},
                      HumanCase{{"AttributeBefore"}, "<A NAME=\"x\" HREF=\"GN.HTM#1:2\">Gn 1,2</A>"},
                      HumanCase{{"LowerCaseTags"}, "<a href=\"GN.HTM#1:2\">Gn 1,2</a>"},
                      HumanCase{{"LowerCaseAttribute"}, "<A href=\"GN.HTM#1:2\">Gn 1,2</A>"},
                      HumanCase{{"LowerCaseClosing"}, "<A HREF=\"GN.HTM#1:2\">Gn 1,2</a>"},
                      HumanCase{{"SingleQuotes"}, "<A HREF='GN.HTM#1:2'>Gn 1,2</A>"},
                      HumanCase{{"SpaceInTheTag"}, "<A  HREF=\"GN.HTM#1:2\">Gn 1,2</A>"},
                      HumanCase{{"MarkupInside"}, "<A HREF=\"GN.HTM#1:2\"><B>Gn 1,2</B></A>"},
                      HumanCase{{"MarkupAfterTheText"}, "<A HREF=\"GN.HTM#1:2\">Gn 1,2<BR></A>"},
                      HumanCase{{"InsideAPersonsAnchor"}, "<a href=\"x.htm\"><A HREF=\"GN.HTM#1:2\">Gn 1,2</A></a>"},
                      HumanCase{{"InsideAScript"}, "<script>s='<A HREF=\"GN.HTM#1:2\">Gn 1,2</A>';</script>"},
                      HumanCase{{"EmptyText"}, "<A HREF=\"GN.HTM#1:2\"></A>"}),
    odkaz_testing::CaseName());

TEST(Unlink, EveryAnchorOfACitationInEveryForm)
{
    // A verse range with a further verse, a chapter alone, a book whose name starts with a digit,
    // and a CRLF that has to come back unchanged.
    const std::string page = "<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n";
    odkaz::Options absolute;
    absolute.absolute = true;
    odkaz::Options otherHost = absolute;
    otherHost.host = "bible.example.cz";
    for (const odkaz::Options& options :
         {odkaz::Options(), absolute, otherHost, WithUrl("https://example.cz/{osis}[/{chapter}][#v{verse}]")}) {
        const std::string linked = odkaz::convert(page, options);
        // Without this check the test would pass on a page where nothing was linked, since unlink
        // would have nothing to do.
        ASSERT_NE(linked, page);
        EXPECT_EQ(odkaz::unlink(linked, options), page) << linked;
    }
}

TEST(Unlink, RelativeAndAbsoluteAnchorsGoTogetherAndATemplateOnlyWithItsTemplate)
{
    const std::string page = "<P>Mt 5,3</P><P>Gn 1,2</P><P>Sk 1, 8</P>";
    odkaz::Options absolute;
    absolute.absolute = true;
    const odkaz::Options templated = WithUrl("https://example.cz/{osis}[/{chapter}][#v{verse}]");
    // Each paragraph is converted alone with its own options, so the joined page holds three
    // address forms that no single call here writes together.
    const std::string first = odkaz::convert("<P>Mt 5,3</P>");
    const std::string second = odkaz::convert("<P>Gn 1,2</P>", absolute);
    const std::string third = odkaz::convert("<P>Sk 1, 8</P>", templated);
    const std::string mixed = first + second + third;
    EXPECT_EQ(odkaz::unlink(mixed, templated), page);
    // Without the template the third paragraph stays exactly as converted, while the absolute
    // anchor goes although these options do not ask for absolute addresses.
    EXPECT_EQ(odkaz::unlink(mixed), "<P>Mt 5,3</P><P>Gn 1,2</P>" + third);
    // A template's anchors with its template, and another site relinked.
    const odkaz::Options other = WithUrl("https://other.example/{page}.html[#{chapter}[:{verse}]]");
    // Moving to another site needs the first template for unlinking; the result then equals a
    // direct conversion of the plain page.
    EXPECT_EQ(odkaz::convert(odkaz::unlink(odkaz::convert(page, templated), templated), other), odkaz::convert(page, other));
}

TEST(Unlink, BooksOfTheFamiliesAndBooksWithoutAPage)
{
    // Jude has no page on the site: only a template without {page} links "Ju 3".
    const std::string page = "<P>Jan 3,16; Římanům 8,28; Ju 3; Mt 5,3</P>";
    odkaz::Options all;
    all.books = "all";
    odkaz::Options pageless = WithUrl("{osis}[.{chapter}[.{verse}]]");
    pageless.books = "ecumenical,table";
    for (const odkaz::Options& options : {all, pageless}) {
        const std::string linked = odkaz::convert(page, options);
        ASSERT_NE(linked, page);
        EXPECT_EQ(odkaz::unlink(linked, options), page) << linked;
    }
    // Jude has a single chapter, so the lone number is read as a verse: "Ju 3" becomes chapter 1,
    // verse 3.
    EXPECT_NE(odkaz::convert(page, pageless).find(A("Jude.1.3", "Ju 3")), std::string::npos);
    // Without the families, the anchors over their forms are no citations the program reads.
    const std::string unlinked = odkaz::unlink(odkaz::convert(page, all));
    EXPECT_NE(unlinked.find(A("R.HTM#8:28", "Římanům 8,28")), std::string::npos) << unlinked;
    // The match starts with the "; " right before Mt, so an anchor left around Mt 5,3 would make
    // it fail.
    EXPECT_NE(unlinked.find("; Mt 5,3</P>"), std::string::npos) << unlinked;
}

// The round trip is therefore exact only for pages that hold no such anchor beforehand.
TEST(Unlink, APersonsAnchorOfTheSameFormAsTheConversionsIsTakenForIt)
{
    // Nothing tells the two apart: an anchor the conversion would write there again is taken out.
    EXPECT_EQ(odkaz::unlink("<P>" + A("GN.HTM#1:2", "Gn 1,2") + "</P>"), "<P>Gn 1,2</P>");
}

TEST(AnchorForm, OpeningTagAndTheTablesAddresses)
{
    // The length runs from "<" through ">", 21 bytes here, and the address is what stands between
    // the quotes. A length of 0 means that no tag of the conversion's form starts there.
    const citation::AnchorOpeningTag tag = citation::AnchorOpeningAt("<A HREF=\"GN.HTM#1:2\">Gn 1,2</A>");
    EXPECT_EQ(tag.length, std::string("<A HREF=\"GN.HTM#1:2\">").size());
    EXPECT_EQ(tag.address, "GN.HTM#1:2");
    EXPECT_EQ(citation::AnchorOpeningAt("<A HREF=\"a<b\">x</A>").length, 0u);
    EXPECT_EQ(citation::AnchorOpeningAt("<a href=\"GN.HTM\">x</a>").length, 0u);
    for (const char* address : {"GN.HTM", "GN.HTM#1", "GN.HTM#1:2", "http://h/~mirtok/BIBLE/1K.HTM#13:4"})
        EXPECT_TRUE(citation::IsBookPageAddress(address)) << address;
    // Chapter and verse may be left out, but a "#" needs a chapter and a ":" a verse, both in
    // digits, with nothing after them. Matching this form is not enough for removal: the address
    // in OtherPlace has it too, and that anchor stays.
    for (const char* address : {"GN.HTML", "GN.HTM#", "GN.HTM#1:", "GN.HTM#a", "GN.HTM#1:2:3", "gn.htm", "x.htm"})
        EXPECT_FALSE(citation::IsBookPageAddress(address)) << address;
}

}  // namespace
