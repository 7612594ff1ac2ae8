// Book abbreviations: the table as the unit fills it, the tests on String255 texts, and the
// lookups the conversion uses on every item, which give the same answers.
#include "citation/books.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "console/glyphs.hpp"
#include "plinto/code_pages.hpp"
#include "plinto/czech_text.hpp"

namespace citation {

namespace {

constexpr std::string_view kRows[3] = {
    " Abd Abk Ag Am Bar Daniel Da Dt Ef Ester Est Ex Ezd Ez Fp Fm Gal Gn Iz Jk J Jb Jl Jon Joz Jr Judit Jud ",
    " Kaz Ko Lk Lv Mal Mk Mt Mdr Mi Na Neh Nu Oz Pis Pl Pr Rt R Sd Sf Si Sk Tt Tob Za Zd Zj Z ",
    " 1J 1K 1Kr 1Mak 1Pa 1Pt 1S 1Te 1Tm 2J 2K 2Kr 2Mak 2Pa 2Pt 2S 2Te 2Tm 3Jan ",
};

constexpr std::size_t kLongestAbbreviation = 6;  // "Daniel"

// Windows-1250 bytes to plain letters, as Prevod(.., 3, 4) turns them.
std::array<std::uint8_t, 256> MakePlain1250()
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        String255 one;
        one.push_back(static_cast<std::uint8_t>(b));
        t[b] = plinto::Prevod(one, plinto::kWindows1250, plinto::kPlainAscii)[0];
    }
    return t;
}
const std::array<std::uint8_t, 256> kPlain1250 = MakePlain1250();

// Two-byte UTF-8 letters (U+0080 to U+07FF, indexed by code point) to plain letters; 0 for a
// character that is none of the 32 letters of the code tables.
std::array<std::uint8_t, 0x800> MakePlainUtf8()
{
    std::array<std::uint8_t, 0x800> t{};
    for (int b = 0x80; b < 0x100; ++b) {
        String255 one;
        one.push_back(static_cast<std::uint8_t>(b));
        const std::uint8_t plain = plinto::Prevod(one, plinto::kKamenicky, plinto::kPlainAscii)[0];
        const char32_t cp = console::kKamenickyGlyphs[b];
        if (plain != b && cp < 0x800) t[cp] = plain;
    }
    return t;
}
const std::array<std::uint8_t, 0x800> kPlainUtf8 = MakePlainUtf8();

// The plain letter of the character at item[i], advancing i past the bytes it takes.
std::uint8_t PlainByteAt(std::string_view item, std::size_t& i, PageEncoding encoding)
{
    const auto c = static_cast<std::uint8_t>(item[i++]);
    if (encoding == PageEncoding::Windows1250) return kPlain1250[c];
    if (c >= 0xC0 && c < 0xE0 && i < item.size()) {
        const char32_t cp = ((c & 0x1Fu) << 6) | (static_cast<std::uint8_t>(item[i]) & 0x3Fu);
        if (kPlainUtf8[cp] != 0) {
            ++i;
            return kPlainUtf8[cp];
        }
    }
    return c;
}

// Up to six plain bytes and their count packed into one key.
using Key = std::uint64_t;

std::optional<Key> PackPlain(std::string_view item, PageEncoding encoding)
{
    Key key = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < item.size();) {
        const std::uint8_t c = PlainByteAt(item, i, encoding);
        if (++count > kLongestAbbreviation) return std::nullopt;
        key |= static_cast<Key>(c) << (8 * (count - 1));
    }
    key |= static_cast<Key>(count) << 56;  // "Mt" and "Mt" with a zero byte after it differ
    return key;
}

struct BookSet {
    std::array<Key, 75> keys{};
    BookSet()
    {
        std::size_t n = 0;
        for (std::string_view row : kRows) {
            std::size_t p = 1;
            while (p < row.size()) {
                std::size_t space = row.find(' ', p);
                keys[n++] = *PackPlain(row.substr(p, space - p), PageEncoding::Windows1250);
                p = space + 1;
            }
        }
        std::sort(keys.begin(), keys.end());
    }
    bool Contains(Key key) const { return std::binary_search(keys.begin(), keys.end(), key); }
};
const BookSet kBooks;

// Every abbreviation begins with a capital letter or a digit, also in its written form.
constexpr std::array<bool, 256> MakeFirstBytes()
{
    std::array<bool, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
    for (int c = '1'; c <= '3'; ++c) t[c] = true;
    for (int c = 0x80; c < 0x100; ++c) t[c] = true;  // letters with diacritics in either encoding
    return t;
}
constexpr std::array<bool, 256> kMayStartBook = MakeFirstBytes();

}  // namespace

void NaplnZkratky(std::array<String255, 3>& zkratky)
{
    for (std::size_t k = 0; k < 3; ++k) zkratky[k] = String255(kRows[k]);
}

const std::array<String255, 3>& Zkratky()
{
    static const std::array<String255, 3> table = [] {
        std::array<String255, 3> t;
        NaplnZkratky(t);
        return t;
    }();
    return table;
}

bool JeToZkratka(String255 co)
{
    String255 framed(" ");
    framed.append(plinto::OdstranZbytecneMezery(co).view());
    framed.push_back(' ');
    return Najdi(framed);
}

bool Najdi(String255 co)
{
    const String255 plain = plinto::Prevod(co, plinto::kWindows1250, plinto::kPlainAscii);
    for (const String255& row : Zkratky())
        if (row.view().find(plain.view()) != std::string_view::npos) return true;
    return false;
}

bool JeToCislo(String255 co)
{
    std::uint32_t value = 0;
    return plinto::IntegerInRange(co.view(), 65535, value);
}

String255 PlainForm(std::string_view item, PageEncoding encoding)
{
    String255 out;
    for (std::size_t i = 0; i < item.size();) out.push_back(PlainByteAt(item, i, encoding));
    return out;
}

bool IsBookAbbreviation(std::string_view item, PageEncoding encoding)
{
    if (item.empty() || item.size() > 2 * kLongestAbbreviation || !kMayStartBook[static_cast<std::uint8_t>(item[0])])
        return false;
    const std::optional<Key> key = PackPlain(item, encoding);
    return key && kBooks.Contains(*key);
}

bool IsNumber(std::string_view item)
{
    if (item.empty()) return false;
    const auto c = static_cast<std::uint8_t>(item[0]);
    if (!(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '$' && c != ' ') return false;
    std::uint32_t value = 0;
    return plinto::IntegerInRange(item, 65535, value);
}

}  // namespace citation
