// The key reader with the switchable Czech keyboard layer and its two dead keys, the accent
// lookups, and the named extended key codes of the toolkit.
#pragma once

#include <cstdint>

namespace plinto {

// The two states of the Czech keyboard layer.
inline constexpr bool zapnuta = true;
inline constexpr bool vypnuta = false;

// Extended key codes: a key without a character arrives as NUL and then one of these.
inline constexpr std::uint8_t NUL = 0;
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t AltQ = 16, AltW = 17, AltE = 18, AltR = 19, AltT = 20, AltY = 21, AltU = 22, AltI = 23, AltO = 24,
                              AltP = 25;
inline constexpr std::uint8_t AltA = 30, AltS = 31, AltD = 32, AltF = 33, AltG = 34, AltH = 35, AltJ = 36, AltK = 37, AltL = 38;
inline constexpr std::uint8_t AltZ = 44, AltX = 45, AltC = 46, AltV = 47, AltB = 48, AltN = 49, AltM = 50;
inline constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
inline constexpr std::uint8_t Home = 71, Up = 72, PageUp = 73;
inline constexpr std::uint8_t Left = 75, Right = 77;
inline constexpr std::uint8_t KlavesaEnd = 79, Down = 80, PageDown = 81;
inline constexpr std::uint8_t Insert = 82, Delete = 83;
inline constexpr std::uint8_t ShiftF1 = 84, ShiftF2 = 85, ShiftF3 = 86, ShiftF4 = 87, ShiftF5 = 88, ShiftF6 = 89, ShiftF7 = 90,
                              ShiftF8 = 91, ShiftF9 = 92, ShiftF10 = 93;
inline constexpr std::uint8_t CtrlF1 = 94, CtrlF2 = 95, CtrlF3 = 96, CtrlF4 = 97, CtrlF5 = 98, CtrlF6 = 99, CtrlF7 = 100,
                              CtrlF8 = 101, CtrlF9 = 102, CtrlF10 = 103;
inline constexpr std::uint8_t AltF1 = 104, AltF2 = 105, AltF3 = 106, AltF4 = 107, AltF5 = 108, AltF6 = 109, AltF7 = 110,
                              AltF8 = 111, AltF9 = 112, AltF10 = 113;
inline constexpr std::uint8_t CtrlPrintScreen = 114;
inline constexpr std::uint8_t CtrlLeft = 115, CtrlRigh = 116;  // CtrlRigh: Ctrl+Right
inline constexpr std::uint8_t CtrlEnd = 117, CtrlPageDown = 118, CtrlHome = 119;
// Alt with the digit keys 1 to 9 and 0.
inline constexpr std::uint8_t Alt1 = 120, Alt2 = 121, Alt3 = 122, Alt4 = 123, Alt5 = 124, Alt6 = 125, Alt7 = 126, Alt8 = 127,
                              Alt9 = 128, Alt10 = 129;
inline constexpr std::uint8_t AltMinus = 130, AltRovnase = 131;
inline constexpr std::uint8_t CtrlPageUp = 132;

// The letter with a caron or ring, or 0 when it takes none.
std::uint8_t Hacek(std::uint8_t NadJakymPismenem);
// The letter with an acute accent, or 0 when it takes none.
std::uint8_t Carka(std::uint8_t NadJakymPismenem);
// The next key through the Czech layer when it is on; an extended key gives 0, then its code on
// the next call. Alt+F1 switches the layer with a melody and is never returned.
std::uint8_t Klavesa2();

}  // namespace plinto
