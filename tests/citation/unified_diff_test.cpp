// The unified diff beyond what a conversion gives: texts whose lines do not pair, empty texts, and
// a last line without its line break.
#include <gtest/gtest.h>

#include "citation/command_line/unified_diff.hpp"

namespace citation::command_line {
namespace {

TEST(UnifiedDiff, EqualTextsGiveNothing) { EXPECT_EQ(UnifiedDiff("a", "x\ny\n", "x\ny\n"), ""); }

TEST(UnifiedDiff, LinesThatDoNotPairAreReplacedInOneHunk)
{
    EXPECT_EQ(UnifiedDiff("p.htm", "a\nb\n", "a\nb\nc"),
              "--- p.htm\n+++ p.htm\n@@ -1,2 +1,3 @@\n-a\n-b\n+a\n+b\n+c\n\\ No newline at end of file\n");
    EXPECT_EQ(UnifiedDiff("p.htm", "", "a\n"), "--- p.htm\n+++ p.htm\n@@ -0,0 +1 @@\n+a\n");
    EXPECT_EQ(UnifiedDiff("p.htm", "a\nb\n", ""), "--- p.htm\n+++ p.htm\n@@ -1,2 +0,0 @@\n-a\n-b\n");
}

TEST(UnifiedDiff, PairedLinesKeepTheirContext)
{
    const std::string before = "1\n2\n3\n4\n5\nx", after = "1\n2\n3\n4\n5\ny";
    EXPECT_EQ(UnifiedDiff("f", before, after),
              "--- f\n+++ f\n@@ -3,4 +3,4 @@\n 3\n 4\n 5\n-x\n\\ No newline at end of file\n+y\n\\ No newline at end of file\n");
}

}  // namespace
}  // namespace citation::command_line
