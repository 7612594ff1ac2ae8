// The text printed later: whatever the pieces, the whole comes back in order, from memory or from
// its file, and after a move too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "citation/command_line/spilled_text.hpp"

using citation::command_line::SpilledText;

namespace {

// Builds texts from pieces sized around SpilledText::kHeld, moves each to another object and reads
// it back both ways, through Text() and through WriteTo. Written turns the file into a string: the
// temporary file starts empty, so ftell after WriteTo gives the length written, and the rewind
// must come between writing and reading.
std::string Written(const SpilledText& text)
{
    std::FILE* file = std::tmpfile();
    EXPECT_TRUE(text.WriteTo(file));
    std::string out(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), file), out.size());
    std::fclose(file);
    return out;
}

TEST(SpilledText, GivesBackEveryPieceInOrder)
{
    constexpr std::size_t kHeld = SpilledText::kHeld;
    // Totals below, at and past kHeld; {kHeld - 1, 2, 3} crosses it inside the second piece.
    const std::vector<std::vector<std::size_t>> pieceSizes = {
        {},
        {0},
        {10, 20},
        {kHeld},
        {kHeld, 1},
        {kHeld - 1, 2, 3},
        {3 * kHeld + 17},
        {100, 3 * kHeld, 5, kHeld / 2, kHeld / 2 + 1, 9},
    };
    for (const auto& sizes : pieceSizes) {
        SpilledText text;
        std::string whole;
        for (std::size_t size : sizes) {
            std::string piece(size, '\0');
            // The letters run on across pieces: in {10, 20} the second starts at 'k', so swapped
            // pieces show.
            for (std::size_t i = 0; i < size; ++i) piece[i] = static_cast<char>('a' + (whole.size() + i) % 26);
            text.Append(piece);
            whole += piece;
        }
        EXPECT_EQ(text.empty(), whole.empty());
        SpilledText moved = std::move(text);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(moved.Text(), whole) << sizes.size() << " pieces";
        EXPECT_EQ(Written(moved), whole) << sizes.size() << " pieces";
    }
}

}  // namespace
