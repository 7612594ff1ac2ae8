// The toolkit's shared state, one instance for the run, and its initialisation.
#pragma once

#include <array>
#include <cstdint>

#include "console/crt.hpp"
#include "plinto/text/string255.hpp"

namespace plinto {

struct Plinto {
    bool stav = false;  // the Czech keyboard layer is on
    bool vrat = false;  // a second key code is pending
    std::uint8_t pamatuj = 0;  // the pending second key code
    bool zvuk = false;  // melodies are played
    std::uint8_t doba = 0;  // time-out of Cekej2 in seconds, 0 = none
    std::uint8_t TajnyZnak = 0;  // echo character of hidden input
    std::uint8_t cskod = 0;  // display code page of cs
    std::uint8_t MaxX = 0, MaxY = 0;
    std::uint8_t stand = 0;  // the colours found at start
    std::uint8_t a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0, a7 = 0, a8 = 0;
    console::Registers r;

    // The menu's one item list: text[0] the title, text[1..pocet] the items (display form).
    static constexpr std::uint8_t max0 = 100;
    std::array<String255, max0 + 1> text{};
    std::uint8_t pocet = 0;
};

extern Plinto state;

inline constexpr std::uint8_t Mouse = 51;  // the mouse driver's software interrupt

}  // namespace plinto
