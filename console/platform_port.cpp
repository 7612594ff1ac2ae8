// Chooses the backend of a real run.
#include "console/platform_port.hpp"

#include <unistd.h>

#include "console/scripted_port.hpp"
#include "console/terminal/terminal_port.hpp"

namespace console {

std::unique_ptr<Port> MakePlatformPort()
{
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        if (auto terminal = TerminalPort::Open()) return terminal;
    return std::make_unique<ScriptedPort>();
}

}  // namespace console
