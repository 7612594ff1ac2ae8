// The item scanner: where items begin and end, which bytes end them, and what markup hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "citation/core/odkaz.hpp"
#include "citation/core/page_encoding.hpp"
#include "citation/core/scanner.hpp"
#include "testing/fuzz_seeds.hpp"
#include "testing/named_case.hpp"

namespace citation {
namespace {

// Every item of the buffer as text, with what ended it.
std::vector<std::string> Items(const std::string& buffer)
{
    // The scanner state must be set up with InitOdkaz before LoadInput gives it the page, and
    // DalsiPolozku can only step through a loaded page.
    Odkaz s;
    InitOdkaz(s);
    LoadInput(s, std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size()));
    // Each item is stored as a string of its own before the next DalsiPolozku moves the state on.
    // Empty items are kept, so the lists show delimiters that stand side by side; a buffer with no
    // bytes gives an empty list.
    std::vector<std::string> items;
    while (DalsiPolozku(s)) items.push_back(ZjistiPolozku(s).str());
    return items;
}

// The name comes from the base, so in the braces below it is written first, then the buffer, then
// the items expected from it.
struct Case : odkaz_testing::NamedCase {
    std::string buffer;
    std::vector<std::string> items;
};

class ScannerCases : public ::testing::TestWithParam<Case> {};

TEST_P(ScannerCases, CutsItems)
{
    // Written before the check, so the input goes out as a fuzz seed even when the expectation
    // fails.
    odkaz_testing::WriteSeed(GetParam().buffer);
    EXPECT_EQ(Items(GetParam().buffer), GetParam().items);
}

// An item is what stands before a delimiter, so a delimiter at the very start gives an empty item,
// while one at the very end adds nothing: "(Gn 1,2)" gives "", "Gn", "1,2". A whole tag, comment
// or link with its content counts as one delimiter. A plus sign ends an item before a letter but
// belongs to it before a digit: "[+Iz 5 +7" gives two empty items, then "Iz", "5" and "+7".
INSTANTIATE_TEST_SUITE_P(Items, ScannerCases,
                         ::testing::Values(Case{"TwoSpacesGiveAnEmptyItem", "a  b", {"a", "", "b"}},
                                           Case{"TagStartAndEnd", "<P>Viz Gn 1,2", {"", "Viz", "Gn", "1,2"}},
                                           Case{"LineEndsEndItems", "1,2\r\nEx 3", {"1,2", "", "Ex", "3"}},
                                           Case{"LastByteADelimiter", "(Gn 1,2)", {"", "Gn", "1,2"}},
                                           Case{"SeparatorsStayInTheItem", "1,2-5.7:8", {"1,2-5.7:8"}}, Case{"Empty", "", {}},
                                           Case{"FirstByteADelimiter", ";x", {"", "x"}}, Case{"NoDelimiter", "abc", {"abc"}},
                                           Case{"OtherDelimiters",
                                                "a(b)c;d>e[f]g*h^i~j#k\tl\fm",
                                                {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"}},
                                           Case{"NbspEntitiesAreWhitespace", "Gn&nbsp;1,&#160;2&#XA0;3", {"Gn", "1,", "2", "3"}},
                                           Case{"OtherEntityStaysInItem", "a&amp;b c", {"a&amp", "b", "c"}},
                                           Case{"NbspByte",
                                                "Gn\xA0"
                                                "1",
                                                {"Gn", "1"}},
                                           Case{"PlusBeforeWord", "[+Iz 5 +7", {"", "", "Iz", "5", "+7"}},
                                           Case{"TagIsOneDelimiter", "a<b class=\"x y\">c", {"a", "c"}},
                                           Case{"CommentIsOneDelimiter", "a<!-- b > c -->d", {"a", "d"}},
                                           Case{"LinkContentIsHidden", "a<A HREF=\"x\">Gn 1,2</A>b", {"a", "b"}},
                                           Case{"ScriptContentIsHidden", "a<script>x < y</script >b", {"a", "b"}},
                                           Case{"UnclosedCommentRunsToTheEnd", "a<!-- b", {"a"}},
                                           Case{"LessThanBeforeSpace", "a < b", {"a", "", "", "b"}},
                                           Case{"QuotedValueHoldsGreaterThan", "a<b x=\"1>2\" y='3>4'>c", {"a", "c"}},
                                           Case{"UnquotedValueEndsAtGreaterThan", "a<b x=1>2>c", {"a", "2", "c"}},
                                           Case{"InstructionRunsToItsEnd", "a<?php $b->c; ?>d", {"a", "d"}},
                                           Case{"InstructionWithoutItsEnd", "a<?x > b", {"a", "", "b"}}),
                         odkaz_testing::CaseName{});

TEST(Scanner, LongItemIsCutButTheNextStartsAfterIt)
{
    // An item's text holds at most 255 bytes. The other 45 of the 300 are dropped and do not come
    // back as an item of their own, so "y" is the second item.
    const std::string buffer = std::string(300, 'x') + " y";
    const std::vector<std::string> items = Items(buffer);
    // An assertion that ends the test, since the lines below index both items.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::string(255, 'x'));
    EXPECT_EQ(items[1], "y");
}

TEST(Scanner, PositionsAreOneBased)
{
    const std::string buffer = "ab cd";
    Odkaz s;
    InitOdkaz(s);
    LoadInput(s, std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size()));
    ASSERT_TRUE(DalsiPolozku(s));
    EXPECT_EQ(s.uk1, 1);
    // uk2 is the place of the item's last byte, not one past it: "ab" is 1 to 2 and, after the
    // space at 3, "cd" is 4 to 5.
    EXPECT_EQ(s.uk2, 2);
    ASSERT_TRUE(DalsiPolozku(s));
    EXPECT_EQ(s.uk1, 4);
    EXPECT_EQ(s.uk2, 5);
    EXPECT_FALSE(DalsiPolozku(s));
    EXPECT_EQ(s.uk1, 4);  // a false answer changes nothing
}

// The item bytes are passed many at a time; the byte table decides. Every byte value at every
// place of a few windows, after item bytes the quick look must turn back ("!", "=", "\\"), and
// near the buffer's end.
TEST(Scanner, ItemBytesEndWhereTheTableSays)
{
    for (int c = 0; c < 256; ++c) {
        for (std::size_t size :
             {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{40}}) {
            // The last round, with at equal to size, puts the byte nowhere, so the window holds
            // filler alone.
            for (std::size_t at = 0; at <= size; ++at) {
                std::vector<std::uint8_t> b(size);
                // The filler repeats five bytes, the fourth a single backslash, so a start at 3
                // begins on the backslash.
                for (std::size_t k = 0; k < size; ++k) b[k] = static_cast<std::uint8_t>("x!=\\7"[k % 5]);
                if (at < size) b[at] = static_cast<std::uint8_t>(c);
                for (std::size_t from : {std::size_t{0}, std::size_t{3}}) {
                    if (from > size) continue;
                    // The expected end is found one byte at a time from kClasses, so the test
                    // follows the table if a byte's class changes.
                    std::size_t expected = from;
                    while (expected < size && kClasses[b[expected]] == kItem) ++expected;
                    ASSERT_EQ(SkipItemBytes(b, from), expected) << "byte " << c << " at " << at << " of " << size;
                }
            }
        }
    }
}

// A tag's ">" at every distance from where the search begins, around the 16 and 32 bytes looked
// at before memchr, with more bytes after it or none, and no ">" at all.
TEST(Scanner, TagEndsAtItsFirstGreaterThan)
{
    // The ">" stands at index distance + 2, after "<b" and the filler, and TagEnd answers one past
    // it: "<b>" gives 3, "<bxx>" gives 5.
    for (std::size_t distance = 0; distance <= 40; ++distance) {
        // The bytes after it are also ">", so a search that took a later one would give a larger
        // answer.
        for (std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{20}}) {
            std::string text = "<b" + std::string(distance, 'x') + ">" + std::string(after, '>');
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            EXPECT_EQ(TagEnd(bytes, 1), distance + 3) << distance << " " << after;
            if (after == 0) {
                // This overwrites the only ">" in place. The span still views the same bytes, so
                // it sees the change, and the answer is now the end of the text.
                text[distance + 2] = 'x';
                EXPECT_EQ(TagEnd(bytes, 1), text.size()) << distance;
            }
        }
    }
}

TEST(PageEncoding, Detection)
{
    auto detect = [](const std::string& page) {
        return EncodingOf(DetectPageCharset(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size())).charset);
    };
    EXPECT_EQ(detect("\xEF\xBB\xBFx"), PageEncoding::Utf8);
    EXPECT_EQ(detect("<meta charset=utf-8>"), PageEncoding::Utf8);
    // Letter case, spaces around the equals sign and single quotes make no difference to the
    // declaration.
    EXPECT_EQ(detect("<META CONTENT=\"text/html; CHARSET = 'UTF-8'\">"), PageEncoding::Utf8);
    EXPECT_EQ(detect("<meta charset=\"windows-1250\">"), PageEncoding::Windows1250);
    // The 2,048 spaces push the declaration just past the part of the page that is searched, so
    // the page is taken as Windows-1250, as one without a declaration is.
    EXPECT_EQ(detect(std::string(2048, ' ') + "charset=utf-8"), PageEncoding::Windows1250);
    EXPECT_EQ(detect(""), PageEncoding::Windows1250);
}

}  // namespace
}  // namespace citation
