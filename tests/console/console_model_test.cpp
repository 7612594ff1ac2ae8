// The console model: window and cursor, text output with wrap and scroll, line operations,
// colours, keyboard, mouse and delay on the test backend's virtual clock.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "console/crt.hpp"
#include "console/test_port.hpp"
#include "testing/test_console.hpp"

using namespace console;

namespace {

// Runs the console functions against the global crt state, with input queued in a test port whose
// clock moves only while something waits. A test sets a window or queues events, calls the
// functions as a program would, then checks the cells, the cursor and what the port recorded.
// Positions passed to the functions are 1-based and relative to the window, while WindMin, WindMax
// and crt's own cursor fields are 0-based on the screen. The tests of a run's end catch the
// ProgramEnd exception that carries its status. The last test uses no fixture and sets up crt by
// itself, without a port.
class ConsoleModel : public ::testing::Test {
protected:
    TestConsole console;
    // Has to stay declared after console: members are constructed in declaration order, and this
    // reference binds to a part of console.
    TestPort& port = console.port;

    // Fills the whole screen with one character so that untouched cells show.
    static void FillScreen(char c, std::uint8_t attr = 0x07)
    {
        // Stores into the cells directly, so the window, the cursor and TextAttr play no part and
        // nothing scrolls.
        for (TZnak& cell : crt.obraz) cell = TZnak{static_cast<std::uint8_t>(c), attr};
    }
};

// Gives the status that run ended with, or -1 when it returned normally, which no test here
// expects. The parameter is a plain function pointer, so a lambda passed in cannot capture and has
// to work through the global console state.
int EndStatus(void (*run)())
{
    try {
        run();
    } catch (const ProgramEnd& end) {
        return end.exitStatus;
    }
    return -1;
}

TEST_F(ConsoleModel, StartsAsTheColourScreen)
{
    EXPECT_EQ(crt.TextAttr, 0x07);
    EXPECT_EQ(crt.LastMode, 3);
    EXPECT_EQ(WindMin(), 0x0000);
    // The row is in the high byte and the column in the low byte, both from 0, so row 25, column
    // 80 is (24 << 8) | 79.
    EXPECT_EQ(WindMax(), (24 << 8) | 79);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
}

TEST_F(ConsoleModel, WindowCornersAndCursorRelativeToIt)
{
    Window(10, 5, 20, 8);
    EXPECT_EQ(WindMin(), (4 << 8) | 9);
    EXPECT_EQ(WindMax(), (7 << 8) | 19);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
    GotoXY(3, 2);
    // The window's left column is 9 and its top row 4 counted from 0, so position (3, 2) is column
    // 9 + 2 = 11 and row 4 + 1 = 5.
    EXPECT_EQ(crt.cursorX, 11);
    EXPECT_EQ(crt.cursorY, 5);
    // The window is 11 columns by 4 rows, so each pair lies just one step outside it. The move is
    // then dropped as a whole, not clamped to the edge.
    for (auto [x, y] : {std::pair{12, 1}, {1, 5}, {0, 1}, {1, 0}}) {
        GotoXY(x, y);
        EXPECT_EQ(WhereX(), 3) << x << "," << y;
        EXPECT_EQ(WhereY(), 2) << x << "," << y;
    }
    GotoXY(11, 4);
    EXPECT_EQ(WhereX(), 11);
    EXPECT_EQ(WhereY(), 4);
    // Windows that do not fit the screen or are turned inside out are ignored.
    for (auto [x1, y1, x2, y2] : {std::array{0, 1, 5, 5}, {1, 1, 81, 5}, {1, 1, 5, 26}, {6, 1, 5, 5}, {1, 6, 5, 5}}) {
        // The five cases are column 0, column 81, row 26, left beyond right and top below bottom.
        // The earlier window has to survive each of them.
        Window(x1, y1, x2, y2);
        EXPECT_EQ(WindMin(), (4 << 8) | 9);
        EXPECT_EQ(WindMax(), (7 << 8) | 19);
    }
}

TEST_F(ConsoleModel, TextWrapsAtTheWindowEdge)
{
    // 80 characters fill row 1 and two go to row 2, which leaves the cursor in column 3.
    Write(std::string(82, 'a'));
    EXPECT_EQ(RowText(1), std::string(80, 'a'));
    EXPECT_EQ(RowText(2), "aa");
    EXPECT_EQ(WhereX(), 3);
    EXPECT_EQ(WhereY(), 2);

    FillScreen('.');
    Window(3, 2, 6, 4);
    Write("abcdef");
    EXPECT_EQ(RowText(2), "..abcd" + std::string(74, '.'));
    EXPECT_EQ(RowText(3), "..ef.." + std::string(74, '.'));
    EXPECT_EQ(WhereX(), 3);
    EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleModel, TextScrollsOnlyTheWindow)
{
    FillScreen('.', 0x1E);
    Window(3, 2, 6, 4);
    crt.TextAttr = 0x4F;
    // The window holds 4 columns by 3 rows. Writing the twelfth character fills it and scrolls at
    // once, so the 1s are gone before the two 4s land on the new bottom row.
    Write("11112222333344");
    EXPECT_EQ(RowText(1), std::string(80, '.'));
    EXPECT_EQ(RowText(2), "..2222" + std::string(74, '.'));
    EXPECT_EQ(RowText(3), "..3333" + std::string(74, '.'));
    EXPECT_EQ(RowText(4), "..44  " + std::string(74, '.'));
    EXPECT_EQ(RowText(5), std::string(80, '.'));
    // Filling the bottom row moves the cursor onto a fresh blank row in TextAttr.
    Write("44");
    EXPECT_EQ(RowText(2), "..3333" + std::string(74, '.'));
    EXPECT_EQ(RowText(3), "..4444" + std::string(74, '.'));
    EXPECT_EQ(RowText(4), "..    " + std::string(74, '.'));
    Write("5");
    EXPECT_EQ(RowText(4), "..5   " + std::string(74, '.'));
    // Column 4 is a blank made by the scroll, so it has the TextAttr of that moment. Columns 7 and
    // 2 lie just outside the window and keep the fill's attribute.
    EXPECT_EQ(CellAttr(4, 4), 0x4F);
    EXPECT_EQ(CellAttr(7, 4), 0x1E);
    EXPECT_EQ(CellAttr(2, 4), 0x1E);
}

TEST_F(ConsoleModel, WritingTheLastCellOfTheScreenScrolls)
{
    WriteLn("top");
    GotoXY(80, 25);
    // The cursor moves on after the last cell, so the screen scrolls straight away: "top" is lost,
    // the z ends up in row 24 and the cursor waits at the start of row 25.
    Write("z");
    EXPECT_EQ(RowText(1), "");
    EXPECT_EQ(RowText(24), std::string(79, ' ') + "z");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 25);
}

