// Code pages: Prevod between the four code pages, the single-character conversions and cs; the
// Unicode tables of Windows-1250 and ISO-8859-2 against the C library's iconv, and the
// permutation between the two.
#include "plinto/text/code_pages.hpp"
#include "plinto/display_text.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "plinto/state.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

String255 Bytes(std::string text) { return String255(text); }

// The 32 letters in each code page, aligned by position, as independent test data.
const String255 kKam = "áčďěéíľňóřšťůúýžÁČĎĚÉÍĽŇÓŘŠŤŮÚÝŽ"_kam;
const String255 k852 = Bytes(
    "\xA0\x9F\xD4\xD8\x82\xA1\x96\xE5\xA2\xFD\xE7\x9C\x85\xA3\xEC\xA7"
    "\xB5\xAC\xD2\xB7\x90\xD6\x95\xD5\xE0\xFC\xE6\x9B\xDE\xE9\xED\xA6");
const String255 k1250 = Bytes(
    "\xE1\xE8\xEF\xEC\xE9\xED\xBE\xF2\xF3\xF8\x9A\x9D\xF9\xFA\xFD\x9E"
    "\xC1\xC8\xCF\xCC\xC9\xCD\xBC\xD2\xD3\xD8\x8A\x8D\xD9\xDA\xDD\x8E");
const String255 kBez = "acdeeilnorstuuyzACDEEILNORSTUUYZ";

TEST(Prevod, Examples)
{
    struct Case {
        std::string in;
        std::uint8_t from, to;
        std::string out;
    };
    const Case cases[] = {
        {"P\xF8\xED"
         "s",
         3, 4, "Pris"},  // Přís
        {"\x8E"
         "alm",
         3, 4, "Zalm"},  // Žalm
        {"\xBE", 3, 4, "l"},  // ľ
        {"\xBC", 3, 4, "L"},  // Ľ
        {"\xE4", 3, 4, "\xE4"},  // ä is not in the table
        {"\x8C", 1, 2, "\x96"},  // ľ
        {"\x8C", 1, 3, "\xBE"},
        {"\x9C", 1, 3, "\xBC"},  // Ľ
        {"Jan", 4, 1, "J\xA0\xA4"},  // Jáň
        {"bfg", 4, 1, "bfg"},
        {"Pes", 4, 1, "P\x88\xA8"},  // Pěš
        {"EU", 4, 3, "\xCC\xD9"},  // Ě Ů: the first row of each letter
        {"1K 3Jan <a>", 3, 4, "1K 3Jan <a>"},
        {"\xC4\xCD", 1, 3, "\xC4\xCD"},  // box drawing passes
    };
    for (const Case& c : cases) EXPECT_EQ(Prevod(String255(c.in), c.from, c.to).str(), c.out) << int(c.from) << "->" << int(c.to);
}

TEST(Prevod, IsOneToOneBetweenTheThreeCodePagesAndDropsDiacriticsTowardsPlain)
{
    const String255* pages[] = {&kKam, &k852, &k1250, &kBez};
    for (int from = 1; from <= 3; ++from)
        for (int to = 1; to <= 4; ++to) EXPECT_EQ(Prevod(*pages[from - 1], from, to), *pages[to - 1]) << from << "->" << to;
}

TEST(Prevod, LooksEachCharacterUpOnce)
{
    // Kamenický č (0x87) is 0x9F in CP852, and 0x9F is Kamenický ť: a second look-up would
    // turn it into 0x9C. Likewise ľ (0x8C) becomes 0x96, which is Kamenický ů.
    EXPECT_EQ(Prevod(Bytes("\x87\x8C"), 1, 2).str(), "\x9F\x96");
}

TEST(Prevod, EqualCodesAndEmptyText)
{
    const String255 all = [] {
        String255 s;
        for (int b = 1; b < 256; ++b) s.push_back(static_cast<std::uint8_t>(b));
        return s;
    }();
    for (std::uint8_t code = 1; code <= 4; ++code) EXPECT_EQ(Prevod(all, code, code), all);
    for (std::uint8_t from = 1; from <= 4; ++from)
        for (std::uint8_t to = 1; to <= 4; ++to) EXPECT_TRUE(Prevod("", from, to).empty());
}

TEST(Prevod, CodeOutsideTheRangeLeavesTheText)
{
    EXPECT_EQ(Prevod(kKam, 0, 3), kKam);
    EXPECT_EQ(Prevod(kKam, 1, 5), kKam);
}

TEST(Kod852AndKod1250, SingleCharacters)
{
    EXPECT_EQ(Kod852(0x80), 0xAC);  // Č
    EXPECT_EQ(Kod852(0x96), 0x85);  // ů
    EXPECT_EQ(Kod852(0x8C), 0x8C);  // ľ unchanged
    EXPECT_EQ(Kod852(0x9C), 0x9C);  // Ľ unchanged
    EXPECT_EQ(Kod852(0xC4), 0xC4);
    EXPECT_EQ(Kod852('A'), 'A');
    EXPECT_EQ(Kod1250(0x9F), 0x9D);  // ť
    EXPECT_EQ(Kod1250(0x9C), 0x9C);  // Ľ unchanged
    EXPECT_EQ(Kod1250(0x8C), 0x8C);  // ľ unchanged
    // The other thirty letters agree with Prevod.
    for (std::size_t p = 0; p < 32; ++p) {
        if (p == 6 || p == 22) continue;
        EXPECT_EQ(Kod852(kKam[p]), k852[p]) << p;
        EXPECT_EQ(Kod1250(kKam[p]), k1250[p]) << p;
    }
}

