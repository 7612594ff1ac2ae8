// Czech-aware string functions on Kamenický text: upper-casing, removing diacritics and
// superfluous spaces, small numbers to and from text, filling up to a width. Stateless.
#pragma once

#include <cstdint>
#include <string_view>

#include "plinto/text/string255.hpp"

namespace plinto {

std::uint8_t UpCase(std::uint8_t c);
String255 UpCaseString(String255 s);
String255 Odstran_Hacky_Carky(String255 s);
String255 OdstranZbytecneMezery(String255 s);
// The value of a number from 0 to 255 in the usual integer syntax, 0 for anything else.
std::uint8_t Val(String255 s);
// The number syntax of Val (leading spaces, a sign, decimal digits or '$' and hexadecimal
// digits, nothing after them): true with the value when the text is a number from 0 to limit.
bool IntegerInRange(std::string_view s, std::uint32_t limit, std::uint32_t& value);
String255 Str(std::int32_t b);
String255 DoplnNa(String255 co, std::uint8_t NaDelku);

}  // namespace plinto
