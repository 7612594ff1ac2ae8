// The book table and the token tests, and the lookups that must agree with them.
#include <gtest/gtest.h>

#include <string>

#include "citation/core/books.hpp"
#include "citation/core/lexicon.hpp"

namespace citation {
namespace {

// Pins the exact lengths of the first three rows. A row that gains or loses a character fails
// here; a change that keeps the length does not, so the lookup tests below have to catch it.
TEST(BookTable, RowsAsTheUnitFillsThem)
{
    const auto& z = Zkratky();
    EXPECT_EQ(z[0].length(), 103u);
    EXPECT_EQ(z[1].length(), 89u);
    EXPECT_EQ(z[2].length(), 74u);
}

struct BookCase {
    std::string item;
    bool book;
};

// Both lookups are held to the same expected answer, so a change to one of them has to be made in
// the other too.
TEST(BookTable, JeToZkratkaAndTheLookupAgree)
{
    // The whole item must match, in its exact case: "Jud" and "Judit" are books but "Ju" is not,
    // and "Gn" is one while "gn" and "GN" are not. A trailing period, digit, control byte or extra
    // letter spoils a match.
    const BookCase cases[] = {
        {"Gn", true},   {"1K", true},   {"3Jan", true},    {"Jud", true},     {"Judit", true}, {"Ju", false},
        {"J", true},    {"2J", true},   {"", false},       {"P\xF8", true},   {"\x8E", true},  {"\xD8", true},
        {"gn", false},  {"GN", false},  {"Gen", false},    {"G", false},      {"1", false},    {"Daniel", true},
        {"Mt.", false}, {"Mt5", false}, {"Lk\xE1", false}, {"Gn\x01", false}, {"Ezd", true},   {"Ez", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JeToZkratka(String255(c.item)), c.book) << c.item;
        EXPECT_EQ(IsBookAbbreviation(c.item, PageEncoding::Windows1250), c.book) << c.item;
    }
}

TEST(BookTable, AgreesOnEveryShortItem)
{
    // Every item of one or two bytes from a set that holds the letters, digits and diacritics.
    const std::string alphabet = "123GJKMRSZanrtz\x8E\xD8\xF8\x9E\xE1\x96.,";
    for (char a : alphabet)
        for (char b : alphabet) {
            // The braces matter: std::string{a, b} is the two characters, while std::string(1, a)
            // is a count and a character. With 23 characters in the alphabet this makes 23 * 23 *
            // 3 = 1587 comparisons, and ASSERT stops at the first mismatch.
            for (const std::string& item : {std::string(1, a), std::string{a, b}, std::string{a, b, 'n'}})
                ASSERT_EQ(IsBookAbbreviation(item, PageEncoding::Windows1250), JeToZkratka(String255(item))) << item;
        }
}

TEST(BookTable, Utf8LettersAreRecognised)
{
    EXPECT_TRUE(IsBookAbbreviation("\xC5\xBD", PageEncoding::Utf8));  // Ž
    EXPECT_TRUE(IsBookAbbreviation("P\xC5\x99", PageEncoding::Utf8));  // Př
    // The literal is split because d is a hex digit and would otherwise be read as part of the
    // \xBD escape.
    EXPECT_TRUE(
        IsBookAbbreviation("\xC5\xBD"
                           "d",
                           PageEncoding::Utf8));  // Žd
    // The same bytes under the other encoding: C5 BD is one letter in UTF-8 but two characters in
    // Windows-1250, and a lone F8 is no UTF-8 letter.
    EXPECT_FALSE(IsBookAbbreviation("\xC5\xBD", PageEncoding::Windows1250));
    EXPECT_FALSE(IsBookAbbreviation("P\xF8", PageEncoding::Utf8));
    EXPECT_EQ(BaseLetters("\xC5\x98\xC3\xA1", PageEncoding::Utf8).str(), "Ra");
}

TEST(NumberTest, JeToCisloAndTheLookupAgree)
{
    // The limit is the largest 16-bit value: 65535 and "$ffff" pass, 65536 and "$10000" do not.
    // Leading zeros, a plus sign and $ for hexadecimal are accepted, but a sign without digits or
    // a trailing carriage return is not.
    const std::pair<const char*, bool> cases[] = {
        {"5", true},      {"007", true},     {"+12", true},  {"$1F", true},   {"65535", true},
        {"65536", false}, {"123456", false}, {"12a", false}, {"1K", false},   {"", false},
        {"+", false},     {"$", false},      {"5\r", false}, {"$ffff", true}, {"$10000", false},
    };
    for (const auto& [item, number] : cases) {
        EXPECT_EQ(JeToCislo(String255(item)), number) << item;
        EXPECT_EQ(IsNumber(item), number) << item;
    }
}

// A numbered book's numeral, in digits or Roman, alone or with its period; nothing else is one.
TEST(NumeralValue, DigitsAndRomanNumeralsOfTheNumberedBooks)
{
    // 0 means that the item is no numeral. A digit counts with or without its period, a Roman
    // numeral only with it: "I" gives 0 and "I." gives 1. Values stop at 5.
    const std::pair<std::string_view, int> cases[] = {
        {"1", 1},   {"5", 5},     {"6", 0},  {"0", 0},   {"1.", 1},   {"5.", 5},  {"6.", 0},
        {"I", 0},   {"V", 0},     {"I.", 1}, {"II.", 2}, {"III.", 3}, {"IV.", 4}, {"V.", 5},
        {"VI.", 0}, {"IIII.", 0}, {"1,", 0}, {"Iz", 0},  {"12.", 0},  {"1..", 0}, {"", 0},
    };
    for (const auto& [item, value] : cases) EXPECT_EQ(NumeralValue(item), value) << item;
}

}  // namespace
}  // namespace citation
