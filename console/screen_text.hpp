// The screen as text: each cell's glyph in the Kamenický code page, written as UTF-8. Used by
// the scripted mode's screen dumps and by the tests' assertions.
#pragma once

#include <cstdint>
#include <string>

#include "console/crt.hpp"

namespace console {

void AppendUtf8(std::string& out, char32_t codePoint);
void AppendGlyph(std::string& out, std::uint8_t byte);
// Row 0 to 24 of the screen, trailing spaces left off.
std::string ScreenRowText(const Crt& screen, int row);

}  // namespace console
