// Czech string utilities: upper-casing, diacritics removal, space clean-up, Val, Str, DoplnNa.
#include "plinto/text/czech_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

TEST(UpCase, LettersAndPassThrough)
{
    struct Case {
        std::uint8_t in, out;
    };
    // 0x60 and 0x7B are the bytes just before 'a' and just after 'z', so a range check that is off
    // by one shows here. The accented letters need a mapping of their own, because the distance to
    // the capital varies: 0x91 goes up by one to 0x92, 0x96 by sixteen to 0xA6, and 0x9F down to
    // 0x86.
    const Case cases[] = {
        {'a', 'A'},   {'z', 'Z'}, {'m', 'M'}, {0x60, 0x60}, {0x7B, 0x7B}, {'A', 'A'}, {'5', '5'}, {0x91, 0x92},  // ž → Ž
        {0x96, 0xA6},  // ů → Ů
        {0x82, 0x90},  // é → É
        {0xA0, 0x8F},  // á → Á
        {0x9F, 0x86},  // ť → Ť
        {0x84, 0x84},  // ä: not one of the fifteen
        {0x8C, 0x8C},  // ľ
        {0x93, 0x93},  // ô
        {0x92, 0x92},  // Ž stays
        {0xC4, 0xC4},  // box drawing
        {0x00, 0x00},
    };
    for (const Case& c : cases) EXPECT_EQ(UpCase(c.in), c.out) << "byte " << int(c.in);
}

TEST(UpCase, FifteenCzechLettersBecomeTheirCapitals)
{
    EXPECT_EQ(UpCaseString("áčďěéíňóřšťúůýž"_kam), String255("ÁČĎĚÉÍŇÓŘŠŤÚŮÝŽ"_kam));
}

TEST(UpCaseString, KeepsTheLengthForEveryLength)
{
    // The lengths run from the empty string up to 255, where a length counted in one byte would
    // wrap to 0 if the loop took one step too many.
    for (std::size_t n = 0; n <= 255; ++n) {
        String255 s(std::string(n, 'q'));
        String255 up = UpCaseString(s);
        ASSERT_EQ(up.length(), n);
        EXPECT_EQ(up, String255(std::string(n, 'Q')));
    }
    EXPECT_EQ(UpCaseString("Žluťoučký kůň 1K"_kam), String255("ŽLUŤOUČKÝ KŮŇ 1K"_kam));
}

TEST(OdstranHackyCarky, RemovesTheFifteenLettersDiacritics)
{
    // The ring counts as a diacritic too: "kůň" must come out as "kun".
    EXPECT_EQ(Odstran_Hacky_Carky("Příliš žluťoučký kůň úpěl ďábelské ódy"_kam),
              String255("Prilis zlutoucky kun upel dabelske ody"));
    EXPECT_EQ(Odstran_Hacky_Carky("ŽLUŤOUČKÝ"_kam), String255("ZLUTOUCKY"));
    EXPECT_EQ(Odstran_Hacky_Carky("ÁČĎĚÉÍŇÓŘŠŤÚŮÝŽ"_kam), String255("ACDEEINORSTUUYZ"));
    EXPECT_EQ(Odstran_Hacky_Carky(""), String255(""));
}

TEST(OdstranHackyCarky, LeavesOtherAccentedLetters)
{
    // ľ and Ľ stay as they are here, whereas Prevod from code 1 to code 4 turns them into plain l
    // and L.
    const String255 others = "ľĺôäöüŕĽĹÔÄÖÜŔ"_kam;
    EXPECT_EQ(Odstran_Hacky_Carky(others), others);
}

TEST(OdstranZbytecneMezery, Cases)
{
    struct Case {
        std::string in, out;
    };
    // Only the space character is squeezed or trimmed. A tab counts as text, so in the sixth and
    // seventh cases it stays and ends a run of spaces.
    const Case cases[] = {
        {"  Gn   1  ", "Gn 1"},
        {"a    b", "a b"},
        {"     ", ""},
        {" ", ""},
        {"", ""},
        {"a\tb", "a\tb"},
        {" \t a  \t  b ", "\t a \t b"},
        {"x", "x"},
        {"a b  c   d", "a b c d"},
    };
    for (const Case& c : cases) EXPECT_EQ(OdstranZbytecneMezery(String255(c.in)).str(), c.out) << "'" << c.in << "'";
}

TEST(Val, Syntax)
{
    struct Case {
        std::string in;
        int out;
    };
    // The result is a number from 0 to 255, and 0 also stands for failure, so a caller cannot tell
    // "0" from "12a". Leading spaces, one plus sign and leading zeros are accepted, and a $ after
    // them starts hexadecimal digits. The range must be checked without wrapping: 4294967297 is
    // 2^32 + 1 and would otherwise pass for 1.
    const Case cases[] = {
        {"255", 255},
        {"256", 0},
        {"0", 0},
        {"1", 1},
        {" 7", 7},
        {"   7", 7},
        {"+7", 7},
        {"007", 7},
        {"7 ", 0},  // trailing space
        {"$FF", 255},
        {"$ff", 255},
        {"$fF", 255},
        {"$0A", 10},
        {"+$10", 16},
        {" $7", 7},
        {"$100", 0},
        {"$", 0},
        {"$G", 0},
        {"$ 1", 0},
        {"-$1", 0},
        {"-1", 0},
        {"-0", 0},
        {"-", 0},
        {"+", 0},
        {"", 0},
        {"   ", 0},
        {"12a", 0},
        {"a12", 0},
        {"1 2", 0},
        {"++1", 0},
        {"+-1", 0},
        {"- 1", 0},
        {"\t7", 0},
        {"99999999999", 0},  // beyond the signed 32-bit range
        {"4294967297", 0},  // would wrap round to 1 in 32 bits
        {"$100000001", 0},  // would wrap round to 1 in 32 bits
        {"0000000000000000000042", 42},
        {"$00000000000000FF", 255},
    };
    for (const Case& c : cases) EXPECT_EQ(Val(String255(c.in)), c.out) << "'" << c.in << "'";
}

TEST(Str, Values)
{
    struct Case {
        std::int32_t in;
        std::string out;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // and the minus sign would be applied only after the literal is read.
    const Case cases[] = {
        {0, "0"}, {42, "42"}, {-15, "-15"}, {7, "7"}, {100, "100"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.in).str(), c.out);
}

TEST(DoplnNa, FillsOrCuts)
{
    struct Case {
        std::string in;
        std::uint8_t width;
        std::string out;
    };
    // The result has exactly the requested width: shorter text gets spaces on the right, longer
    // text loses its end, and width 0 leaves nothing.
    const Case cases[] = {
        {"abc", 5, "abc  "},
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"x", 0, ""},
        {"", 0, ""},
        {"", 255, std::string(255, ' ')},
        {std::string(255, 'z'), 255, std::string(255, 'z')},
    };
    for (const Case& c : cases) EXPECT_EQ(DoplnNa(String255(c.in), c.width).str(), c.out);
}

}  // namespace
}  // namespace plinto
