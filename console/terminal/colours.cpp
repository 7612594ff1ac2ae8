/*
 * Turns a PC text attribute into curses attributes and a colour pair. Until start has run on a
 * terminal with colours, lookOf uses only reverse and bold. After it, lookOf renumbers the colours
 * and pairFor creates each pair once, then reuses it.
 */
#include "console/terminal/colours.hpp"

#include <cstddef>

#include "console/terminal/curses.hpp"

namespace console {

namespace {

static_assert(sizeof(attr_t) <= sizeof(unsigned long));

// The PC's colour bits are blue 1, green 2, red 4; the terminal's red 1, green 2, blue 4.
int AnsiColour(int pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

}  // namespace

void Colours::start()
{
    if (!has_colors()) return;
    start_color();
    colours_ = COLORS;
}

short Colours::pairFor(int foreground, int background)
{
    // Both numbers are 0 to 15, so the key stays within the 256 entries.
    const std::size_t key = static_cast<std::size_t>(foreground * 16 + background);
    if (pairs_[key] != 0) return pairs_[key];
    // Once pairs run out, new combinations get pair 0; earlier ones keep theirs.
    if (nextPair_ >= COLOR_PAIRS) return 0;
    init_pair(nextPair_, static_cast<short>(foreground), static_cast<short>(background));
    pairs_[key] = nextPair_;
    return nextPair_++;
}

CellLook Colours::lookOf(std::uint8_t attribute)
{
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x0F;  // bit 7 is the bright background
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (colours_ >= 16) {
        pair = pairFor(AnsiColour(foreground), AnsiColour(background));
    } else if (colours_ >= 8) {
        // Attribute 0x1E: foreground 14 loses its bright bit, 6 becomes 3, background 1 becomes 4,
        // and bold is added.
        pair = pairFor(AnsiColour(foreground & 7), AnsiColour(background & 7));
        if (foreground & 8) attributes |= A_BOLD;
        if (background & 8) attributes |= A_BLINK;  // many such terminals show it as bright
    } else {
        if ((background & 7) != 0) attributes |= A_REVERSE;
        if (foreground & 8) attributes |= A_BOLD;
    }
    return {attributes, pair};
}

}  // namespace console
