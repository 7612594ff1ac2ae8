// Ctrl+C, SIGTERM and SIGHUP in the command line: noted, so that no further file begins, the
// conversions under way stop, their temporaries are removed and the files keep what they held.
#pragma once

#include <cstddef>

#include "citation/core/odkaz.hpp"

namespace citation::command_line {

// A signal the process inherited as ignored (nohup) stays ignored.
void CatchInterruptions();
// 128 + the number of the signal that came, or 0.
int Interruption();
// After a signal: ends the process by that signal, as a shell expects of a program it stopped.
// Called once the conversions under way have stopped, or when some still wait (for a pipe that
// brings nothing, say) a second after the signal: they have no temporary to remove.
[[noreturn]] void EndByInterruption();
void EndIfStuck();

// Stops a conversion once a signal came.
class InterruptionWatch : public ProgressWatch {
public:
    bool Continue(std::size_t, std::size_t) override { return Interruption() == 0; }
};

}  // namespace citation::command_line
