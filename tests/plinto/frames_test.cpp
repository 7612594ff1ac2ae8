// The toolkit's initialisation, the screen set-up, the cell writer, the frames of every style,
// the dialog window and the closing screen, checked cell for cell on the console model.
#include <gtest/gtest.h>

#include "console/crt.hpp"
#include "plinto/frames.hpp"
#include "plinto/state.hpp"
#include "testing/toolkit_fixture.hpp"

namespace plinto {
namespace {

using console::CellAttr;
using console::CellChar;
using console::crt;
using console::RowText;

class FramesTest : public testing::ToolkitTest {};

TEST_F(FramesTest, InitialisationSetsTheDefaultsAndKeepsTheStartColours)
{
    Restart(0x1B);
    EXPECT_EQ(state.stand, 0x1B);
    // The high half of the attribute is the background, 1 as in the start colours 0x1B; only the
    // low half changes, from 0xB to 0xE.
    EXPECT_EQ(crt.TextAttr, 0x1E);  // yellow text, the background found at start
    EXPECT_EQ(state.cskod, 1);
    EXPECT_TRUE(state.stav);
    EXPECT_FALSE(state.vrat);
    EXPECT_EQ(state.TajnyZnak, '*');
    EXPECT_EQ(state.doba, 0);
    EXPECT_TRUE(state.zvuk);
    EXPECT_EQ(state.MaxX, 0);
    EXPECT_EQ(state.r.AX, 0xFFFF);  // the mouse reset was made and answered
}

// A start mode and the screen size that Nastav must derive from it.
struct ModeCase {
    std::uint16_t lastMode;
    std::uint8_t maxX, maxY;
};

TEST_F(FramesTest, NastavTakesTheScreenSizeFromTheStartMode)
{
    const ModeCase cases[] = {
        {0, 40, 25},   {1, 40, 25}, {2, 80, 25},   {3, 80, 25},
        {256, 40, 50}, {7, 11, 12}, {259, 11, 12},  // unknown modes keep the values already there
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.lastMode);
        // Sizes that no known mode yields, so the unknown modes 7 and 259 can be seen to leave
        // both fields alone.
        state.MaxX = 11;
        state.MaxY = 12;
        crt.LastMode = c.lastMode;
        // A smaller window, a moved cursor and a stray character give Nastav something to undo; on
        // a fresh screen the checks below could pass without any reset.
        console::Window(10, 10, 30, 20);
        console::GotoXY(3, 11);  // the window's last row: the warning's line end scrolls it
        crt.obraz[0].Ascii = 'x';
        Nastav();
        EXPECT_EQ(state.MaxX, c.maxX);
        EXPECT_EQ(state.MaxY, c.maxY);
        EXPECT_EQ(console::WindMin(), 0x0000);
        // The window is 80 by 25 in every mode, also where MaxX is 40 or MaxY is 50: 0x18 is row
        // 24 and 0x4F column 79, both counted from 0.
        EXPECT_EQ(console::WindMax(), 0x184F);
        EXPECT_EQ(console::WhereX(), 1);
        EXPECT_EQ(console::WhereY(), 1);
        EXPECT_EQ(crt.TextAttr, 0x2E);
        for (const console::TZnak& cell : crt.obraz) {
            // ASSERT leaves the test at the first wrong cell, so a bad screen gives one failure
            // and not one for every cell.
            ASSERT_EQ(cell.Ascii, ' ');
            ASSERT_EQ(cell.Barva, 0x2E);
        }
    }
}

TEST_F(FramesTest, ZnakReplacesOnlyTheCharacterOfOneCell)
{
    Nastav();
    // Index 5 * 80 + 9 is column 10 of row 6, since the cells are stored by rows and counted from
    // 0. The unusual colour shows whether Znak touches the attribute.
    crt.obraz[5 * 80 + 9].Barva = 0x4F;
    const int cursorX = console::WhereX();
    Znak(10, 6, 'Q');
    EXPECT_EQ(CellChar(10, 6), 'Q');
    EXPECT_EQ(CellAttr(10, 6), 0x4F);
    EXPECT_EQ(console::WhereX(), cursorX);
    EXPECT_EQ(RowText(6), "         Q");

    // In a 40-column mode the cells are numbered by rows of 40.
    crt.LastMode = 1;
    Nastav();
    // With rows of 40, row 2 starts at index 40, which the 80-column reader sees as column 41 of
    // row 1.
    Znak(1, 2, 'R');
    EXPECT_EQ(CellChar(41, 1), 'R');
    // A zero coordinate changes nothing.
    Znak(0, 1, 'S');
    Znak(1, 0, 'S');
    EXPECT_EQ(RowText(1), std::string(40, ' ') + "R");
}

// The array order is top left, horizontal, top right, vertical, left junction, right junction,
// bottom left, bottom right. One horizontal character serves all three lines and one vertical
// character both sides.
struct StyleCase {
    std::uint8_t ram;
    std::uint8_t a[8];
};

// Styles 1 to 4 have characters of their own; any other number, tested with 0, 5 and 255, draws
// the whole frame in 0xDB.
constexpr StyleCase kStyles[] = {
    {1, {0xDA, 0xC4, 0xBF, 0xB3, 0xC3, 0xB4, 0xC0, 0xD9}},   {2, {0xC9, 0xCD, 0xBB, 0xBA, 0xCC, 0xB9, 0xC8, 0xBC}},
    {3, {0xD6, 0xC4, 0xB7, 0xBA, 0xC7, 0xB6, 0xD3, 0xBD}},   {4, {0xD5, 0xCD, 0xB8, 0xB3, 0xC6, 0xB5, 0xD4, 0xBE}},
    {0, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}},   {5, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}},
    {255, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}},
};

