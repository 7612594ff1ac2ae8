// Conversion between the four code pages the system names by number: 1 Kamenický, 2 CP852,
// 3 Windows-1250, 4 plain ASCII without diacritics. And the two code pages a page may be written
// in, Windows-1250 and ISO-8859-2, as Unicode, with the byte permutation between them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "plinto/text/string255.hpp"

namespace plinto {

inline constexpr std::uint8_t kKamenicky = 1;
inline constexpr std::uint8_t kCp852 = 2;
inline constexpr std::uint8_t kWindows1250 = 3;
inline constexpr std::uint8_t kPlainAscii = 4;

String255 Prevod(String255 zdroj, std::uint8_t vstupni, std::uint8_t vystupni);
std::uint8_t Kod852(std::uint8_t c);
std::uint8_t Kod1250(std::uint8_t c);
String255 Kod852String(String255 s);
String255 Kod1250String(String255 s);

// The Unicode code point of a byte in Windows-1250; 0 for the five bytes it leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98).
char32_t Windows1250CodePoint(std::uint8_t byte);
// The byte of a code point in Windows-1250, or nullopt where the code page lacks it.
std::optional<std::uint8_t> Windows1250ByteOf(char32_t codePoint);
// The Unicode code point of a byte in ISO-8859-2 (0x80 to 0x9F are the C1 controls).
char32_t Iso88592CodePoint(std::uint8_t byte);

// A bijection of the 256 bytes, ASCII to itself, that takes each character of ISO-8859-2 to the
// Windows-1250 byte of the same character; the C1 controls, which Windows-1250 lacks, go to the
// bytes whose characters ISO-8859-2 lacks, to their own byte where it is one of them (so that
// 0x96 and 0x97, which Windows software writes for dashes in pages it labels ISO-8859-2, are
// dashes). A page read through it reads as its Windows-1250 twin; the inverse gives its bytes back.
// Both move only bytes 0x80 to 0xBF.
const std::array<std::uint8_t, 256>& Iso88592ToWindows1250();
const std::array<std::uint8_t, 256>& Windows1250ToIso88592();

}  // namespace plinto
