// Chooses the backend of a real run.
#include "console/platform_port.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "console/scripted_port.hpp"
#include "console/terminal/terminal_port.hpp"

namespace console {

std::unique_ptr<Port> MakePlatformPort()
{
    if (isatty(STDIN_FILENO)) {
        // Keys typed at a terminal while stdout goes elsewhere: the screens go to the controlling
        // terminal, where the person is, and stdout stays clean.
        const int output = isatty(STDOUT_FILENO) ? STDOUT_FILENO : open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (output >= 0)
            if (auto terminal = TerminalPort::Open(output)) return terminal;
    }
    return std::make_unique<ScriptedPort>();
}

}  // namespace console
