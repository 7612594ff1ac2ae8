// The toolkit's menu: a framed box of items chosen with the arrow keys, Enter or the mouse, with
// the title, a help line and the current item in the dialog window.
#pragma once

#include <cstdint>

#include "plinto/text/string255.hpp"

namespace plinto {

// Starts a new menu with its title (empty: no title section).
void Zacatek(String255 nadpis);
// Appends one item; a full list stays as it is.
void Radek(String255 pom);
// Shows the menu with its corner at (x, y), or centred when either is 0, and returns the chosen
// item (1 to pocet). kur: the highlight spans the whole inside width.
std::uint8_t Menu3(std::uint8_t x, std::uint8_t y, std::uint8_t ram, bool kur);
// Toggles the highlight on delka cells from the absolute cell (x, y).
void Kurzor2(std::uint8_t x, std::uint8_t y, std::uint8_t delka);

}  // namespace plinto
