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
#include "console/input_buffer.hpp"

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

// The temporaries that a signal ending the program removes: a slot for each file written at once
// (the command line's most jobs, and a few more), claimed and given back without a lock, so that a
// handler on any thread reads only whole names.
enum SlotState : int { kFree, kFilling, kGuarded, kRemoving };
struct GuardedTemporary {
    std::atomic<int> state{kFree};
    int dir = -1;
    char name[256];
};
constexpr std::size_t kGuardedTemporaries = 1040;
GuardedTemporary guarded[kGuardedTemporaries];
static_assert(std::atomic<int>::is_always_lock_free);

// Steps that must not be left half done (SignalsHeld) under way on any thread, and the signal
// that waits for the last of them to end the program.
std::atomic<int> heldSteps{0};
std::atomic<int> pendingEnd{0};

constexpr int kNotedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
// The faults, which come back at once when their handler returns.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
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

void RemoveGuardedTemporaries()
{
    for (GuardedTemporary& slot : guarded) {
        int expected = kGuarded;
        if (slot.state.compare_exchange_strong(expected, kRemoving)) unlinkat(slot.dir, slot.name, 0);
    }
}

// Gives everything back, then lets the signal do what it would have done without us.
void EndByFatal(int signal)
{
    LeaveTerminal();
    RemoveGuardedTemporaries();
    RaiseUnder(signal, previous[signal]);
}

// A signal that can wait for the held steps: any but a fault the program made, and an abort() of
// its own, which would return to the fault or end the program without us.
bool CanWait(int signal, const siginfo_t* info)
{
    if (std::find(std::begin(kFaults), std::end(kFaults), signal) != std::end(kFaults)) return info->si_code <= 0;
    return signal != SIGABRT || info->si_pid != getpid();
}

void OnFatal(int signal, siginfo_t* info, void*)
{
    const int saved = errno;
    // A mapped input cut short under the program: its rest reads as zeros, and the input fails.
    if (signal == SIGBUS && info->si_code > 0 && RepairInputFault(info->si_addr)) {
        errno = saved;
        return;
    }
    if (CanWait(signal, info)) {
        int none = 0;
        pendingEnd.compare_exchange_strong(none, signal);
        // The last held step to end takes it up.
        if (heldSteps.load() > 0) {
            errno = saved;
            return;
        }
    }
    EndByFatal(signal);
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

// Installs the action for signal unless it was inherited as ignored.
void Install(int signal, struct sigaction action)
{
    struct sigaction found;
    if (sigaction(signal, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) return;
    if (sigaction(signal, &action, &previous[signal]) == 0) replaced[signal] = true;
}

void Install(int signal, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    Install(signal, action);
}

void InstallFatal(int signal)
{
    struct sigaction action {};
    action.sa_sigaction = OnFatal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    Install(signal, action);
}

void InstallFatalHandlers()
{
    for (int signal : kFatalSignals) InstallFatal(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) InstallFatal(signal);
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
    InstallFatalHandlers();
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
    Ignore(SIGXFSZ);
    InstallFatalHandlers();
    InstallFatal(SIGPIPE);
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

int GuardTemporary(int dirFd, std::string_view name)
{
    if (name.size() >= sizeof guarded[0].name) return -1;
    for (std::size_t i = 0; i < kGuardedTemporaries; ++i) {
        GuardedTemporary& slot = guarded[i];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.name, name.data(), name.size());
        slot.name[name.size()] = '\0';
        slot.dir = dirFd;
        slot.state.store(kGuarded);
        return static_cast<int>(i);
    }
    return -1;
}

void ReleaseTemporary(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= kGuardedTemporaries) return;
    // A handler that is removing it has it: the program is ending.
    int expected = kGuarded;
    guarded[slot].state.compare_exchange_strong(expected, kFree);
}

SignalsHeld::SignalsHeld()
{
    heldSteps.fetch_add(1);
    // The program is ending already: the step does not begin.
    if (const int signal = pendingEnd.load()) {
        if (heldSteps.fetch_sub(1) == 1) EndByFatal(signal);
        for (;;) pause();
    }
}

SignalsHeld::~SignalsHeld()
{
    if (heldSteps.fetch_sub(1) == 1)
        if (const int signal = pendingEnd.load()) EndByFatal(signal);
}

}  // namespace console
