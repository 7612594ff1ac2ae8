// Ctrl+C, SIGTERM and SIGHUP in the command line, noted by the console's handlers
// (CatchCommandLineSignals): no further file begins, the conversions under way stop, their
// temporaries are removed and the files keep what they held. Then the process ends by the signal.
#pragma once

#include <cstddef>

#include "citation/core/odkaz.hpp"
#include "console/interruption.hpp"

namespace citation::command_line {

// Ends the process by the signal when conversions still wait (for a pipe that brings nothing,
// say) a second after it came: they have no temporary to remove.
void EndIfStuck();

// Stops a conversion once a signal came.
class InterruptionWatch : public ProgressWatch {
public:
    bool Continue(std::size_t, std::size_t) override { return console::Interruption() == 0; }
};

}  // namespace citation::command_line