TEST_F(ConsoleModel, ControlBytesInTextOutput)
{
    Window(5, 5, 14, 9);
    Write("abc\r");
    EXPECT_EQ(WhereX(), 1);
    Write("X\ny");  // line feed keeps the column
    EXPECT_EQ(RowText(5), "    Xbc");
    EXPECT_EQ(RowText(6), "     y");
    // The cursor stands in column 3 after the y. Two backspaces take it to column 1 without
    // erasing, so Z lands in front of the y.
    Write("\b\bZ");
    EXPECT_EQ(RowText(6), "    Zy");
    GotoXY(1, 3);
    Write("\b\bQ");  // backspace stops at the window's left edge
    EXPECT_EQ(RowText(7), "    Q");
    Write("\a");
    // The bell byte reaches the port only: it draws no glyph and the cursor stays in column 2.
    EXPECT_EQ(port.bells().size(), 1u);
    EXPECT_EQ(WhereX(), 2);
    // Every other byte below 32, and 0, is a glyph.
    Write(std::string("\x00\x1A\x1B\x0C\x09", 5));
    EXPECT_EQ(CellChar(6, 7), 0x00);
    EXPECT_EQ(CellChar(7, 7), 0x1A);
    EXPECT_EQ(CellChar(8, 7), 0x1B);
    EXPECT_EQ(CellChar(9, 7), 0x0C);
    EXPECT_EQ(CellChar(10, 7), 0x09);
    // RowText gives the zero byte as a space, so only CellChar above can tell it from a real
    // blank.
    EXPECT_EQ(RowText(7), "    Q →←♀○");
    // A line end writes carriage return and line feed.
    GotoXY(4, 5);
    // The k is written on the window's bottom row, and the line feed then moves every row of the
    // window up by one. Text that was on rows 6, 7 and 9 is now on rows 5, 6 and 8.
    WriteLn("k");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 5);  // scrolled at the bottom
    EXPECT_EQ(RowText(5), "    Zy");
    EXPECT_EQ(RowText(6), "    Q →←♀○");
    EXPECT_EQ(RowText(8), "       k");
    EXPECT_EQ(RowText(9), "");
}

