// A unified diff of a page and its converted copy, as `diff -u` writes it and `patch -p0` reads it.
#pragma once

#include <string>
#include <string_view>

namespace citation::command_line {

// The diff of before and after under the name (both header lines carry it), with three lines of
// context; "" when they are equal. The conversion inserts tags and never a line break, so line i
// of the copy stands for line i of the page: the lines are paired, which is linear in the size
// where a general diff is not. Texts whose line counts differ (no conversion gives them) come out
// as one hunk that replaces every line.
std::string UnifiedDiff(std::string_view name, std::string_view before, std::string_view after);

}  // namespace citation::command_line
