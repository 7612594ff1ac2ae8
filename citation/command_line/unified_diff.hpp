// A unified diff of a page and its converted copy, as `diff -u` writes it and `patch -p0` reads it.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace citation::command_line {

// The times the two header lines carry: the page's modification time and the copy's.
struct DiffTimes {
    timespec before;
    timespec after;
};

// A time as diff -u writes it, in the local time zone: "2027-01-03 14:54:36.820140136 +0100".
std::string DiffTime(const timespec& time);

// The diff of before and after under the name (both header lines carry it, as QuotedName writes
// it, then a tab and the time), with three lines of context; "" when they are equal. The
// conversion inserts tags and never a line break, so line i of the copy stands for line i of the
// page: the lines are paired, which is linear in the size where a general diff is not. Texts
// whose line counts differ (no conversion gives them) come out as one hunk that replaces every
// line.
std::string UnifiedDiff(std::string_view name, const DiffTimes& times, std::string_view before, std::string_view after);

}  // namespace citation::command_line
