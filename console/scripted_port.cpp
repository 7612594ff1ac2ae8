// Scripted mode: keys from stdin, screens as text on stdout, the real clock.
#include "console/scripted_port.hpp"

#include "console/crt.hpp"
#include "console/screen_text.hpp"
#include "console/signals.hpp"

namespace console {

ScriptedPort::ScriptedPort(int inputFd, std::FILE* output) : input_(inputFd, false), output_(output)
{
    // A reader of the screens that goes away must not kill the run before its files are safe:
    // SIGPIPE is among the signals ignored.
    CatchSignals(false);
}

std::uint64_t ScriptedPort::milliseconds() { return input_.milliseconds(); }

void ScriptedPort::present(const Crt& screen)
{
    std::string dump = kScreenDumpHeader;
    dump += '\n';
    for (int y = 0; y < kScreenRows; ++y) {
        dump += ScreenRowText(screen, y);
        dump += '\n';
    }
    if (dump == lastDump_) return;
    std::fwrite(dump.data(), 1, dump.size(), output_);
    std::fflush(output_);
    lastDump_ = std::move(dump);
}

std::optional<InputEvent> ScriptedPort::waitForInput(int timeoutMs, bool inputAwaited)
{
    bool resized = false;
    return input_.wait(timeoutMs, inputAwaited, resized);
}

void ScriptedPort::shutdown() { std::fflush(output_); }

}  // namespace console
