// Conversion between the four numbered code pages (1 Kamenický, 2 CP852, 3 Windows-1250, 4 plain
// ASCII).
#include "plinto/text/code_pages.hpp"

#include "plinto/text/czech_text.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace prevod_tables {

// Thirty-two letters, aligned by position across the four tables:
//   á č ď ě é í ľ ň ó ř š ť ů ú ý ž  Á Č Ď Ě É Í Ľ Ň Ó Ř Š Ť Ů Ú Ý Ž
constexpr String255 KodKam = "áčďěéíľňóřšťůúýžÁČĎĚÉÍĽŇÓŘŠŤŮÚÝŽ"_kam;
constexpr String255 Kod852 =
    "\xA0\x9F\xD4\xD8\x82\xA1\x96\xE5\xA2\xFD\xE7\x9C\x85\xA3\xEC\xA7"  // á .. ž in CP852
    "\xB5\xAC\xD2\xB7\x90\xD6\x95\xD5\xE0\xFC\xE6\x9B\xDE\xE9\xED\xA6";  // Á .. Ž in CP852
constexpr String255 Kod1250 =
    "\xE1\xE8\xEF\xEC\xE9\xED\xBE\xF2\xF3\xF8\x9A\x9D\xF9\xFA\xFD\x9E"  // á .. ž in Windows-1250
    "\xC1\xC8\xCF\xCC\xC9\xCD\xBC\xD2\xD3\xD8\x8A\x8D\xD9\xDA\xDD\x8E";  // Á .. Ž in Windows-1250
constexpr String255 KodBez = "acdeeilnorstuuyzACDEEILNORSTUUYZ";

static_assert(KodKam.length() == 32 && Kod852.length() == 32 && Kod1250.length() == 32 && KodBez.length() == 32);

// Positions (0-based) of ľ and Ľ, which the single-character conversions leave alone.
constexpr std::size_t kLSoft = 6;
constexpr std::size_t kCapitalLSoft = 22;

// The table of a code page by its number; none for a number outside 1..4.
const String255* ByCode(std::uint8_t code)
{
    switch (code) {
    case kKamenicky: return &KodKam;
    case kCp852: return &Kod852;
    case kWindows1250: return &Kod1250;
    case kPlainAscii: return &KodBez;
    default: return nullptr;
    }
}

// The byte of target at the first position of c in source, or c where source lacks it.
std::uint8_t Convert(std::uint8_t c, const String255& source, const String255& target, bool keepLSoft)
{
    for (std::size_t p = 0; p < source.length(); ++p) {
        if (source[p] != c) continue;
        if (keepLSoft && (p == kLSoft || p == kCapitalLSoft)) return c;
        return target[p];
    }
    return c;
}

}  // namespace prevod_tables

// A code outside 1..4 names no table: the text comes back unchanged.
String255 Prevod(String255 zdroj, std::uint8_t vstupni, std::uint8_t vystupni)
{
    const String255* source = prevod_tables::ByCode(vstupni);
    const String255* target = prevod_tables::ByCode(vystupni);
    if (source == nullptr || target == nullptr) return zdroj;
    for (std::size_t i = 0; i < zdroj.length(); ++i) zdroj.set(i, prevod_tables::Convert(zdroj[i], *source, *target, false));
    return zdroj;
}

std::uint8_t Kod852(std::uint8_t c) { return prevod_tables::Convert(c, prevod_tables::KodKam, prevod_tables::Kod852, true); }

std::uint8_t Kod1250(std::uint8_t c) { return prevod_tables::Convert(c, prevod_tables::KodKam, prevod_tables::Kod1250, true); }

String255 Kod852String(String255 s)
{
    for (std::size_t i = 0; i < s.length(); ++i) s.set(i, Kod852(s[i]));
    return s;
}

String255 Kod1250String(String255 s)
{
    for (std::size_t i = 0; i < s.length(); ++i) s.set(i, Kod1250(s[i]));
    return s;
}

}  // namespace plinto
