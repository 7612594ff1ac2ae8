/*
 * Lets work that awaits no key notice a terminating signal or a Ctrl+C byte. Both end in the same
 * termination note, which is checked before each wait and again before returning. The terminal has
 * to be set first, or only signals count.
 */
#include "console/interruption.hpp"

#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/exit_status.hpp"
#include "console/pc_keys.hpp"
#include "console/signals.hpp"

namespace console {

namespace {

int terminalFd = -1;
constexpr int kLookAgainMs = 50;

void LookAtTerminal()
{
    char bytes[256];
    const ssize_t n = read(terminalFd, bytes, sizeof bytes);
    if (n > 0) {
        if (std::memchr(bytes, pc::kCtrlC, static_cast<std::size_t>(n))) NoteTermination(kExitInterrupted);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        NoteTermination(kExitHangUp);
    }
}

}  // namespace

void WatchTerminal(int fd) { terminalFd = fd; }

int Interruption()
{
    if (int status = TerminationStatus()) return status;
    if (terminalFd >= 0) {
        pollfd terminal = {terminalFd, POLLIN, 0};
        if (poll(&terminal, 1, 0) > 0) LookAtTerminal();
    }
    return TerminationStatus();
}

// A result of 0 means either that fd is ready or that the time is up, so the caller must tell
// these apart itself.
int WaitReady(int fd, short events, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (int status = Interruption()) return status;
        int wait = timeoutMs < 0
            ? -1
            : static_cast<int>(std::max<Clock::rep>(
                  0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
        // Without the signal descriptor (a caller that handles the signals itself, from another
        // thread perhaps) the note is looked at now and then.
        if (SignalDescriptor() < 0) wait = wait < 0 ? kLookAgainMs : std::min(wait, kLookAgainMs);
        // poll() skips entries with a negative descriptor, so an absent fd, signal descriptor or
        // terminal needs no special case.
        pollfd fds[3] = {{fd, events, 0}, {SignalDescriptor(), POLLIN, 0}, {terminalFd, POLLIN, 0}};
        const int n = poll(fds, 3, wait);
        if (n < 0 && errno == EINTR) continue;
        // A 50 ms slice may have run out rather than the caller's time, so the deadline decides.
        if (n == 0 && (timeoutMs < 0 || Clock::now() < deadline)) continue;
        if (n <= 0) return Interruption();
        if (fds[1].revents) DrainSignalDescriptor();
        if (fds[2].revents) LookAtTerminal();
        if (fds[0].revents) return Interruption();
    }
}

}  // namespace console
