// What a run tells on stderr besides errors: the progress line while several files are
// converted on a terminal, and the summary at the end.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "citation/command_line/options.hpp"

namespace citation::command_line {

// One line on stderr, rewritten in place: files done of all, bytes per second, the file last begun.
class Progress {
public:
    Progress(bool shown, std::size_t files);
    // From the workers.
    void Began(std::string_view name);
    void Ended(std::size_t bytes);
    // From the thread that prints: redraws at most ten times a second; Clear takes the line away
    // before other lines are written to stderr.
    void Show();
    void Clear();

private:
    using Clock = std::chrono::steady_clock;
    const bool shown_;
    const std::size_t files_;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_{};
    bool onScreen_ = false;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> bytes_{0};
    std::mutex mutex_;
    std::string current_;
};

// "odkaz: 3 files, 27 links added, 1 failed, 0.04 s"; the words say what the action did, and with
// removing that the links were taken out ("27 links removed", "27 links to remove").
std::string Summary(Action action, std::size_t files, std::size_t links, std::size_t failed, double seconds,
                    bool removing = false);

}  // namespace citation::command_line
