// Makes a failing input small for a test's report: removes runs of lines, then runs of bytes,
// halving the runs down to one, and keeps every removal after which the input still fails; again
// until no removal of one line or byte keeps it failing, or the budget of tries is spent.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace odkaz_testing {

struct Shrunk {
    std::string input;
    std::size_t tries = 0;
    // False when the budget ran out first: a smaller input may still fail.
    bool smallest = true;
};

namespace shrink_detail {

// Where each unit of the input begins (lines with their line end, or bytes), and its end.
inline std::vector<std::size_t> UnitStarts(const std::string& input, bool lines)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < input.size();) {
        starts.push_back(at);
        const std::size_t end = lines ? input.find('\n', at) : at;
        at = end == std::string::npos ? input.size() : end + 1;
    }
    starts.push_back(input.size());
    return starts;
}

// One round of removals of runs of units, from all of them down to one; true when one was kept.
inline bool RemoveRuns(Shrunk& s, bool lines, const std::function<bool(const std::string&)>& fails, std::size_t budget)
{
    bool removed = false;
    std::vector<std::size_t> starts = UnitStarts(s.input, lines);
    for (std::size_t run = starts.size() - 1; run > 0; run /= 2) {
        for (std::size_t first = 0; first + 1 < starts.size();) {
            if (s.tries == budget) {
                s.smallest = false;
                return removed;
            }
            ++s.tries;
            const std::size_t last = std::min(first + run, starts.size() - 1);
            std::string candidate = s.input.substr(0, starts[first]) + s.input.substr(starts[last]);
            if (fails(candidate)) {
                s.input = std::move(candidate);
                starts = UnitStarts(s.input, lines);
                removed = true;
            } else {
                first += run;
            }
        }
    }
    return removed;
}

}  // namespace shrink_detail

// fails(input) holds for the input given; fails is asked at most budget times.
inline Shrunk Shrink(std::string input, const std::function<bool(const std::string&)>& fails, std::size_t budget = 20000)
{
    Shrunk s{std::move(input)};
    for (;;) {
        const bool lines = shrink_detail::RemoveRuns(s, true, fails, budget);
        const bool bytes = s.smallest && shrink_detail::RemoveRuns(s, false, fails, budget);
        if (!s.smallest || (!lines && !bytes)) return s;
    }
}

}  // namespace odkaz_testing
