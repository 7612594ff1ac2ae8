// Signal handlers: those that note the signal and wake the wait through a pipe, and the crash
// guard that gives the terminal back.
#include "console/signals.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include "console/exit_status.hpp"

namespace console {

namespace {

volatile std::sig_atomic_t terminationSignal = 0;
volatile std::sig_atomic_t resized = 0;
int pipeFds[2] = {-1, -1};
bool installed = false;
bool resizeWatched = false;
struct sigaction previousInt, previousTerm, previousHup, previousWinch;

// What a crash handler needs, prepared while it is still safe to compute: the bytes that switch
// every mode off again, and the terminal's settings from before the start.
char crashReset[1024];
std::size_t crashResetLength = 0;
int crashOutput = STDOUT_FILENO;
termios savedTermios;
bool termiosSaved = false;
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousCrash[std::size(kCrashSignals)];
bool crashGuarded = false;

void Wake()
{
    const int saved = errno;
    if (pipeFds[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = write(pipeFds[1], &byte, 1);
    }
    errno = saved;
}

void OnTermination(int signal)
{
    if (terminationSignal == 0) terminationSignal = signal;
    Wake();
}

void OnResize(int)
{
    resized = 1;
    Wake();
}

void OnCrash(int signal)
{
    if (crashResetLength > 0) [[maybe_unused]]
        ssize_t written = write(crashOutput, crashReset, crashResetLength);
    if (termiosSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Install(int signal, void (*handler)(int), struct sigaction& previous)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &previous);
}

}  // namespace

void CatchSignals(bool watchResize)
{
    if (installed) return;
    if (pipeFds[0] < 0 && pipe(pipeFds) == 0) {
        for (int fd : pipeFds) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    Install(SIGINT, OnTermination, previousInt);
    Install(SIGTERM, OnTermination, previousTerm);
    Install(SIGHUP, OnTermination, previousHup);
    resizeWatched = watchResize;
    if (watchResize) Install(SIGWINCH, OnResize, previousWinch);
    installed = true;
}

void ReleaseSignals()
{
    if (!installed) return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    if (resizeWatched) sigaction(SIGWINCH, &previousWinch, nullptr);
    installed = false;
}

int SignalDescriptor() { return pipeFds[0]; }

int TerminationStatus() { return terminationSignal ? ExitStatusOfSignal(terminationSignal) : 0; }

bool TakeResize()
{
    if (!resized) return false;
    resized = 0;
    return true;
}

void DrainSignalDescriptor()
{
    char bytes[64];
    if (pipeFds[0] < 0) return;
    while (read(pipeFds[0], bytes, sizeof bytes) > 0) {}
}

void GuardTerminal(std::string_view reset, const termios* saved, int output)
{
    crashOutput = output;
    crashResetLength = std::min(reset.size(), sizeof crashReset);
    std::memcpy(crashReset, reset.data(), crashResetLength);
    termiosSaved = saved != nullptr;
    if (saved) savedTermios = *saved;
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &previousCrash[i]);
    crashGuarded = true;
}

void ReleaseTerminalGuard()
{
    if (!crashGuarded) return;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &previousCrash[i], nullptr);
    crashGuarded = false;
    crashResetLength = 0;
    termiosSaved = false;
}

}  // namespace console
