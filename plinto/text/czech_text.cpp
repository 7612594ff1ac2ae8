// Czech-aware string functions on Kamenický text: upper-casing, removing diacritics and
// superfluous spaces, small numbers to and from text, filling up to a width.
#include "plinto/text/czech_text.hpp"

#include <cstdint>
#include <optional>

#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

// The fifteen Czech letters with diacritics, aligned by position: male[k] and velke[k] are the
// same letter in lower and upper case, mbez[k] and vbez[k] the letter without its diacritic.
constexpr String255 male = "áčďěéíňóřšťúůýž"_kam;
constexpr String255 mbez = "acdeeinorstuuyz";
constexpr String255 velke = "ÁČĎĚÉÍŇÓŘŠŤÚŮÝŽ"_kam;
constexpr String255 vbez = "ACDEEINORSTUUYZ";

static_assert(male.length() == 15 && mbez.length() == 15 && velke.length() == 15 && vbez.length() == 15);

// The 0-based position of the first occurrence of c in table.
std::optional<std::size_t> Find(const String255& table, std::uint8_t c)
{
    for (std::size_t k = 0; k < table.length(); ++k)
        if (table[k] == c) return k;
    return std::nullopt;
}

int HexDigit(std::uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::uint8_t UpCase(std::uint8_t c)
{
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
    if (auto k = Find(male, c)) return velke[*k];
    return c;
}

String255 UpCaseString(String255 s)
{
    for (std::size_t i = 0; i < s.length(); ++i) s.set(i, UpCase(s[i]));
    return s;
}

String255 Odstran_Hacky_Carky(String255 s)
{
    for (std::size_t i = 0; i < s.length(); ++i) {
        std::uint8_t c = s[i];
        if (auto k = Find(male, c)) c = mbez[*k];
        if (auto k = Find(velke, c)) c = vbez[*k];
        s.set(i, c);
    }
    return s;
}

String255 OdstranZbytecneMezery(String255 s)
{
    std::size_t start = 0;
    while (start < s.length() && s[start] == ' ') ++start;
    std::size_t end = s.length();
    while (end > start && s[end - 1] == ' ') --end;
    String255 result;
    for (std::size_t i = start; i < end; ++i)
        if (!(s[i] == ' ' && result.length() > 0 && result[result.length() - 1] == ' ')) result.push_back(s[i]);
    return result;
}

bool IntegerInRange(std::string_view s, std::uint32_t limit, std::uint32_t& value)
{
    // The magnitude is followed only as far as it can still be in range; anything above the
    // limit (overflow of the 32-bit value included) or below 0 is out of range.
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const bool hex = i < n && s[i] == '$';
    if (hex) ++i;
    if (i == n) return false;  // nothing after the spaces, the sign or '$'
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const auto c = static_cast<std::uint8_t>(s[i]);
        int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return false;
        if (magnitude <= limit) magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    if (magnitude > limit) return false;
    if (negative && magnitude != 0) return false;
    value = static_cast<std::uint32_t>(magnitude);
    return true;
}

std::uint8_t Val(String255 s)
{
    std::uint32_t value = 0;
    return IntegerInRange(s.view(), 255, value) ? static_cast<std::uint8_t>(value) : 0;
}

String255 Str(std::int32_t b)
{
    std::int64_t value = b;
    String255 result;
    if (value < 0) {
        result.push_back('-');
        value = -value;
    }
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) result.push_back(static_cast<std::uint8_t>(digits[--count]));
    return result;
}

String255 DoplnNa(String255 co, std::uint8_t NaDelku)
{
    co.resize(NaDelku, ' ');
    return co;
}

}  // namespace plinto
