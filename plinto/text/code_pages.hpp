// Conversion between the four code pages the system names by number: 1 Kamenický, 2 CP852,
// 3 Windows-1250, 4 plain ASCII without diacritics.
#pragma once

#include <cstdint>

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

}  // namespace plinto