// A titled frame with its corner at absolute (x, y), inside 3 wide and 1 high, filled with '.':
// all eight frame characters appear at their places.
void ExpectTitledFrame(const StyleCase& s, int x, int y)
{
    const auto& a = s.a;
    // The left edge, three inside columns and then the right edge: x + 4.
    const int right = x + 4;
    EXPECT_EQ(CellChar(x, y), a[0]);
    for (int c = x + 1; c < right; ++c) EXPECT_EQ(CellChar(c, y), a[1]);
    EXPECT_EQ(CellChar(right, y), a[2]);
    // Row y + 1 is the title section and y + 3 the body; both get the fill character, and the
    // separator lies between them.
    for (int row : {y + 1, y + 3}) {
        EXPECT_EQ(CellChar(x, row), a[3]);
        for (int c = x + 1; c < right; ++c) EXPECT_EQ(CellChar(c, row), '.');
        EXPECT_EQ(CellChar(right, row), a[3]);
    }
    EXPECT_EQ(CellChar(x, y + 2), a[4]);
    for (int c = x + 1; c < right; ++c) EXPECT_EQ(CellChar(c, y + 2), a[1]);
    EXPECT_EQ(CellChar(right, y + 2), a[5]);
    EXPECT_EQ(CellChar(x, y + 4), a[6]);
    for (int c = x + 1; c < right; ++c) EXPECT_EQ(CellChar(c, y + 4), a[1]);
    EXPECT_EQ(CellChar(right, y + 4), a[7]);
    // Nothing beside or below.
    EXPECT_EQ(CellChar(x - 1, y + 1), ' ');
    EXPECT_EQ(CellChar(right + 1, y + 1), ' ');
    EXPECT_EQ(CellChar(x, y + 5), ' ');
}

TEST_F(FramesTest, BothDrawersDrawEveryStyle)
{
    for (const StyleCase& s : kStyles) {
        SCOPED_TRACE(static_cast<int>(s.ram));
        Nastav();
        Obdelnik2(10, 5, 3, 1, s.ram, '.', true);
        ExpectTitledFrame(s, 10, 5);
        // Obdelnik2 leaves the characters of the chosen style in the shared state, a1 for the
        // first and a8 for the last.
        EXPECT_EQ(state.a1, s.a[0]);
        EXPECT_EQ(state.a8, s.a[7]);

        Nastav();
        console::Window(5, 4, 60, 20);
        // Obdelnik counts from the current window, unlike Obdelnik2: column 5 + 6 - 1 = 10 and row
        // 4 + 2 - 1 = 5, so the same expectation fits both.
        Obdelnik(6, 2, 3, 1, s.ram, '.', true);  // absolute corner (10, 5)
        ExpectTitledFrame(s, 10, 5);
    }
}

