// The backend of scripted runs (stdin is not a terminal): keys are read from stdin as the bytes
// a terminal would send, there is no mouse, and instead of drawing, every screen that differs
// from the one shown before is written to stdout as text, after a line of its own:
// kScreenDumpHeader, then the 25 rows (glyphs as UTF-8, trailing spaces left off).
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "console/input_reader.hpp"
#include "console/port.hpp"

namespace console {

inline constexpr const char* kScreenDumpHeader = "--- screen ---";

class ScriptedPort : public Port {
public:
    // Reads keys from inputFd and writes the screens to output.
    explicit ScriptedPort(int inputFd = 0, std::FILE* output = stdout);

    void present(const Crt& screen) override;
    void presentWorking(const Crt&) override {}
    std::optional<InputEvent> waitForInput(int timeoutMs, bool inputAwaited) override;
    void startTone(unsigned) override {}
    void stopTone() override {}
    void ring() override {}
    std::uint64_t milliseconds() override;
    bool hasMouse() const override { return false; }
    void shutdown() override;

private:
    InputReader input_;
    std::FILE* output_;
    std::string lastDump_;
};

}  // namespace console
