// The progress bar on the dialog window's third line: drawn with its percentage, and the line as
// it was when the bar goes.
#include <gtest/gtest.h>

#include "console/crt.hpp"
#include "plinto/frames.hpp"
#include "plinto/progress.hpp"
#include "testing/toolkit_fixture.hpp"

namespace plinto {
namespace {

using testing::Repeat;

class Progress : public testing::ToolkitTest {};

bool SameCells(const decltype(console::crt.obraz)& a, const decltype(console::crt.obraz)& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Ascii != b[i].Ascii || a[i].Barva != b[i].Barva) return false;
    return true;
}

TEST_F(Progress, BarAndPercentOnTheThirdLineThenTheLineAsItWas)
{
    Dialogove_Okno();
    console::GotoXY(1, 3);
    console::Write("text on the third line");
    const auto before = console::crt.obraz;
    const auto cursorX = console::crt.cursorX, cursorY = console::crt.cursorY;
    ShowProgress(1, 4);
    EXPECT_EQ(Cells(2, 79, 24), Repeat("█", 18) + Repeat("░", 54) + "  25 %");
    ShowProgress(4, 4);
    EXPECT_EQ(Cells(2, 79, 24), Repeat("█", 72) + " 100 %");
    // The frame around the line stays.
    for (int x : {0, 79}) EXPECT_EQ(console::crt.obraz[23 * 80 + x].Ascii, before[23 * 80 + x].Ascii);
    EXPECT_EQ(console::crt.cursorX, cursorX);
    EXPECT_EQ(console::crt.cursorY, cursorY);
    ClearProgress();
    EXPECT_TRUE(SameCells(console::crt.obraz, before));
    ClearProgress();
    EXPECT_TRUE(SameCells(console::crt.obraz, before));
}

}  // namespace
}  // namespace plinto
