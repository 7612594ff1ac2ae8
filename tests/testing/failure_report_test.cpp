// The helpers of the tests' failure reports: the shrinker keeps an input failing while it makes it
// small, and within its budget; the first difference of two outputs is shown escaped, with what
// surrounds it.
#include <gtest/gtest.h>

#include <string>

#include "testing/byte_difference.hpp"
#include "testing/shrink.hpp"

namespace odkaz_testing {
namespace {

bool HoldsAThenB(const std::string& s)
{
    const std::size_t a = s.find('A');
    return a != std::string::npos && s.find('B', a) != std::string::npos;
}

TEST(Shrink, KeepsOnlyWhatTheFailureNeeds)
{
    struct Case {
        std::string input;
        std::string smallest;
    };
    for (const Case& c : {Case{"A", "A"}, Case{"xxAxxxB", "AB"}, Case{"first line\nxAx\nmiddle\nyyByy\nlast\n", "AB"},
                          Case{"BBBAAABBB", "AB"}, Case{std::string(5000, 'x') + "A" + std::string(5000, 'y') + "B\n", "AB"}}) {
        const Shrunk s = Shrink(c.input, HoldsAThenB);
        EXPECT_EQ(s.input, c.smallest) << c.input.substr(0, 40);
        EXPECT_TRUE(s.smallest);
    }
}

TEST(Shrink, StopsWhenItsBudgetIsSpentWithAnInputThatStillFails)
{
    const std::string input = "a\nb\nA\nc\nd\nB\ne\nf\n";
    std::size_t asked = 0;
    const Shrunk s = Shrink(
        input, [&](const std::string& p) { return ++asked, HoldsAThenB(p); }, 5);
    EXPECT_EQ(asked, 5u);
    EXPECT_EQ(s.tries, 5u);
    EXPECT_FALSE(s.smallest);
    EXPECT_TRUE(HoldsAThenB(s.input));
    EXPECT_LT(s.input.size(), input.size());
}

TEST(ByteDifference, ShowsBothAroundTheFirstDifferingByte)
{
    EXPECT_EQ(DescribeFirstDifference("a", "same", "b", "same"), "");
    EXPECT_EQ(DescribeFirstDifference("legacy", "abcXef", "table", "abcYef", 2),
              "first difference at byte 3 (legacy: 6 bytes, table: 6 bytes)\n"
              "  legacy: ...\"bc\" | \"Xe\"...\n"
              "  table: ...\"bc\" | \"Ye\"...");
    // One ends where the other goes on.
    EXPECT_EQ(DescribeFirstDifference("a", "ab", "b", "abc"),
              "first difference at byte 2 (a: 2 bytes, b: 3 bytes)\n"
              "  a: \"ab\" | \"\"\n"
              "  b: \"ab\" | \"c\"");
}

TEST(ByteDifference, EscapesAsAStringLiteralThatCanBePasted)
{
    EXPECT_EQ(Escaped("P\xF8\xED"
                      "A \"q\"\\\r\n\t"),
              "P\\xF8\\xED\"\"A \\\"q\\\"\\\\\\r\\n\\t");
    EXPECT_EQ(Escaped(std::string("\0z", 2)), "\\x00z");
}

}  // namespace
}  // namespace odkaz_testing
