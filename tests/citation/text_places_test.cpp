// Line and column of a citation in --list: characters of the page's encoding, lines at line feeds.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "citation/command_line/text_places.hpp"
#include "testing/named_case.hpp"

namespace citation::command_line {
namespace {

// Asks TextPlaces for the line and column of a byte offset, both counted from 1, and compares them
// with values written by hand or with those of a fresh object. The table gives each page its own
// TextPlaces and a single At call. The stepping test keeps one object over many calls, so whatever
// it carries from one offset to the next must not change an answer.
struct PlaceCase : odkaz_testing::NamedCase {
    PageEncoding encoding;
    std::string page;
    std::size_t offset;  // the byte asked for
    std::size_t line;
    std::size_t column;
};

// The same words give column 9 in both encodings: at byte 8 in Windows-1250, at byte 10 in UTF-8,
// where two letters take two bytes each. A line feed belongs to the line it ends: in "ab\ncd" byte
// 2 is 1:3 and byte 3 is 2:1.
const PlaceCase kPlaces[] = {
    {"FirstByte", PageEncoding::Windows1250, "Gn 1", 0, 1, 1},
    {"Windows1250CountsBytes", PageEncoding::Windows1250, "\216alm \232e Gn 1", 8, 1, 9},
    {"Utf8CountsCodePoints", PageEncoding::Utf8, "Žalm še Gn 1", 10, 1, 9},
    {"FourByteCharacter", PageEncoding::Utf8, "\xF0\x9F\x93\x96 Gn", 5, 1, 3},
    {"ByteOrderMarkIsNoColumn", PageEncoding::Utf8, "\xEF\xBB\xBFGn 1", 3, 1, 1},
    {"ByteOrderMarkInWindows1250IsThreeBytes", PageEncoding::Windows1250, "\xEF\xBB\xBFGn 1", 3, 1, 4},
    {"TabIsOneCharacter", PageEncoding::Utf8, "\t\tGn", 2, 1, 3},
    {"InvalidByteIsOneCharacter", PageEncoding::Utf8, "\xff\x80\xc5Gn", 3, 1, 4},
    {"LineFeedsCount", PageEncoding::Utf8, "a\nb\n\nčč Gn", 10, 4, 4},
    {"CarriageReturnEndsNoLine", PageEncoding::Windows1250, "a\r\nb\rc Gn", 7, 2, 5},
    {"AtALineFeed", PageEncoding::Windows1250, "ab\ncd", 2, 1, 3},
    {"RightAfterALineFeed", PageEncoding::Windows1250, "ab\ncd", 3, 2, 1},
};

class TextPlacesCase : public ::testing::TestWithParam<PlaceCase> {};

// The span borrows the string's bytes, so the string must outlive it.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_P(TextPlacesCase, LineAndColumn)
{
    const PlaceCase& c = GetParam();
    TextPlaces places(Bytes(c.page), c.encoding);
    const TextPlace place = places.At(c.offset);
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.column, c.column);
}

INSTANTIATE_TEST_SUITE_P(Pages, TextPlacesCase, ::testing::ValuesIn(kPlaces), odkaz_testing::CaseName());

// One pass over the page in steps, and an offset before the last, give what each alone gives.
TEST(TextPlaces, StepsAndAStepBackAgreeWithAFreshCount)
{
    std::string page;
    for (int i = 0; i < 200; ++i) page += i % 7 == 0 ? "\n" : i % 3 == 0 ? "ř" : "a";
    // The repeated 5 asks for the same place again, 30 after 100 goes back, and page.size(), 257
    // here, is one past the last byte.
    const std::vector<std::size_t> offsets = {0, 1, 5, 5, 40, 41, 100, 30, 250, page.size()};
    TextPlaces walking(Bytes(page), PageEncoding::Utf8);
    for (const std::size_t offset : offsets) {
        TextPlaces fresh(Bytes(page), PageEncoding::Utf8);
        const TextPlace expected = fresh.At(offset), got = walking.At(offset);
        EXPECT_EQ(got.line, expected.line) << offset;
        EXPECT_EQ(got.column, expected.column) << offset;
    }
}

}  // namespace
}  // namespace citation::command_line
