// The unit tests' backend: queued input, a virtual clock, logs of what the program did.
#include "console/test_port.hpp"

#include "console/screen_text.hpp"

namespace console {

// Plays back scripted input and records output against one clock, now_. The queue helpers all end
// in queueEvent, and waitForInput takes events from the front of that queue. Only waitForInput
// moves the clock, so the times stamped on screens and tones advance only when the program waits
// for input.
void TestPort::queueEvent(const InputEvent& event, std::optional<std::uint64_t> atMs)
{
    // No time becomes 0, which is never later than the clock.
    queue_.push_back({event, atMs.value_or(0)});
}

void TestPort::queueChar(std::uint8_t c, std::optional<std::uint64_t> atMs) { queueEvent(InputEvent::Char(c), atMs); }

void TestPort::queueExtended(std::uint8_t code, std::optional<std::uint64_t> atMs)
{
    queueEvent(InputEvent::Extended(code), atMs);
}

void TestPort::queueBytes(std::string_view bytes, std::optional<std::uint64_t> atMs)
{
    for (char c : bytes) queueChar(static_cast<std::uint8_t>(c), atMs);
}

void TestPort::queueMouse(std::uint8_t buttons, std::uint16_t column, std::uint16_t row, std::optional<std::uint64_t> atMs)
{
    queueEvent(InputEvent::MouseState(buttons, column, row), atMs);
}

void TestPort::queueInterrupt(int exitStatus, std::optional<std::uint64_t> atMs)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Interrupt;
    event.exitStatus = exitStatus;
    queueEvent(event, atMs);
}

std::vector<TestPort::Tone> TestPort::tones() const
{
    std::vector<Tone> all = tones_;
    // A sounding tone is stored with duration 0, so its length so far goes into the copy: started
    // at 100, asked at 250, it reads 150.
    if (!all.empty() && all.back().sounding) all.back().durationMs = now_ - all.back().startMs;
    return all;
}

void TestPort::present(const Crt& screen)
{
    ++presentCalls_;
    if (!screens_.empty()) {
        const Screen& last = screens_.back();
        bool same = last.cursorX == screen.cursorX && last.cursorY == screen.cursorY &&
            last.cursorStartLine == screen.cursorStartLine && last.cursorEndLine == screen.cursorEndLine;
        // The loop ends at the first differing cell; a repeated screen is counted but not logged.
        for (std::size_t i = 0; same && i < last.cells.size(); ++i)
            same = last.cells[i].Ascii == screen.obraz[i].Ascii && last.cells[i].Barva == screen.obraz[i].Barva;
        if (same) return;
    }
    Screen shot;
    shot.atMs = now_;
    for (int y = 0; y < kScreenRows; ++y) shot.rows[static_cast<std::size_t>(y)] = ScreenRowText(screen, y);
    shot.cells = screen.obraz;
    shot.cursorX = screen.cursorX;
    shot.cursorY = screen.cursorY;
    shot.cursorStartLine = screen.cursorStartLine;
    shot.cursorEndLine = screen.cursorEndLine;
    screens_.push_back(shot);
}

std::optional<InputEvent> TestPort::waitForInput(int timeoutMs, bool inputAwaited)
{
    if (queue_.empty()) {
        // With nothing queued, such a wait could never end, so it is answered with EndOfInput.
        if (inputAwaited || timeoutMs < 0) {
            ++endOfInputAnswers_;
            InputEvent end;
            end.kind = InputEvent::Kind::EndOfInput;
            return end;
        }
        now_ += static_cast<std::uint64_t>(timeoutMs);
        return std::nullopt;
    }
    const Queued next = queue_.front();
    // Only the front event is examined, so a later one waits behind it even if its time is
    // earlier.
    if (next.atMs > now_) {
        // At clock 100 with timeout 50, an event at 200 gives no input and clock 150; the same
        // wait again delivers it at 200.
        if (timeoutMs >= 0 && next.atMs > now_ + static_cast<std::uint64_t>(timeoutMs)) {
            now_ += static_cast<std::uint64_t>(timeoutMs);
            return std::nullopt;
        }
        now_ = next.atMs;
    }
    queue_.pop_front();
    return next.event;
}

void TestPort::startTone(unsigned hertz)
{
    // Closing the previous tone first keeps the last entry the only one that can be sounding.
    stopTone();
    tones_.push_back({hertz, now_, 0, true});
}

void TestPort::stopTone()
{
    if (!tones_.empty() && tones_.back().sounding) {
        tones_.back().durationMs = now_ - tones_.back().startMs;
        tones_.back().sounding = false;
    }
}

}  // namespace console
