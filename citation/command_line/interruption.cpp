#include "citation/command_line/interruption.hpp"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "console/signals.hpp"

namespace citation::command_line {

namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The console's file services wait on pipes and FIFOs until the console notes an interruption.
void OnSignal(int signal)
{
    caught.store(128 + signal, std::memory_order_relaxed);
    console::NoteTermination(128 + signal);
}

}  // namespace

void CatchInterruptions()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int Interruption() { return caught.load(std::memory_order_relaxed); }

void EndByInterruption()
{
    const int signal = Interruption() - 128;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

void EndIfStuck()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point noticed{};
    if (Interruption() == 0) return;
    const Clock::time_point now = Clock::now();
    if (noticed == Clock::time_point{}) noticed = now;
    if (now - noticed >= std::chrono::seconds(1)) EndByInterruption();
}

}  // namespace citation::command_line
