// The screen's glyphs on a terminal whose locale is not UTF-8: plain letters without their
// accents, and the terminal's line-drawing set for frames and blocks.
#pragma once

#include <cstdint>
#include <string>

#include "console/crt.hpp"
#include "console/terminal/curses.hpp"

namespace console {

// The glyph of a Kamenický byte as a curses character ('?' where there is none).
chtype NarrowGlyph(std::uint8_t byte);
// Row y of the screen in plain letters, trailing spaces left off; signs the locale cannot
// write become spaces.
std::string NarrowRowText(const Crt& screen, int y);

}  // namespace console
