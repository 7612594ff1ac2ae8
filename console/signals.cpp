// The handlers: noting ones that wake the waits through a pipe, the guard of the signals that end
// the program at once, the stop and continue of the terminal, and the command line's few.
#include "console/signals.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/exit_status.hpp"

namespace console {

namespace {

// Atomic, not sig_atomic_t: the command line's workers read it on threads of their own.
std::atomic<int> terminationStatus{0};
static_assert(std::atomic<int>::is_always_lock_free);
volatile std::sig_atomic_t resized = 0;
int pipeFds[2] = {-1, -1};
bool installed = false;

// The dispositions found at installation, put back by ReleaseSignals; _NSIG covers the
// real-time signals.
struct sigaction previous[_NSIG];
bool replaced[_NSIG] = {};

// What the handlers need, prepared while it is still safe to compute.
char leaveBytes[1024];
std::size_t leaveLength = 0;
char enterBytes[1024];
std::size_t enterLength = 0;
termios savedTermios, workingTermios;
volatile std::sig_atomic_t terminalGuarded = 0;
bool savedValid = false, workingValid = false;

int temporaryDir = -1;
char temporaryName[256];
volatile std::sig_atomic_t temporaryGuarded = 0;

constexpr int kNotedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
// The signals whose default ends the program, besides the noted ones.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,    SIGILL,  SIGQUIT,   SIGTRAP, SIGSYS, SIGXCPU,
                                 SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR,  SIGIO};

int terminalOutput = STDOUT_FILENO;

void WriteAll(const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = write(terminalOutput, bytes, length);
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        }
    }
}

void LeaveTerminal()
{
    if (!terminalGuarded) return;
    WriteAll(leaveBytes, leaveLength);
    if (savedValid) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
}

void Wake()
{
    const int saved = errno;
    if (pipeFds[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = write(pipeFds[1], &byte, 1);
    }
    errno = saved;
}

// The first interruption stays.
void Note(int exitStatus)
{
    int none = 0;
    terminationStatus.compare_exchange_strong(none, exitStatus, std::memory_order_relaxed);
}

void OnTermination(int signal)
{
    Note(ExitStatusOfSignal(signal));
    Wake();
}

void OnResize(int)
{
    resized = 1;
    Wake();
}

struct sigaction DefaultAction()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    return action;
}

// Raises signal, unblocked, under disposition; returns only where that disposition lets it.
void RaiseUnder(int signal, const struct sigaction& disposition)
{
    sigaction(signal, &disposition, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
}

// Gives everything back, then lets the signal do what it would have done without us.
void OnFatal(int signal)
{
    const int saved = errno;
    LeaveTerminal();
    if (temporaryGuarded) unlinkat(temporaryDir, temporaryName, 0);
    RaiseUnder(signal, previous[signal]);
    // A handler that was there before may return: then so do we.
    errno = saved;
}

void OnStop(int)
{
    const int saved = errno;
    LeaveTerminal();
    struct sigaction mine;
    sigaction(SIGTSTP, nullptr, &mine);
    RaiseUnder(SIGTSTP, DefaultAction());
    // Continued: SIGCONT's handler has taken the terminal again.
    sigaction(SIGTSTP, &mine, nullptr);
    errno = saved;
}

void OnContinue(int)
{
    const int saved = errno;
    if (terminalGuarded) {
        if (workingValid) tcsetattr(STDIN_FILENO, TCSANOW, &workingTermios);
        WriteAll(enterBytes, enterLength);
    }
    resized = 1;
    Wake();
    errno = saved;
}

// Installs handler for signal unless it was inherited as ignored.
void Install(int signal, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction found;
    if (sigaction(signal, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) return;
    if (sigaction(signal, &action, &previous[signal]) == 0) replaced[signal] = true;
}

void Ignore(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    if (sigaction(signal, &action, &previous[signal]) == 0) replaced[signal] = true;
}

void CopyBytes(std::string_view from, char* to, std::size_t room, std::size_t& length)
{
    length = std::min(from.size(), room);
    std::memcpy(to, from.data(), length);
}

}  // namespace

void CatchSignals(bool terminal)
{
    if (installed) return;
    if (pipeFds[0] < 0 && pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) pipeFds[0] = pipeFds[1] = -1;
    for (int signal : kNotedSignals) Install(signal, OnTermination, 0);
    for (int signal : kIgnoredSignals) Ignore(signal);
    for (int signal : kFatalSignals) Install(signal, OnFatal, SA_NODEFER);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, OnFatal, SA_NODEFER);
    if (terminal) {
        Install(SIGWINCH, OnResize, SA_RESTART);
        Install(SIGTSTP, OnStop, SA_RESTART);
        Install(SIGCONT, OnContinue, SA_RESTART);
    }
    installed = true;
}

void CatchCommandLineSignals()
{
    if (installed) return;
    for (int signal : kNotedSignals) Install(signal, OnTermination, 0);
    installed = true;
}

void EndByTermination()
{
    const int status = TerminationStatus();
    const int signal = status - ExitStatusOfSignal(0);
    if (signal > 0 && signal < _NSIG) RaiseUnder(signal, DefaultAction());
    std::_Exit(status);
}

void ReleaseSignals()
{
    if (!installed) return;
    for (int signal = 1; signal < _NSIG; ++signal) {
        if (!replaced[signal]) continue;
        sigaction(signal, &previous[signal], nullptr);
        replaced[signal] = false;
    }
    installed = false;
}

int SignalDescriptor() { return pipeFds[0]; }

int TerminationStatus() { return terminationStatus.load(std::memory_order_relaxed); }

void NoteTermination(int exitStatus)
{
    Note(exitStatus);
    Wake();
}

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

void GuardTerminal(const TerminalModes& modes)
{
    terminalGuarded = 0;
    CopyBytes(modes.leave, leaveBytes, sizeof leaveBytes, leaveLength);
    CopyBytes(modes.enter, enterBytes, sizeof enterBytes, enterLength);
    savedValid = modes.saved != nullptr;
    if (savedValid) savedTermios = *modes.saved;
    workingValid = modes.working != nullptr;
    if (workingValid) workingTermios = *modes.working;
    terminalOutput = modes.output;
    terminalGuarded = 1;
}

void ReleaseTerminalGuard() { terminalGuarded = 0; }

void GuardTemporary(int dirFd, std::string_view name)
{
    temporaryGuarded = 0;
    if (name.size() >= sizeof temporaryName) return;
    std::memcpy(temporaryName, name.data(), name.size());
    temporaryName[name.size()] = '\0';
    temporaryDir = dirFd;
    temporaryGuarded = 1;
}

void ReleaseTemporary() { temporaryGuarded = 0; }

}  // namespace console
