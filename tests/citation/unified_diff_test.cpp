// The unified diff beyond what a conversion gives: texts whose lines do not pair, empty texts, and
// a last line without its line break; the header's names and times as diff -u writes them.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "citation/command_line/unified_diff.hpp"

namespace citation::command_line {
namespace {

constexpr DiffTimes kEpoch{{0, 0}, {0, 0}};

// The header with both times at the epoch, in UTC.
std::string Header(const std::string& name)
{
    return "--- " + name + "\t1970-01-01 00:00:00.000000000 +0000\n+++ " + name + "\t1970-01-01 00:00:00.000000000 +0000\n";
}

// Sets TZ for one test and puts back what was there.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(UnifiedDiff, EqualTextsGiveNothing) { EXPECT_EQ(UnifiedDiff("a", kEpoch, "x\ny\n", "x\ny\n"), ""); }

TEST(UnifiedDiff, LinesThatDoNotPairAreReplacedInOneHunk)
{
    const TimeZone utc("UTC0");
    EXPECT_EQ(UnifiedDiff("p.htm", kEpoch, "a\nb\n", "a\nb\nc"),
              Header("p.htm") + "@@ -1,2 +1,3 @@\n-a\n-b\n+a\n+b\n+c\n\\ No newline at end of file\n");
    EXPECT_EQ(UnifiedDiff("p.htm", kEpoch, "", "a\n"), Header("p.htm") + "@@ -0,0 +1 @@\n+a\n");
    EXPECT_EQ(UnifiedDiff("p.htm", kEpoch, "a\nb\n", ""), Header("p.htm") + "@@ -1,2 +0,0 @@\n-a\n-b\n");
}

TEST(UnifiedDiff, PairedLinesKeepTheirContext)
{
    const TimeZone utc("UTC0");
    const std::string before = "1\n2\n3\n4\n5\nx", after = "1\n2\n3\n4\n5\ny";
    EXPECT_EQ(UnifiedDiff("f", kEpoch, before, after),
              Header("f") + "@@ -3,4 +3,4 @@\n 3\n 4\n 5\n-x\n\\ No newline at end of file\n+y\n\\ No newline at end of file\n");
}

TEST(UnifiedDiff, TheHeaderQuotesTheNameAndGivesBothTimes)
{
    const TimeZone prague("CET-1");
    const DiffTimes times{{86399, 5}, {1798761600, 123456789}};
    EXPECT_EQ(UnifiedDiff("Žalm 23.htm", times, "a\n", "b\n"),
              "--- \"Žalm 23.htm\"\t1970-01-02 00:59:59.000000005 +0100\n"
              "+++ \"Žalm 23.htm\"\t2027-01-01 01:00:00.123456789 +0100\n@@ -1 +1 @@\n-a\n+b\n");
}

}  // namespace
}  // namespace citation::command_line
