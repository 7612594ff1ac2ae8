// Melodies on the speaker with one switch for all of them, the plain key reader, the waits for a
// key or a mouse button (optionally with a countdown) and the text cursor's shape.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace plinto {

// One note: frequency in hertz, duration in milliseconds.
struct zaznam {
    std::uint16_t f, p;
};

// Klavesa2's z1: the Czech keyboard layer is switched on.
inline constexpr std::array<zaznam, 9> kKlavesa2Z1 = {{
    {50, 100},
    {100, 200},
    {200, 100},
    {400, 100},
    {200, 200},
    {800, 100},
    {600, 100},
    {400, 200},
    {200, 100},
}};
// Klavesa2's z2: the layer is switched off.
inline constexpr std::array<zaznam, 3> kKlavesa2Z2 = {{{50, 50}, {100, 100}, {200, 50}}};
// CtiString3's z1: the line editor opens, switches to overwrite mode or opens its help.
inline constexpr std::array<zaznam, 9> kCtiString3Z1 = {{
    {150, 50},
    {300, 100},
    {50, 50},
    {400, 50},
    {500, 100},
    {1000, 50},
    {600, 50},
    {400, 100},
    {800, 50},
}};
// CtiString3's z2: the line editor switches to insert mode, closes its help or ends.
inline constexpr std::array<zaznam, 3> kCtiString3Z2 = {{{500, 50}, {250, 100}, {400, 50}}};

// The longest time-out of Cekej2 in seconds: its tenths counter is 8 bits wide.
inline constexpr std::uint8_t kLongestWait = 25;

// Plays the melody when melodies are on; the speaker is silent afterwards in any case.
void Pipej(std::span<const zaznam> pole);
void Zapni_Zvuk();
void Vypni_Zvuk();
// The next key, upper-cased; an extended key gives 0 and then its (upper-cased) code.
std::uint8_t Klavesa();
// Waits for one key, extended keys whole, and discards it.
void Cekej();
// Waits for a key or a mouse button, at most doba seconds (with a countdown) when doba is not 0.
void Cekej2();
// The wait prompt, Cekej2, then the prompt erased.
void Cekani();
// Sets the time-out of Cekej2; values above kLongestWait are taken as kLongestWait.
void NastavCekani(std::uint8_t delka);
// The text cursor's first and last scan line in the cell, through the video service.
void TvarKurzoru(std::uint8_t StartLine, std::uint8_t EndLine);

}  // namespace plinto
