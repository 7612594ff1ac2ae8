// The PC's key codes, as its keyboard service reports them: a key with a character gives that
// byte; a key without one gives 0 and then one of the extended codes below. The decoders of
// terminal bytes produce them and the toolkit's key names are defined from them.
#pragma once

#include <cstdint>

namespace console::pc {

// Keys that give a character byte.
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

// Extended codes.
inline constexpr std::uint8_t kShiftTab = 15;
// Alt with the first letter of each row of letters; the rest of the row follows in order
// (qwertyuiop, asdfghjkl, zxcvbnm).
inline constexpr std::uint8_t kAltQ = 16, kAltA = 30, kAltZ = 44;
// F1 to F10 are kF1 + 0 to 9, and so with Shift, Ctrl and Alt.
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kEnd = 79, kDown = 80, kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82, kDelete = 83;
inline constexpr std::uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr std::uint8_t kCtrlPrintScreen = 114;
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117, kCtrlPageDown = 118, kCtrlHome = 119;
// Alt with the digit keys 1 to 9 are kAlt1 + 0 to 8; Alt with 0 comes after them.
inline constexpr std::uint8_t kAlt1 = 120, kAlt0 = 129;
inline constexpr std::uint8_t kAltMinus = 130, kAltEquals = 131;
inline constexpr std::uint8_t kCtrlPageUp = 132;

}  // namespace console::pc
