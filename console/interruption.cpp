#include "console/interruption.hpp"

#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "console/exit_status.hpp"
#include "console/pc_keys.hpp"
#include "console/signals.hpp"

namespace console {

namespace {

int terminalFd = -1;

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

int WaitReady(int fd, short events, int timeoutMs)
{
    for (;;) {
        if (int status = Interruption()) return status;
        pollfd fds[3] = {{fd, events, 0}, {SignalDescriptor(), POLLIN, 0}, {terminalFd, POLLIN, 0}};
        const int n = poll(fds, 3, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Interruption();
        if (fds[1].revents) DrainSignalDescriptor();
        if (fds[2].revents) LookAtTerminal();
        if (fds[0].revents) return Interruption();
    }
}

}  // namespace console
