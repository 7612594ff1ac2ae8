/*
 * Once a signal is noted, the first call starts a one-second clock, and a later call that finds it
 * run out ends the process.
 */
#include "citation/command_line/interruption.hpp"

#include <chrono>

#include "console/signals.hpp"

namespace citation::command_line {

void EndIfStuck()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point noticed{};
    if (console::Interruption() == 0) return;
    const Clock::time_point now = Clock::now();
    if (noticed == Clock::time_point{}) noticed = now;
    if (now - noticed >= std::chrono::seconds(1)) console::EndByTermination();
}

}  // namespace citation::command_line
