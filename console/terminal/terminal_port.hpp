// The backend of interactive runs on a terminal (ncursesw): the cells with their Kamenický
// glyphs and PC colours, redrawn where they changed; the cursor and its shape; keys and the
// mouse through the key decoder; and the terminal given back as it was on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <termios.h>

#include "console/crt.hpp"
#include "console/input_reader.hpp"
#include "console/port.hpp"
#include "console/terminal/colours.hpp"

namespace console {

class TerminalPort : public Port {
public:
    // Takes over the terminal: keys from stdin, the screen drawn on output (stdout, or a
    // descriptor of the controlling terminal that the port then owns); nothing when it cannot be
    // driven.
    static std::unique_ptr<TerminalPort> Open(int output);
    ~TerminalPort() override;
    TerminalPort(const TerminalPort&) = delete;
    TerminalPort& operator=(const TerminalPort&) = delete;

    void present(const Crt& screen) override;
    bool discardTypeahead() override;
    std::optional<InputEvent> waitForInput(int timeoutMs, bool inputAwaited) override;
    // No speaker on a terminal: tones are silent (their time still passes in Delay).
    void startTone(unsigned) override {}
    void stopTone() override {}
    void ring() override;
    std::uint64_t milliseconds() override { return input_.milliseconds(); }
    bool hasMouse() const override { return mouse_; }
    // Undoes every mode switched on, and leaves the last screen's text on the normal screen.
    void shutdown() override;

private:
    explicit TerminalPort(int output);
    bool start();

    // What the terminal should show: the cells and the cursor.
    struct Frame {
        std::array<TZnak, kScreenColumns * kScreenRows> cells{};
        int cursorX = -1, cursorY = -1;  // -1: hidden
        int cursorShape = 0;  // 0 underline, 1 block
    };
    static Frame FrameOf(const Crt& screen);
    void draw(bool everything);
    void putCell(int x, int y, TZnak cell);
    void showCursor();
    void resize();

    InputReader input_;
    int output_;
    std::FILE* outputStream_ = nullptr;
    bool active_ = false;
    bool utf8_ = false;
    bool mouse_ = false;
    Colours colours_;
    termios savedTermios_{};  // the terminal's settings before the start
    bool termiosSaved_ = false;
    termios workingTermios_{};  // the settings the program works with, put back after a stop
    bool workingValid_ = false;
    std::string cursorStyle_;  // the terminal's cursor-style capability, with one parameter
    std::string cursorReset_;
    Frame wanted_, shown_;
    bool shownValid_ = false;
    int shownVisibility_ = -1;
    int shownStyle_ = -1;
};

}  // namespace console
