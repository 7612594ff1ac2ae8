// Conversion between the four numbered code pages (1 Kamenický, 2 CP852, 3 Windows-1250, 4 plain
// ASCII); Windows-1250 and ISO-8859-2 as Unicode, and the permutation derived from the two.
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

namespace unicode_tables {

// Windows-1250 bytes 0x80 to 0xFF as Unicode code points; 0 for the five it leaves undefined.
// clang-format off
constexpr std::array<char32_t, 128> kWindows1250High = {
    0x20AC, 0     , 0x201A, 0     , 0x201E, 0x2026, 0x2020, 0x2021, 0     , 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x80
    0     , 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0     , 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x90
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF0
};
// clang-format on

// ISO-8859-2 bytes 0xA0 to 0xFF as Unicode code points; below them every byte is its own.
// clang-format off
constexpr std::array<char32_t, 96> kIso88592High = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,  // 0xA0
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,  // 0xB0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF0
};
// clang-format on

constexpr char32_t Windows1250Of(unsigned b) { return b < 0x80 ? b : kWindows1250High[b - 0x80]; }
constexpr char32_t Iso88592Of(unsigned b) { return b < 0xA0 ? b : kIso88592High[b - 0xA0]; }

using Permutation = std::array<std::uint8_t, 256>;

constexpr Permutation MakeIso88592ToWindows1250()
{
    Permutation to{};
    std::array<bool, 256> mapped{}, taken{};
    auto map = [&](unsigned from, unsigned onto) {
        to[from] = static_cast<std::uint8_t>(onto);
        mapped[from] = taken[onto] = true;
    };
    // The characters both code pages hold, ASCII among them.
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned w = 0; w < 256; ++w)
            if (Windows1250Of(w) != 0 && Windows1250Of(w) == Iso88592Of(b)) map(b, w);
    // The rest: each to its own byte where that is free, else to the free bytes in order.
    for (unsigned b = 0; b < 256; ++b)
        if (!mapped[b] && !taken[b]) map(b, b);
    unsigned free = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (mapped[b]) continue;
        while (taken[free]) ++free;
        map(b, free);
    }
    return to;
}

constexpr Permutation Inverse(const Permutation& p)
{
    Permutation back{};
    for (unsigned b = 0; b < 256; ++b) back[p[b]] = static_cast<std::uint8_t>(b);
    return back;
}

constexpr bool IsBijectionKeepingAscii(const Permutation& p)
{
    std::array<bool, 256> seen{};
    for (unsigned b = 0; b < 256; ++b) {
        if (seen[p[b]] || (b < 0x80 && p[b] != b)) return false;
        seen[p[b]] = true;
    }
    return true;
}

constexpr Permutation kIso88592ToWindows1250 = MakeIso88592ToWindows1250();
constexpr Permutation kWindows1250ToIso88592 = Inverse(kIso88592ToWindows1250);
static_assert(IsBijectionKeepingAscii(kIso88592ToWindows1250));
// The two code pages differ only in 0x80 to 0xBF, which lets a vector kernel map the rest as it is.
constexpr bool MovesOnly80ToBF(const Permutation& p)
{
    for (unsigned b = 0; b < 256; ++b)
        if ((b < 0x80 || b >= 0xC0) && p[b] != b) return false;
    return true;
}
static_assert(MovesOnly80ToBF(kIso88592ToWindows1250) && MovesOnly80ToBF(kWindows1250ToIso88592));
// "Ž" and "ž", which the two code pages put at different bytes.
static_assert(kIso88592ToWindows1250[0xAE] == 0x8E && kIso88592ToWindows1250[0xBE] == 0x9E);

}  // namespace unicode_tables

char32_t Windows1250CodePoint(std::uint8_t byte) { return unicode_tables::Windows1250Of(byte); }

std::optional<std::uint8_t> Windows1250ByteOf(char32_t codePoint)
{
    if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
    for (unsigned b = 0; b < unicode_tables::kWindows1250High.size(); ++b)
        if (unicode_tables::kWindows1250High[b] == codePoint) return static_cast<std::uint8_t>(0x80 + b);
    return std::nullopt;
}

char32_t Iso88592CodePoint(std::uint8_t byte) { return unicode_tables::Iso88592Of(byte); }

const std::array<std::uint8_t, 256>& Iso88592ToWindows1250() { return unicode_tables::kIso88592ToWindows1250; }

const std::array<std::uint8_t, 256>& Windows1250ToIso88592() { return unicode_tables::kWindows1250ToIso88592; }

}  // namespace plinto