TEST_F(ConsoleModel, WidthFieldsRightAlign)
{
    struct Case {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {{"ab", 5, "   ab"}, {"abc", 3, "abc"}, {"abcdef", 2, "abcdef"}, {"x", 0, "x"}, {"x", -3, "x"}};
    // The width is a minimum: shorter text is padded on the left, longer text is never cut, and a
    // zero or negative width adds nothing.
    for (const Case& c : cases) {
        ClrScr();
        Write(c.text, c.width);
        EXPECT_EQ(RowText(1), c.shown) << c.text << " " << c.width;
    }
    ClrScr();
    Write(42L, 5);
    Write(-7L, 1);
    Write(0L);
    // The pieces are "   42" in five columns, "-7", which overruns its width of 1, and "0" without
    // a width.
    EXPECT_EQ(RowText(1), "   42-70");
}

TEST_F(ConsoleModel, ClearingUsesTextAttrWithinTheWindow)
{
    FillScreen('#', 0x70);
    Window(11, 3, 20, 6);
    TextColor(14);
    TextBackground(1);
    GotoXY(4, 2);
    ClrEol();
    // Window column 4 is screen column 11 + 3 = 14, so clearing to the window's edge at column 20
    // blanks 7 cells.
    EXPECT_EQ(RowText(4), std::string(13, '#') + std::string(7, ' ') + std::string(60, '#'));
    EXPECT_EQ(CellAttr(14, 4), 0x1E);
    EXPECT_EQ(CellAttr(13, 4), 0x70);
    EXPECT_EQ(CellAttr(21, 4), 0x70);
    EXPECT_EQ(WhereX(), 4);
    ClrScr();
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
    for (int y = 1; y <= 25; ++y) {
        const bool inside = y >= 3 && y <= 6;
        EXPECT_EQ(RowText(y), inside ? std::string(10, '#') + std::string(10, ' ') + std::string(60, '#') : std::string(80, '#'));
    }
    EXPECT_EQ(CellAttr(11, 6), 0x1E);
}

TEST_F(ConsoleModel, InsLineAndDelLineMoveTheRowsBelowInsideTheWindow)
{
    FillScreen('.');
    Window(2, 2, 4, 5);
    Write("aaabbbcccdd");
    GotoXY(2, 2);
    // The window holds aaa, bbb, ccc and dd. A blank row opens at the cursor, bbb and ccc move
    // down, and dd falls off the bottom.
    InsLine();
    EXPECT_EQ(RowText(2), ".aaa" + std::string(76, '.'));
    EXPECT_EQ(RowText(3), ".   " + std::string(76, '.'));
    EXPECT_EQ(RowText(4), ".bbb" + std::string(76, '.'));
    EXPECT_EQ(RowText(5), ".ccc" + std::string(76, '.'));
    EXPECT_EQ(RowText(6), std::string(80, '.'));
    EXPECT_EQ(WhereX(), 2);
    EXPECT_EQ(WhereY(), 2);
    GotoXY(1, 1);
    DelLine();
    EXPECT_EQ(RowText(2), ".   " + std::string(76, '.'));
    EXPECT_EQ(RowText(3), ".bbb" + std::string(76, '.'));
    EXPECT_EQ(RowText(4), ".ccc" + std::string(76, '.'));
    EXPECT_EQ(RowText(5), ".   " + std::string(76, '.'));
    GotoXY(1, 4);
    DelLine();  // the bottom row itself
    EXPECT_EQ(RowText(5), ".   " + std::string(76, '.'));
    EXPECT_EQ(RowText(4), ".ccc" + std::string(76, '.'));
}

TEST_F(ConsoleModel, TextColorAndBackgroundSetTheirBits)
{
    struct Case {
        std::uint8_t before;
        bool foreground;
        int color;
        std::uint8_t after;
    } cases[] = {
        {0x07, true, 14, 0x0E},   {0x17, true, 15, 0x1F}, {0x9F, true, 2, 0x12},  {0x17, true, 16 + 4, 0x94},
        {0x07, true, 0x8F, 0x8F}, {0x07, false, 1, 0x17}, {0x8E, false, 4, 0xCE}, {0x0E, false, 15, 0x7E},
    };
    // TextColor keeps the background but replaces the blink bit: 0x9F with colour 2 becomes 0x12,
    // while 16 + 4 turns 0x17 into 0x94. TextBackground keeps the foreground and blink and uses
    // three bits of the colour, so 15 turns 0x0E into 0x7E.
    for (const Case& c : cases) {
        crt.TextAttr = c.before;
        if (c.foreground)
            TextColor(c.color);
        else
            TextBackground(c.color);
        EXPECT_EQ(crt.TextAttr, c.after) << int(c.before) << " " << c.foreground << " " << c.color;
    }
}

TEST_F(ConsoleModel, KeysAreReadInOrderAndExtendedKeysGiveZeroFirst)
{
    port.queueChar('a');
    port.queueExtended(59);
    port.queueChar(0x87, 5000);
    EXPECT_TRUE(KeyPressed());
    EXPECT_TRUE(KeyPressed());  // does not consume
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 0);
    // The second half of an extended key counts as a waiting key, so a program that polls between
    // the two reads does not miss the code 59.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 59);
    EXPECT_EQ(port.now(), 0u);
    EXPECT_EQ(ReadKey(), 0x87);  // waits until the key comes
    EXPECT_EQ(port.now(), 5000u);
}

