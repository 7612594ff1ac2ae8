// The key reader with the switchable Czech keyboard layer and its two dead keys, the accent
// lookups, and the named extended key codes of the toolkit.
#pragma once

#include <cstdint>

#include "console/pc_keys.hpp"

namespace plinto {

// The two states of the Czech keyboard layer.
inline constexpr bool zapnuta = true;
inline constexpr bool vypnuta = false;

// Extended key codes: a key without a character arrives as NUL and then one of these.
inline constexpr std::uint8_t NUL = 0;
inline constexpr std::uint8_t ShiftTab = console::pc::kShiftTab;
inline constexpr std::uint8_t AltQ = console::pc::kAltQ, AltW = AltQ + 1, AltE = AltQ + 2, AltR = AltQ + 3, AltT = AltQ + 4,
                              AltY = AltQ + 5, AltU = AltQ + 6, AltI = AltQ + 7, AltO = AltQ + 8, AltP = AltQ + 9;
inline constexpr std::uint8_t AltA = console::pc::kAltA, AltS = AltA + 1, AltD = AltA + 2, AltF = AltA + 3, AltG = AltA + 4,
                              AltH = AltA + 5, AltJ = AltA + 6, AltK = AltA + 7, AltL = AltA + 8;
inline constexpr std::uint8_t AltZ = console::pc::kAltZ, AltX = AltZ + 1, AltC = AltZ + 2, AltV = AltZ + 3, AltB = AltZ + 4,
                              AltN = AltZ + 5, AltM = AltZ + 6;
inline constexpr std::uint8_t F1 = console::pc::kF1, F2 = F1 + 1, F3 = F1 + 2, F4 = F1 + 3, F5 = F1 + 4, F6 = F1 + 5, F7 = F1 + 6,
                              F8 = F1 + 7, F9 = F1 + 8, F10 = F1 + 9;
inline constexpr std::uint8_t Home = console::pc::kHome, Up = console::pc::kUp, PageUp = console::pc::kPageUp;
inline constexpr std::uint8_t Left = console::pc::kLeft, Right = console::pc::kRight;
inline constexpr std::uint8_t KlavesaEnd = console::pc::kEnd, Down = console::pc::kDown, PageDown = console::pc::kPageDown;
inline constexpr std::uint8_t Insert = console::pc::kInsert, Delete = console::pc::kDelete;
inline constexpr std::uint8_t ShiftF1 = console::pc::kShiftF1, ShiftF2 = ShiftF1 + 1, ShiftF3 = ShiftF1 + 2,
                              ShiftF4 = ShiftF1 + 3, ShiftF5 = ShiftF1 + 4, ShiftF6 = ShiftF1 + 5, ShiftF7 = ShiftF1 + 6,
                              ShiftF8 = ShiftF1 + 7, ShiftF9 = ShiftF1 + 8, ShiftF10 = ShiftF1 + 9;
inline constexpr std::uint8_t CtrlF1 = console::pc::kCtrlF1, CtrlF2 = CtrlF1 + 1, CtrlF3 = CtrlF1 + 2, CtrlF4 = CtrlF1 + 3,
                              CtrlF5 = CtrlF1 + 4, CtrlF6 = CtrlF1 + 5, CtrlF7 = CtrlF1 + 6, CtrlF8 = CtrlF1 + 7,
                              CtrlF9 = CtrlF1 + 8, CtrlF10 = CtrlF1 + 9;
inline constexpr std::uint8_t AltF1 = console::pc::kAltF1, AltF2 = AltF1 + 1, AltF3 = AltF1 + 2, AltF4 = AltF1 + 3,
                              AltF5 = AltF1 + 4, AltF6 = AltF1 + 5, AltF7 = AltF1 + 6, AltF8 = AltF1 + 7, AltF9 = AltF1 + 8,
                              AltF10 = AltF1 + 9;
inline constexpr std::uint8_t CtrlPrintScreen = console::pc::kCtrlPrintScreen;
inline constexpr std::uint8_t CtrlLeft = console::pc::kCtrlLeft, CtrlRigh = console::pc::kCtrlRight;  // CtrlRigh: Ctrl+Right
inline constexpr std::uint8_t CtrlEnd = console::pc::kCtrlEnd, CtrlPageDown = console::pc::kCtrlPageDown,
                              CtrlHome = console::pc::kCtrlHome;
// Alt with the digit keys 1 to 9 and 0.
inline constexpr std::uint8_t Alt1 = console::pc::kAlt1, Alt2 = Alt1 + 1, Alt3 = Alt1 + 2, Alt4 = Alt1 + 3, Alt5 = Alt1 + 4,
                              Alt6 = Alt1 + 5, Alt7 = Alt1 + 6, Alt8 = Alt1 + 7, Alt9 = Alt1 + 8, Alt10 = console::pc::kAlt0;
inline constexpr std::uint8_t AltMinus = console::pc::kAltMinus, AltRovnase = console::pc::kAltEquals;
inline constexpr std::uint8_t CtrlPageUp = console::pc::kCtrlPageUp;

// The letter with a caron or ring, or 0 when it takes none.
std::uint8_t Hacek(std::uint8_t NadJakymPismenem);
// The letter with an acute accent, or 0 when it takes none.
std::uint8_t Carka(std::uint8_t NadJakymPismenem);
// The next key through the Czech layer when it is on; an extended key gives 0, then its code on
// the next call. Alt+F1 switches the layer with a melody and is never returned.
std::uint8_t Klavesa2();

}  // namespace plinto