TEST_F(FramesTest, ObdelnikWritesInTheCurrentColoursAndLeavesWindowAndColours)
{
    Nastav();
    console::Window(5, 4, 60, 20);
    console::TextColor(15);
    console::TextBackground(1);
    Obdelnik(1, 1, 2, 2, 1, ' ', false);
    // The window is unchanged: 0x0304 is row 3, column 4 and 0x133B row 19, column 59, counted
    // from 0, which is Window(5, 4, 60, 20).
    EXPECT_EQ(console::WindMin(), 0x0304);
    EXPECT_EQ(console::WindMax(), 0x133B);
    EXPECT_EQ(crt.TextAttr, 0x1F);
    // An inside of 2 by 2 makes a frame of 4 by 4, at columns 5 to 8 and rows 4 to 7; column 9
    // must keep the old colour.
    for (int y = 4; y <= 7; ++y) EXPECT_TRUE(AllAttr(5, 8, y, 0x1F)) << y;
    EXPECT_EQ(CellAttr(9, 4), 0x2E);
    EXPECT_EQ(Cells(5, 8, 4), "┌──┐");
    EXPECT_EQ(Cells(5, 8, 5), "│  │");
    EXPECT_EQ(Cells(5, 8, 7), "└──┘");
}

TEST_F(FramesTest, ZeroWidthAndZeroHeight)
{
    struct Case {
        std::uint8_t sirka, vyska;
        bool typ;
        std::vector<std::string> rows;
    };
    // A title section adds two rows, one of text and one separator, whatever vyska is. A zero
    // width leaves only the side characters next to each other, and a zero height drops the body
    // but not the title row.
    const Case cases[] = {
        {0, 0, false, {"┌┐", "└┘"}},
        {0, 0, true, {"┌┐", "││", "├┤", "└┘"}},
        {0, 2, false, {"┌┐", "││", "││", "└┘"}},
        {3, 0, false, {"┌───┐", "└───┘"}},
        {3, 0, true, {"┌───┐", "│...│", "├───┤", "└───┘"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.sirka) << "x" << int(c.vyska) << " " << c.typ);
        for (int drawer = 0; drawer < 2; ++drawer) {
            // Nastav also restores the full-screen window, so the window-relative Obdelnik can
            // take the same coordinates as Obdelnik2.
            Nastav();
            if (drawer == 0)
                Obdelnik2(10, 5, c.sirka, c.vyska, 1, '.', c.typ);
            else
                Obdelnik(10, 5, c.sirka, c.vyska, 1, '.', c.typ);
            for (std::size_t i = 0; i < c.rows.size(); ++i)
                EXPECT_EQ(RowText(5 + static_cast<int>(i)), std::string(9, ' ') + c.rows[i]) << drawer;
            EXPECT_EQ(RowText(5 + static_cast<int>(c.rows.size())), "") << drawer;
        }
    }
}

TEST_F(FramesTest, Obdelnik2ClearsItsRectangleAndLeavesTheWindowOnIt)
{
    for (bool typ : {false, true}) {
        SCOPED_TRACE(typ);
        Nastav();
        // A filled background shows exactly which cells are cleared: the ones just outside the
        // rectangle must still hold 'x', and those below it their colour 0x07.
        for (console::TZnak& cell : crt.obraz) cell = {'x', 0x07};
        console::TextColor(15);
        console::TextBackground(6);
        Obdelnik2(10, 5, 4, 2, 1, ' ', typ);
        // Two inside rows and the two edges end at row 8; the title and its separator move the end
        // to row 10.
        const int bottom = 5 + 2 + (typ ? 4 : 2) - 1;
        for (int y = 5; y <= bottom; ++y) EXPECT_TRUE(AllAttr(10, 15, y, 0x6F)) << y;
        EXPECT_EQ(CellChar(10, bottom), 0xC0);
        EXPECT_EQ(CellChar(10, bottom + 1), 'x');
        EXPECT_EQ(CellAttr(10, bottom + 1), 0x07);
        EXPECT_EQ(CellChar(9, 5), 'x');
        EXPECT_EQ(CellChar(16, 5), 'x');
        // The window covers the frame as well: it starts at column 9 and row 4 from 0, and ends at
        // column 14, since 4 + 2 columns are used. Position (2, 2) in it is therefore the first
        // cell inside the frame, (11, 6) on the screen.
        EXPECT_EQ(console::WindMin(), 0x0409);
        EXPECT_EQ(console::WindMax(), ((bottom - 1) << 8) | 14);
        console::GotoXY(2, 2);
        console::Write("T");
        EXPECT_EQ(CellChar(11, 6), 'T');
    }
}