TEST_F(ConsoleModel, PollingWaitsBrieflySoALoopDoesNotSpin)
{
    port.queueChar('k', 1000);
    int polls = 0;
    while (!KeyPressed()) ++polls;
    // The waits stop exactly when the key arrives, not at some later multiple of the polling step.
    EXPECT_EQ(port.now(), 1000u);
    // Each waiting poll takes 10 ms of the clock; only the first two only look.
    EXPECT_GE(polls, 98);
    EXPECT_LE(polls, 102);
    EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(ConsoleModel, EveryWaitPresentsAChangedScreenOnce)
{
    port.queueBytes("xy");
    Write("hello");
    // The first read presents "hello". The second finds the screen unchanged, so no new screen is
    // recorded until Delay shows the longer text.
    ReadKey();
    ReadKey();
    Write(" world");
    Delay(10);
    Present();
    ASSERT_EQ(port.screens().size(), 2u);
    EXPECT_EQ(port.screens()[0].rows[0], "hello");
    EXPECT_EQ(port.screens()[1].rows[0], "hello world");
    EXPECT_EQ(port.screens()[1].cursorX, 11);
    EXPECT_GE(port.presentCalls(), 4);
}

TEST_F(ConsoleModel, WaitingForAKeyAfterTheInputEndedEndsTheRun)
{
    port.queueChar('a');
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(EndStatus([] { ReadKey(); }), 3);
    EXPECT_EQ(EndStatus([] {
                  // A loop that only polls would never finish once the input is gone, so polling
                  // without a pause has to end the run too. The mouse loop below checks the same
                  // for Intr.
                  while (!KeyPressed()) {}
              }),
              3);
    EXPECT_EQ(EndStatus([] {
                  Registers status;
                  do {
                      status.AX = 3;
                      Intr(0x33, status);
                  } while (status.BX == 0);
              }),
              3);
}

TEST_F(ConsoleModel, PollingBetweenDelaysLetsACountdownRunOut)
{
    // A countdown's steps poll once and pause; running out of input does not end them.
    for (int step = 0; step <= 50; ++step) {
        Registers r;
        r.AX = 3;
        Intr(0x33, r);
        EXPECT_EQ(r.BX, 0);
        EXPECT_FALSE(KeyPressed());
        Delay(100);
    }
    // 51 steps of 100 ms make exactly 5100, so the two polls in each step cost no time. The Delay
    // between them keeps them from counting as a busy loop.
    EXPECT_EQ(port.now(), 5100u);
}

TEST_F(ConsoleModel, InterruptEndsTheRunWithItsStatus)
{
    port.queueInterrupt(130, 40);
    EXPECT_EQ(EndStatus([] { Delay(1000); }), 130);
    // The interrupt cuts the delay short, and the clock stays at its arrival time.
    EXPECT_EQ(port.now(), 40u);
    port.queueInterrupt(143);
    EXPECT_EQ(EndStatus([] { ReadKey(); }), 143);
}

TEST_F(ConsoleModel, DelayRunsOnThePortsClockAndKeepsInputThatArrives)
{
    port.queueChar('q', 120);
    port.queueMouse(1, 5, 6, 130);
    Delay(250);
    EXPECT_EQ(port.now(), 250u);
    EXPECT_EQ(Milliseconds(), 250u);
    // Delay takes in the key that arrives at 120 ms but still runs its full length. The mouse
    // event is kept apart and does not count among the keys.
    EXPECT_EQ(crt.keys.size(), 1u);
    EXPECT_EQ(ReadKey(), 'q');
    Registers r;
    r.AX = 3;
    Intr(0x33, r);
    EXPECT_EQ(r.BX, 1);
    EXPECT_EQ(port.now(), 250u);
    Delay(0);
    EXPECT_EQ(port.now(), 250u);
}

TEST_F(ConsoleModel, TonesFollowSoundAndNoSound)
{
    Sound(440);
    Delay(100);
    Sound(880);
    Delay(50);
    NoSound();
    Delay(20);
    EXPECT_FALSE(crt.toneOn);
    const auto tones = port.tones();
    // A new Sound ends the tone before it, so 440 Hz runs from 0 to 100 ms and 880 Hz from 100 to
    // 150. The last 20 ms are silent and add nothing.
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].hertz, 440u);
    EXPECT_EQ(tones[0].startMs, 0u);
    EXPECT_EQ(tones[0].durationMs, 100u);
    EXPECT_EQ(tones[1].hertz, 880u);
    EXPECT_EQ(tones[1].startMs, 100u);
    EXPECT_EQ(tones[1].durationMs, 50u);
    EXPECT_FALSE(port.toneSounding());
}

