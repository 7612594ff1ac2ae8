// The PC's text attribute on a terminal: its sixteen colours through colour pairs made as
// they are first needed, and bold, blink and reverse where the terminal has fewer colours.
#pragma once

#include <array>
#include <cstdint>

namespace console {

// How a cell's attribute shows: curses attributes and a colour pair (0: the terminal's own).
struct CellLook {
    unsigned long attributes = 0;
    short pair = 0;
};

class Colours {
public:
    // Switches the terminal's colours on when it has them. Needs the terminal set up.
    void start();
    CellLook lookOf(std::uint8_t attribute);

private:
    short pairFor(int foreground, int background);

    int colours_ = 0;  // colours the terminal has (0: none)
    std::array<short, 256> pairs_{};
    short nextPair_ = 1;
};

}  // namespace console