TEST(Kod852AndKod1250, Strings)
{
    EXPECT_EQ(Kod852String("Činnost"_kam).str(), "\xACinnost");
    EXPECT_EQ(Kod1250String("řeka ľ"_kam).str(),
              "\xF8"
              "eka \x8C");
    EXPECT_TRUE(Kod852String("").empty());
}

class Cs : public ::testing::Test {
protected:
    void TearDown() override { state.cskod = saved; }
    std::uint8_t saved = state.cskod;
};

TEST_F(Cs, ByDisplayCodePage)
{
    const String255 question = "Souhlasíte?"_kam;
    state.cskod = 1;
    EXPECT_EQ(cs(question), question);
    state.cskod = 4;
    EXPECT_EQ(cs(question).str(), "Souhlasite?");
    state.cskod = 2;
    EXPECT_EQ(cs("Činnost"_kam).str(), "\xACinnost");
    state.cskod = 3;
    EXPECT_EQ(cs(Bytes("\xA9")).str(), "\xF8");
}

TEST_F(Cs, NeverChangesLSoftUnlikePrevod)
{
    const String255 l = "ľĽ"_kam;
    for (std::uint8_t code = 1; code <= 4; ++code) {
        state.cskod = code;
        EXPECT_EQ(cs(l), l) << int(code);
    }
    EXPECT_EQ(Prevod(l, 1, 2).str(), "\x96\x95");
    EXPECT_EQ(Prevod(l, 1, 3).str(), "\xBE\xBC");
    EXPECT_EQ(Prevod(l, 1, 4).str(), "lL");
}

TEST_F(Cs, UnknownDisplayCodePageShowsTheStoredText)
{
    const String255 text = "Přepisovací režim"_kam;
    state.cskod = 0;
    EXPECT_EQ(cs(text), text);
    state.cskod = 9;
    EXPECT_EQ(cs(text), text);
}

// The code point of one byte in a code page as iconv reads it, or nullopt where it has none.
std::optional<char32_t> IconvCodePoint(const char* codePage, std::uint8_t byte)
{
    const iconv_t converter = iconv_open("UTF-32LE", codePage);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv knows no " << codePage;
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* from = in;
    char* to = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = 4;
    const bool converted = iconv(converter, &from, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!converted || outLeft != 0) return std::nullopt;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(UnicodeTables, EveryByteAsIconvReadsIt)
{
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(Windows1250CodePoint(byte), IconvCodePoint("WINDOWS-1250", byte).value_or(0)) << b;
        EXPECT_EQ(Iso88592CodePoint(byte), IconvCodePoint("ISO-8859-2", byte).value_or(0)) << b;
        if (Windows1250CodePoint(byte) != 0) {
            EXPECT_EQ(Windows1250ByteOf(Windows1250CodePoint(byte)), byte) << b;
        }
    }
    EXPECT_EQ(Windows1250ByteOf(U'\u0080'), std::nullopt);  // a C1 control
    EXPECT_EQ(Windows1250ByteOf(U'\u00E8'), std::nullopt);  // è
}

TEST(UnicodeTables, PermutationTakesEachCharacterToTheSameInWindows1250)
{
    const std::array<std::uint8_t, 256>& to = Iso88592ToWindows1250();
    const std::array<std::uint8_t, 256>& back = Windows1250ToIso88592();
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(back[to[byte]], byte) << b;
        if (b < 0x80) {
            EXPECT_EQ(to[byte], byte) << b;
        }
        // Every character of ISO-8859-2 but the C1 controls is in Windows-1250.
        if (b >= 0xA0) {
            EXPECT_EQ(Windows1250CodePoint(to[byte]), Iso88592CodePoint(byte)) << b;
        }
    }
    // The letters that stand at other bytes: Š Ť Ž Ź Ľ Ś Ą and their small forms.
    const struct {
        std::uint8_t iso, windows;
    } moved[] = {{0xA9, 0x8A}, {0xAB, 0x8D}, {0xAE, 0x8E}, {0xAC, 0x8F}, {0xA5, 0xBC}, {0xA6, 0x8C}, {0xA1, 0xA5},
                 {0xB9, 0x9A}, {0xBB, 0x9D}, {0xBE, 0x9E}, {0xBC, 0x9F}, {0xB5, 0xBE}, {0xB6, 0x9C}, {0xB1, 0xB9}};
    for (const auto& m : moved) EXPECT_EQ(to[m.iso], m.windows) << int(m.iso);
    // The C1 controls: the dashes and quotes Windows software writes there stay themselves; those
    // whose byte Windows-1250 gives a letter go to signs that ISO-8859-2 lacks, never to a letter.
    EXPECT_EQ(to[0x96], 0x96);
    EXPECT_EQ(to[0x97], 0x97);
    EXPECT_EQ(to[0x84], 0x84);
    for (std::uint8_t c1 : {0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F}) {
        EXPECT_GE(to[c1], 0xA0) << int(c1);
        EXPECT_EQ(Prevod(String255(std::string(1, static_cast<char>(to[c1]))), kWindows1250, kPlainAscii)[0], to[c1]) << int(c1);
    }
}

}  // namespace
}  // namespace plinto