TEST_F(ConsoleModel, MousePressAndReleaseBetweenTwoReadsAreBothSeen)
{
    Registers r;
    r.AX = 0;
    Intr(0x33, r);
    EXPECT_EQ(r.AX, 0xFFFF);
    r.AX = 1;
    Intr(0x33, r);
    EXPECT_TRUE(crt.pointerVisible);

    // Moves, a press and a release all arrive while the program pauses.
    port.queueMouse(0, 1, 1, 10);
    port.queueMouse(0, 2, 1, 20);
    port.queueMouse(1, 3, 4, 30);
    port.queueMouse(1, 4, 4, 35);
    port.queueMouse(0, 4, 4, 40);
    Delay(100);
    struct Seen {
        std::uint16_t bx, cx, dx;
    } expected[] = {{0, 16, 8}, {1, 32, 32}, {0, 32, 32}, {0, 32, 32}};
    // One read passes over moves that leave the buttons alone but stops at a button change. The
    // first gives cell (2, 1) as 16, 8, the second the press already moved to (4, 4), the third
    // the release, and the fourth repeats it because nothing is left.
    for (const Seen& s : expected) {
        r.AX = 3;
        Intr(0x33, r);
        EXPECT_EQ(r.BX, s.bx);
        EXPECT_EQ(r.CX, s.cx);
        EXPECT_EQ(r.DX, s.dx);
    }

    // A press and release arriving between two polling reads.
    port.queueMouse(2, 79, 24, 200);
    port.queueMouse(0, 79, 24, 200);
    do {
        r.AX = 3;
        Intr(0x33, r);
    } while (r.BX == 0);
    // The release has the same arrival time as the press, yet this read has to stop at the press
    // and leave the release for the next one.
    EXPECT_EQ(r.BX, 2);
    EXPECT_EQ(r.CX, 79 * 8);
    EXPECT_EQ(r.DX, 24 * 8);
    r.AX = 3;
    Intr(0x33, r);
    EXPECT_EQ(r.BX, 0);
    r.AX = 2;
    Intr(0x33, r);
    EXPECT_FALSE(crt.pointerVisible);
}

