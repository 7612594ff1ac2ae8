// Markup the conversion leaves alone: quoted attribute values whatever they hold, processing
// instructions; with every kernel and in both encodings. And pages the conversion wrote, which
// convert to themselves.
#include <gtest/gtest.h>

#include "odkaz/odkaz.hpp"

#include <memory>
#include <string>

#include "citation/core/book_lookup.hpp"
#include "citation/core/byte_classes.hpp"
#include "citation/core/conversion.hpp"
#include "odkaz/odkaz.hpp"
#include "testing/anchor_text.hpp"
#include "testing/conversion_case.hpp"
#include "testing/fuzz_seeds.hpp"

namespace citation {
namespace {

using testing::A;
using Case = testing::ConversionCase;

// The page in UTF-8: declared so, with the one letter above ASCII the cases use, "Ž".
std::string AsUtf8(const std::string& page)
{
    // The declaration is put before the input and the expected page alike, so the two still
    // compare byte for byte.
    std::string out = "<meta charset=utf-8>";
    // Just 8E is translated. A case that used another byte above ASCII would pass through
    // unchanged and not be valid UTF-8, so such a letter needs its own mapping here.
    for (char c : page) out += c == '\x8E' ? std::string("\xC5\xBD") : std::string(1, c);
    return out;
}

class MarkupCases : public ::testing::TestWithParam<Case> {};

TEST_P(MarkupCases, AreLeftAloneByEveryKernelInBothEncodings)
{
    odkaz_testing::WriteSeed(GetParam().input);
    for (ClassifyPath path : AvailablePaths()) {
        SCOPED_TRACE(PathName(path));
        // The guard needs a name: an unnamed temporary would be destroyed at the end of this line,
        // before the conversions below run.
        const ScopedPathForTesting chosen(path);
        EXPECT_EQ(ConvertToString(GetParam().input), GetParam().expected);
        EXPECT_EQ(ConvertToString(AsUtf8(GetParam().input)), AsUtf8(GetParam().expected));
    }
    // The reference takes no path, so it is asked once, after the loop. It must agree with the
    // same expected strings, which ties every kernel to one answer.
    EXPECT_EQ(testing::ReferenceOutput(GetParam().input), GetParam().expected);
    EXPECT_EQ(testing::ReferenceOutput(AsUtf8(GetParam().input)), AsUtf8(GetParam().expected));
}

// In many cases a "Mt 5" follows the markup. Its anchor shows that the conversion resumed at the
// right byte, where a case with nothing to link would also pass if reading had simply stopped.
const std::string kMt5 = A("MT.HTM#5", "Mt 5");
const std::string kGn12 = A("GN.HTM#1:2", "Gn 1,2");

// A quote opens a value only where one may begin, after "=" and optional whitespace; then ">" and
// the other kind of quote are plain text until it closes. In an unquoted value, in a name or after
// "/=" the quote opens nothing, so the first ">" ends the tag and "Gn 1,2" after it is linked. An
// unclosed value takes in the rest of the page, and nothing is linked.
INSTANTIATE_TEST_SUITE_P(
    AttributeValues, MarkupCases,
    ::testing::Values(
        Case{"TagsInADoubleQuotedValue", "<span title=\"<b>Gn 1,2</b>\">x</span> Mt 5",
             "<span title=\"<b>Gn 1,2</b>\">x</span> " + kMt5},
        Case{"TagsInASingleQuotedValue", "<div data-content='<p>Gn 1,2</p>'>Mt 5</div>",
             "<div data-content='<p>Gn 1,2</p>'>" + kMt5 + "</div>"},
        Case{"PageInSrcdoc", "<iframe srcdoc=\"<p>\x8E 23,1</p>\"></iframe>Mt 5",
             "<iframe srcdoc=\"<p>\x8E 23,1</p>\"></iframe>" + kMt5},
        Case{"QuoteOfTheOtherKindInside", "<p title=\"it's > Gn 1,2\" x='\"> Gn 1,2'>Mt 5",
             "<p title=\"it's > Gn 1,2\" x='\"> Gn 1,2'>" + kMt5},
        Case{"AmpersandsInside", "<p title=\"a & b > Gn 1,2 &amp;\">Mt 5", "<p title=\"a & b > Gn 1,2 &amp;\">" + kMt5},
        Case{"WhitespaceBeforeTheValue", "<p a= \n'>Gn 1,2'>Mt 5", "<p a= \n'>Gn 1,2'>" + kMt5},
        Case{"ValueInAnEndTag", "</p a=\">Gn 1,2\">Mt 5", "</p a=\">Gn 1,2\">" + kMt5},
        Case{"ValueInALinksStartTag", "<a title=\">Gn 1,2\">x</a> Mt 5", "<a title=\">Gn 1,2\">x</a> " + kMt5},
        Case{"UnclosedValueRunsToTheEnd", "<p title=\"Gn 1,2>Mt 5", "<p title=\"Gn 1,2>Mt 5"},
        Case{"UnquotedValueEndsAtGreaterThan", "<p title=a>Gn 1,2", "<p title=a>" + kGn12},
        Case{"QuoteInAnUnquotedValue", "<p title=a\"b>Gn 1,2 \"", "<p title=a\"b>" + kGn12 + " \""},
        Case{"QuoteInAnAttributesName", "<p a\"b c=\">\">Gn 1,2", "<p a\"b c=\">\">" + kGn12},
        Case{"QuoteAfterASlash", "<p a/=\">Gn 1,2", "<p a/=\">" + kGn12},
        Case{"DoctypeEndsAtItsFirstGreaterThan", "<!DOCTYPE x \"a>Gn 1,2 \">", "<!DOCTYPE x \"a>" + kGn12 + " \">"}));

// An instruction runs to its "?>", so the ">" signs in "$a->b > 1" do not end it. Where no "?>"
// follows, the first ">" is the end: in "<? Gn 1,2 > Mt 5" only "Mt 5" is linked.
INSTANTIATE_TEST_SUITE_P(
    ProcessingInstructions, MarkupCases,
    ::testing::Values(Case{"Php", "<?php echo \"Dnes: Mt 5,1-12\"; ?> Mt 5", "<?php echo \"Dnes: Mt 5,1-12\"; ?> " + kMt5},
                      Case{"PhpHoldingGreaterThan", "<?php if ($a->b > 1) { ?>Gn 1,2<?php } ?>",
                           "<?php if ($a->b > 1) { ?>" + kGn12 + "<?php } ?>"},
                      Case{"XmlDeclaration", "<?xml version=\"1.0\"?>Gn 1,2", "<?xml version=\"1.0\"?>" + kGn12},
                      Case{"WithoutItsEndAsABrowserEndsIt", "<? Gn 1,2 > Mt 5", "<? Gn 1,2 > " + kMt5}));

// A page the conversion wrote converts to itself, with every family and every form of address: the
// looks past an item read the text as the first run read it.
struct IdempotenceCase : odkaz_testing::NamedCase {
    std::string input;
    // Passed on as the set of books, except that "table" makes the test hand ConvertToString no
    // forms at all.
    std::string books;
    // The expected first conversion with relative addresses; the other forms of address are
    // checked only against their own second run.
    std::string once;
};

class ConvertedPages : public ::testing::TestWithParam<IdempotenceCase> {};

TEST_P(ConvertedPages, ConvertToThemselves)
{
    odkaz_testing::WriteSeed(GetParam().input);
    // The options below hold a plain pointer into this object, so it has to outlive the loop.
    const std::shared_ptr<const BookForms> forms = BookFormsFor(GetParam().books, {}, false);
    for (bool cesta : {false, true}) {
        ConversionOptions options;
        options.cesta = cesta;
        options.forms = GetParam().books == "table" ? nullptr : forms.get();
        const std::string once = ConvertToString(GetParam().input, options);
        // With cesta set the addresses may differ from the literal, so only the run without it is
        // compared.
        if (!cesta) {
            EXPECT_EQ(once, GetParam().once);
        }
        EXPECT_EQ(ConvertToString(once, options), once);
        // The page already converted is recoded and converted again, so the second run must also
        // find nothing new when it reads UTF-8.
        EXPECT_EQ(ConvertToString(AsUtf8(once), options), AsUtf8(once));
    }
    // Addresses from a template: its anchors stand in no look's way either.
    odkaz::Options templated;
    // The books go by name here, "table" included, because the library's options take the name
    // itself.
    templated.books = GetParam().books;
    templated.url = "https://example.cz/{osis}[/{chapter}][#v{verse}]";
    const std::string once = odkaz::convert(GetParam().input, templated);
    EXPECT_EQ(odkaz::convert(once, templated), once);
    EXPECT_EQ(odkaz::convert(AsUtf8(once), templated), AsUtf8(once));
}

// In "Na 2. 1. K 3" the "2." belongs to a date and only "1. K 3" is a citation. On the second run
// that citation sits inside an anchor, and the text before it must still stay plain; a look that
// stopped at the tag could decide otherwise.
INSTANTIATE_TEST_SUITE_P(
    LooksPastAnItem, ConvertedPages,
    ::testing::Values(IdempotenceCase{"DateBeforeANumberedBook", "Na 2. 1. K 3", "table", "Na 2. " + A("1K.HTM#3", "1. K 3")},
                      IdempotenceCase{"DateBeforeANumberedBookAfterZ", "Z 2. 1. K 3", "table", "Z 2. " + A("1K.HTM#3", "1. K 3")},
                      IdempotenceCase{"DateBeforeANumberedFormOfAFamily", "Z 2. 1.K 1", "all", "Z 2. " + A("1K.HTM#1", "1.K 1")},
                      IdempotenceCase{"EverydayWordBeforeALinkedDate", "Na 2. 1. K 3 a Na 5. 2. K 1", "all",
                                      "Na 2. " + A("1K.HTM#3", "1. K 3") + " a Na 5. " + A("2K.HTM#1", "2. K 1")}));

}  // namespace
}  // namespace citation
