// The one port from the console model to the outside world: a backend presents the screen,
// delivers input events, plays tones and tells the time. The terminal, the scripted mode and the
// unit tests each have a backend of their own.
#pragma once

#include <cstdint>
#include <optional>

namespace console {

struct Crt;

struct InputEvent {
    enum class Kind : std::uint8_t {
        Key,  // one PC key: codes[0] alone, or 0 and the extended code in codes[1]
        Mouse,  // the mouse's buttons and position changed
        Interrupt,  // Ctrl+C or a signal: the run ends with exitStatus
        EndOfInput,  // scripted input ran out while a key was awaited
    };
    Kind kind = Kind::Key;
    std::uint8_t codes[2] = {0, 0};
    std::uint8_t codeCount = 0;
    std::uint8_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    std::uint16_t column = 0;  // 0-based cell
    std::uint16_t row = 0;  // 0-based cell
    int exitStatus = 0;

    static InputEvent Char(std::uint8_t c)
    {
        InputEvent e;
        e.codes[0] = c;
        e.codeCount = 1;
        return e;
    }
    static InputEvent Extended(std::uint8_t code)
    {
        InputEvent e;
        e.codes[0] = 0;
        e.codes[1] = code;
        e.codeCount = 2;
        return e;
    }
    static InputEvent MouseState(std::uint8_t buttons, std::uint16_t column, std::uint16_t row)
    {
        InputEvent e;
        e.kind = Kind::Mouse;
        e.buttons = buttons;
        e.column = column;
        e.row = row;
        return e;
    }
};

class Port {
public:
    virtual ~Port() = default;
    // Shows the model. Called before every wait for input and at the end of the run; a backend
    // does nothing when the screen has not changed since it last showed it.
    virtual void present(const Crt& screen) = 0;
    // Shows the model while the program works without waiting for input (a progress bar). A
    // backend that shows only the screens at which input is awaited does nothing.
    virtual void presentWorking(const Crt& screen) { present(screen); }
    // Throws away the keys and mouse events typed ahead (while the program worked) and says so;
    // a backend whose input is a script keeps it and answers false.
    virtual bool discardTypeahead() { return false; }
    // Waits at most timeoutMs for the next input event (0: only looks; negative: without
    // limit). inputAwaited says the program cannot go on without input (it waits for a key, or
    // keeps polling with nothing else to do); a backend whose input has ended then answers
    // EndOfInput at once. A wait that only lets time pass (Delay) does not await input.
    virtual std::optional<InputEvent> waitForInput(int timeoutMs, bool inputAwaited) = 0;
    virtual void startTone(unsigned hertz) = 0;
    virtual void stopTone() = 0;
    virtual void ring() = 0;  // the bell, byte 7 in text output
    virtual std::uint64_t milliseconds() = 0;  // a monotonic clock
    virtual bool hasMouse() const = 0;
    // Gives the terminal back as it was found; safe to call more than once.
    virtual void shutdown() = 0;
};

}  // namespace console