TEST_F(ConsoleModel, MouseResetWithoutAMouseReportsNone)
{
    port.setMouse(false);
    Registers r;
    r.AX = 0;
    Intr(0x33, r);
    // AX = 0 after a reset is how a program learns that there is no mouse; with one it gets
    // 0xFFFF.
    EXPECT_EQ(r.AX, 0);
}

TEST_F(ConsoleModel, VideoServiceSetsTheCursorShape)
{
    Registers r;
    r.SetAH(1);
    r.SetCH(30);
    r.SetCL(31);
    Intr(0x10, r);
    EXPECT_EQ(crt.cursorStartLine, 30);
    EXPECT_EQ(crt.cursorEndLine, 31);
    EXPECT_FALSE(CursorHidden(crt));
    // AH still holds 1 from the call before. Bit 5 of CH hides the cursor, and the value is stored
    // with that bit.
    r.SetCH(0x20);
    Intr(0x10, r);
    EXPECT_TRUE(CursorHidden(crt));
    r.SetAH(2);  // another function leaves the shape alone
    r.SetCH(0);
    Intr(0x10, r);
    EXPECT_EQ(crt.cursorStartLine, 0x20);
}

TEST_F(ConsoleModel, CommandLineArguments)
{
    crt.arguments = {"in.htm", "out.htm", "extra"};
    EXPECT_EQ(ParamCount(), 3);
    // ParamStr counts from 1 while crt.arguments counts from 0. Index 0 and indexes past the end
    // give an empty string.
    EXPECT_EQ(ParamStr(1), "in.htm");
    EXPECT_EQ(ParamStr(3), "extra");
    EXPECT_EQ(ParamStr(4), "");
    EXPECT_EQ(ParamStr(0), "");
}

TEST(ConsoleWithoutPort, ShowsNothingAndNoKeyArrives)
{
    // crt is global and keeps what earlier tests left in it, so it is reset by hand here.
    crt = Crt{};
    InstallPort(nullptr);
    Write("quiet\a");
    Present();
    EXPECT_FALSE(KeyPressed());
    Delay(1000);
    EXPECT_EQ(Milliseconds(), 0u);
    Registers r;
    r.AX = 3;
    Intr(0x33, r);
    EXPECT_EQ(r.BX, 0);
    // With no port no key can ever come, so ReadKey ends the run with status 3 instead of
    // blocking.
    EXPECT_EQ(EndStatus([] { ReadKey(); }), 3);
    EXPECT_EQ(RowText(1), "quiet");
    try {
        Halt(7);
        // Reached only if Halt returns, which it must not do.
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, 7);
    }
}

}  // namespace
