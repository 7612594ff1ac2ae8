// Screen set-up, the cell writer, the two frame drawers, the dialog window at the foot of the
// screen and the closing screen that ends every run.
#pragma once

#include <cstdint>

namespace plinto {

// Screen size from the start mode, whole-screen window, yellow on green, cleared, cursor home.
void Nastav();
// Puts ascii into the character byte of the absolute cell (x, y); the cell keeps its colour.
void Znak(std::uint8_t x, std::uint8_t y, std::uint8_t ascii);
// A frame through the text output, corner (x, y) relative to the output window.
void Obdelnik(std::uint8_t x, std::uint8_t y, std::uint8_t sirka, std::uint8_t vyska, std::uint8_t ram, std::uint8_t pozadi,
              bool typ);
// A frame put into the screen cells at absolute (x, y); the output window is left on its rectangle.
void Obdelnik2(std::uint8_t x, std::uint8_t y, std::uint8_t sirka, std::uint8_t vyska, std::uint8_t ram, std::uint8_t pozadi,
               bool typ);
// The dialog window: a frame over rows 21 to 25, output window on its red inside.
void Dialogove_Okno();
// The closing screen in the colours found at start; ends the run.
[[noreturn]] void Konec(int exitStatus = 0);

}  // namespace plinto
