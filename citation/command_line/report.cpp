/*
 * Gathers progress from several workers into one terminal line, and words the closing totals.
 * Workers pass their counts through atomics and the current name under mutex_. The printing thread
 * reads both when it redraws; whether and when a line was drawn is its own state and has no lock,
 * so Show and Clear must stay on that thread.
 */
#include "citation/command_line/report.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "citation/command_line/quoted_name.hpp"

namespace citation::command_line {

namespace {

std::string Count(std::size_t n, const char* one, const char* many) { return std::to_string(n) + ' ' + (n == 1 ? one : many); }

// The end of a name that fits in width bytes, cut at a character's start.
std::string_view Tail(std::string_view name, std::size_t width)
{
    // Widths here are bytes, not columns. "Žalmy" has 6 bytes; at width 5 the cut falls inside the
    // two-byte "Ž", so the loop moves on and "almy" is left.
    if (name.size() <= width) return name;
    std::size_t from = name.size() - width;
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
    return name.substr(from);
}

}  // namespace

Progress::Progress(bool shown, std::size_t files) : shown_(shown), files_(files) {}

void Progress::Began(std::string_view name)
{
    if (!shown_) return;
    // Quoted before locking, so the mutex is held just for the move.
    std::string quoted = QuotedName(name);
    std::lock_guard lock(mutex_);
    current_ = std::move(quoted);
}

void Progress::Ended(std::size_t bytes)
{
    bytes_ += bytes;
    ++done_;
}

void Progress::Show()
{
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    // After Clear the line comes back at once, without waiting out the 100 ms.
    if (onScreen_ && now - lastShown_ < std::chrono::milliseconds(100)) return;
    lastShown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char head[96];
    std::snprintf(head, sizeof head, "odkaz: %zu/%zu files, %.1f MB/s, ", done_.load(), files_,
                  seconds > 0 ? static_cast<double>(bytes_.load()) / 1e6 / seconds : 0.0);
    winsize size{};
    const std::size_t columns = ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    std::string line = "\r";
    line += head;
    {
        std::lock_guard lock(mutex_);
        // The "\r" is counted though it takes no column, so one stays free: with 80 columns and a
        // 40-byte head, 39 bytes remain for the name.
        const std::size_t room = columns > line.size() ? columns - line.size() : 0;
        line += Tail(current_, room);
    }
    // Erases what a longer line before this one left on the right.
    line += "\x1b[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    onScreen_ = true;
}

void Progress::Clear()
{
    if (!onScreen_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    onScreen_ = false;
}

std::string Summary(Action action, std::size_t files, std::size_t links, std::size_t failed, double seconds, bool removing)
{
    std::string line = "odkaz: " + Count(files, "file", "files") + ", ";
    switch (action) {
    case Action::Write: line += Count(links, "link", "links") + (removing ? " removed" : " added"); break;
    case Action::List: line += Count(links, "citation", "citations") + " found"; break;
    case Action::Count:
    case Action::Diff: line += Count(links, "link", "links") + (removing ? " to remove" : " to add"); break;
    }
    char tail[64];
    std::snprintf(tail, sizeof tail, ", %zu failed, %.2f s\n", failed, seconds);
    return line + tail;
}

}  // namespace citation::command_line
