#include "citation/command_line/unified_diff.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "citation/command_line/quoted_name.hpp"

namespace citation::command_line {

namespace {

constexpr std::size_t kContext = 3;

// The lines with their line breaks; the last may lack one.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

void AppendLine(std::string& to, char mark, std::string_view line)
{
    to += mark;
    to += line;
    if (line.empty() || line.back() != '\n') to += "\n\\ No newline at end of file\n";
}

// "-3,4" as diff writes a range: a single line without its count, an empty range at the line
// before it.
void AppendRange(std::string& to, char sign, std::size_t first, std::size_t count)
{
    to += sign;
    to += std::to_string(count == 0 ? first : first + 1);
    if (count != 1) {
        to += ',';
        to += std::to_string(count);
    }
}

}  // namespace

std::string DiffTime(const timespec& time)
{
    std::tm local{};
    localtime_r(&time.tv_sec, &local);
    char seconds[32], zone[8], text[64];
    std::strftime(seconds, sizeof seconds, "%Y-%m-%d %H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    std::snprintf(text, sizeof text, "%s.%09ld %s", seconds, static_cast<long>(time.tv_nsec), zone);
    return text;
}

std::string UnifiedDiff(std::string_view name, const DiffTimes& times, std::string_view before, std::string_view after)
{
    if (before == after) return {};
    const std::vector<std::string_view> old = Lines(before), changed = Lines(after);
    const std::string shown = QuotedName(name);
    std::string diff = "--- " + shown + '\t' + DiffTime(times.before) + "\n+++ " + shown + '\t' + DiffTime(times.after) + '\n';

    if (old.size() != changed.size()) {
        diff += "@@ ";
        AppendRange(diff, '-', 0, old.size());
        diff += ' ';
        AppendRange(diff, '+', 0, changed.size());
        diff += " @@\n";
        for (std::string_view line : old) AppendLine(diff, '-', line);
        for (std::string_view line : changed) AppendLine(diff, '+', line);
        return diff;
    }

    const std::size_t count = old.size();
    auto differs = [&](std::size_t i) { return old[i] != changed[i]; };
    std::size_t i = 0;
    while (i < count) {
        while (i < count && !differs(i)) ++i;
        if (i == count) break;
        // A hunk: from the first change with its context on to the last change that is not
        // followed by more than twice the context of equal lines, as diff joins them.
        const std::size_t begin = i > kContext ? i - kContext : 0;
        std::size_t last = i;  // the hunk's last changed line
        for (std::size_t j = i + 1; j < count && j <= last + 2 * kContext + 1; ++j)
            if (differs(j)) last = j;
        const std::size_t end = std::min(count, last + 1 + kContext);
        diff += "@@ ";
        AppendRange(diff, '-', begin, end - begin);
        diff += ' ';
        AppendRange(diff, '+', begin, end - begin);
        diff += " @@\n";
        std::size_t k = begin;
        while (k < end) {
            if (!differs(k)) {
                AppendLine(diff, ' ', old[k++]);
                continue;
            }
            std::size_t run = k;
            while (run < end && differs(run)) ++run;
            for (std::size_t m = k; m < run; ++m) AppendLine(diff, '-', old[m]);
            for (std::size_t m = k; m < run; ++m) AppendLine(diff, '+', changed[m]);
            k = run;
        }
        i = end;
    }
    return diff;
}

}  // namespace citation::command_line