TEST_F(FramesTest, DialogWindowFillsTheFootOfTheScreenWithoutScrolling)
{
    Nastav();
    // A marker in the top row: an ordinary write to the last cell of the screen, (80, 25), would
    // scroll everything up and take the M away.
    Znak(1, 1, 'M');
    Dialogove_Okno();
    EXPECT_EQ(CellChar(1, 1), 'M');
    EXPECT_EQ(
        RowText(21),
        "┌" +
            [] {
                std::string s;
                // 78 is the screen width of 80 less the two corners.
                for (int i = 0; i < 78; ++i) s += "─";
                return s;
            }() +
            "┐");
    for (int y = 22; y <= 24; ++y) {
        EXPECT_EQ(CellChar(1, y), 0xB3);
        EXPECT_EQ(CellChar(80, y), 0xB3);
        EXPECT_TRUE(AllAttr(2, 79, y, 0x4E)) << y;
        EXPECT_EQ(CellAttr(1, y), 0x2E);
    }
    EXPECT_EQ(CellChar(1, 25), 0xC0);
    EXPECT_EQ(CellChar(80, 25), 0xD9);
    EXPECT_TRUE(AllAttr(1, 80, 21, 0x2E));
    EXPECT_TRUE(AllAttr(1, 80, 25, 0x2E));
    EXPECT_EQ(RowText(20), "");
    // The window left behind is the inside of the frame, columns 2 to 79 and rows 22 to 24, so
    // later text cannot overwrite the edges.
    EXPECT_EQ(console::WindMin(), 0x1501);
    EXPECT_EQ(console::WindMax(), 0x174E);
    EXPECT_EQ(crt.TextAttr, 0x4E);
    EXPECT_EQ(console::WhereX(), 1);
    EXPECT_EQ(console::WhereY(), 1);
}

TEST_F(FramesTest, KonecShowsTheClosingScreenInTheStartColoursAndEndsTheRun)
{
    for (std::uint8_t start : {std::uint8_t{0x07}, std::uint8_t{0x1F}}) {
        SCOPED_TRACE(static_cast<int>(start));
        Restart(start);
        Nastav();
        Dialogove_Okno();
        try {
            // Konec ends the run by throwing ProgramEnd, so normal return is the failure. Catching
            // it here allows the exit status, 0 by default, and then the final screen to be
            // checked.
            Konec();
            ADD_FAILURE() << "Konec returned";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.exitStatus, 0);
        }
        EXPECT_EQ(RowText(1), "");
        EXPECT_EQ(RowText(2), "Konec programu:");
        for (int y = 3; y <= 25; ++y) EXPECT_EQ(RowText(y), "");
        for (const console::TZnak& cell : crt.obraz) ASSERT_EQ(cell.Barva, start);
        EXPECT_EQ(crt.TextAttr, start);
        EXPECT_EQ(console::WindMax(), 0x184F);
        EXPECT_EQ(console::WhereX(), 1);
        EXPECT_EQ(console::WhereY(), 3);
        // The closing screen was shown before the run ended.
        ASSERT_FALSE(port.screens().empty());
        // The port's rows count from 0, so rows[1] is screen row 2.
        EXPECT_EQ(port.screens().back().rows[1], "Konec programu:");
    }
    EXPECT_THROW(Konec(4), console::ProgramEnd);
}

}  // namespace
}  // namespace plinto
