// The program's exit statuses, as the README's table lists them.
#pragma once

#include <csignal>

namespace console {

inline constexpr int kExitSuccess = 0;
// Every failure the outcome message reports.
inline constexpr int kExitFailure = 1;
// A usage error: an option the command line does not know, a bad value, a bad ODKAZ_HOST.
inline constexpr int kExitUsage = 2;
// Scripted mode: the keys ran out while the program waited for one.
inline constexpr int kExitKeysRanOut = 3;

// A run ended by a signal reports it as shells do: 128 and the signal's number.
constexpr int ExitStatusOfSignal(int signal) { return 128 + signal; }
// Ctrl+C (the byte in raw mode, or SIGINT).
inline constexpr int kExitInterrupted = ExitStatusOfSignal(SIGINT);
inline constexpr int kExitHangUp = ExitStatusOfSignal(SIGHUP);
inline constexpr int kExitTerminated = ExitStatusOfSignal(SIGTERM);

}  // namespace console
