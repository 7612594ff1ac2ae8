// The yes/no question and the message box: their answers and their boxes cell for cell.
#include <gtest/gtest.h>

#include <string>

#include "console/crt.hpp"
#include "plinto/dialogs.hpp"
#include "plinto/frames.hpp"
#include "plinto/keyboard.hpp"
#include "plinto/state.hpp"
#include "plinto/text/kamenicky.hpp"
#include "testing/toolkit_fixture.hpp"

namespace plinto {
namespace {

using console::CellAttr;
using console::CellChar;
using console::crt;
using console::RowText;
using testing::Repeat;

// The lengths matter: each box is as wide as its longest line plus two frame columns, and the
// expected coordinates below follow from that.
constexpr char kQuestion[] = "Chcete vlozit do odkazu i cestu http?";  // 37 characters
constexpr char kItem[] = "Stiskněte Enter pro pokračování...";  // 34 characters

class DialogsTest : public testing::ToolkitTest {
protected:
    // The box's outline: its corners at (x1, y1) and (x2, y2) and the screen empty around it.
    void ExpectBox(int x1, int y1, int x2, int y2, const char* corners) const
    {
        std::string c[4];
        const std::string all = corners;  // four UTF-8 glyphs of three bytes each
        // The glyphs start at bytes 0, 3, 6 and 9, in the order top left, top right, bottom left,
        // bottom right.
        for (int i = 0; i < 4; ++i) c[i] = all.substr(static_cast<std::size_t>(3 * i), 3);
        EXPECT_EQ(Cells(x1, x1, y1), c[0]);
        EXPECT_EQ(Cells(x2, x2, y1), c[1]);
        EXPECT_EQ(Cells(x1, x1, y2), c[2]);
        EXPECT_EQ(Cells(x2, x2, y2), c[3]);
        // The rows next to the box must be blank across the whole screen, so a frame drawn one row
        // off fails here even if its corners happen to match.
        EXPECT_EQ(RowText(y1 - 1), "");
        EXPECT_EQ(RowText(y2 + 1), "");
        EXPECT_EQ(CellChar(x1 - 1, y1), ' ');
        EXPECT_EQ(CellChar(x2 + 1, y2), ' ');
        EXPECT_TRUE(AllAttr(x1, x2, y1, 0x6F));
    }
};

// Ne is the first item and is selected at the start, so Enter alone answers false. With only two
// items, Up from Ne wraps round to Ano, just as Down reaches it directly.
TEST_F(DialogsTest, AnoNe2Answers)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and get the port
        // as an argument.
        void (*input)(console::TestPort&);
        bool answer;
    };
    const Case cases[] = {
        {"Enter at once", [](console::TestPort& p) { p.queueChar(13); }, false},
        {"Down, Enter",
         [](console::TestPort& p) {
             p.queueExtended(Down);
             p.queueChar(13);
         },
         true},
        {"Up, Enter",
         [](console::TestPort& p) {
             p.queueExtended(Up);
             p.queueChar(13);
         },
         true},
        {"click on Ano",
         [](console::TestPort& p) {
             // A click is a press (1) followed by a release (0) at the same place. Mouse rows
             // count from 0, so 13 is screen row 14, where Ano stands, and 12 is row 13 with Ne.
             p.queueMouse(1, 25, 13);
             p.queueMouse(0, 25, 13);
         },
         true},
        {"click on Ne",
         [](console::TestPort& p) {
             p.queueMouse(1, 25, 12);
             p.queueMouse(0, 25, 12);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cleared screen, and its input is queued before the call that
        // reads it.
        Nastav();
        c.input(port);
        EXPECT_EQ(AnoNe2(kQuestion), c.answer);
    }
}

TEST_F(DialogsTest, AnoNe2DrawsTheQuestionBox)
{
    Nastav();
    port.queueChar(13);
    AnoNe2(kQuestion);
    // The width is 37 + 2 = 39 columns, 20 to 58. The height is six rows: top edge, question,
    // separator, two items and bottom edge. Centring gives x = (80 - 39) / 2 = 20.5, which becomes
    // 20, while 33.5 in the next test becomes 34: halves go to the even number.
    ExpectBox(20, 10, 58, 15, "┌┐└┘");
    EXPECT_EQ(Cells(20, 58, 11), std::string("│") + kQuestion + "│");
    EXPECT_EQ(Cells(20, 58, 12), "├" + Repeat("─", 37) + "┤");
    EXPECT_EQ(Cells(21, 23, 13), "Ne ");
    EXPECT_EQ(Cells(21, 24, 14), "Ano ");
}

TEST_F(DialogsTest, AShortQuestionIsReplaced)
{
    // Questions of fewer than three characters give way to the default one, both in the box and in
    // the dialog line; "abc" further down is the shortest that is kept.
    for (const char* question : {"", "a", "ab"}) {
        SCOPED_TRACE(question);
        Nastav();
        port.queueChar(13);
        EXPECT_FALSE(AnoNe2(question));
        // "Souhlasíte?" is 11 wide: x = 33.5 -> 34, y = 9.5 -> 10.
        ExpectBox(34, 10, 46, 15, "┌┐└┘");
        EXPECT_EQ(Cells(34, 46, 11), "│Souhlasíte?│");
        EXPECT_TRUE(Cells(2, 79, 22).starts_with("Souhlasíte? Klávesami"));
    }
    Nastav();
    port.queueChar(13);
    AnoNe2("abc");
    EXPECT_EQ(Cells(38, 42, 11), "│abc│");  // three characters stay; 3 wide: x = 37.5 -> 38
}

TEST_F(DialogsTest, HlaseniBoxes)
{
    struct Case {
        std::string message;
        int x1, y1, x2, y2;
        std::string titleRow;  // the inside of the title row, "" without a title section
        std::string dialogLine1Start;
    };
    // The title is cut to 75 characters, here 40 a's and 35 b's, which with the frame fills
    // columns 2 to 78. In the 78 columns of the dialog line that leaves room for just " Kl" of the
    // key help.
    const std::string long80 = std::string(40, 'a') + std::string(40, 'b');
    const Case cases[] = {
        {"Chcete vlozit do odkazu i cestu http?", 20, 10, 58, 14, "Chcete vlozit do odkazu i cestu http?",
         "Chcete vlozit do odkazu i cestu http? Klávesami"},
        {"Vsechno probehlo v poradku.", 22, 10, 57, 14, "Vsechno probehlo v poradku.       ",
         "Vsechno probehlo v poradku. Klávesami"},
        {"", 22, 11, 57, 13, "", "Klávesami se šipkami"},
        {long80, 2, 10, 78, 14, long80.substr(0, 75), long80.substr(0, 75) + " Kl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Nastav();
        // Junk in every cell makes the checks of row 1 below meaningful: they pass only if Hlaseni
        // has cleared the screen itself.
        for (console::TZnak& cell : crt.obraz) cell = {'#', 0x1F};  // Hlaseni starts with Nastav
        port.queueChar(13);
        Hlaseni(String255(c.message));
        ExpectBox(c.x1, c.y1, c.x2, c.y2, "╔╗╚╝");
        // A title adds two rows, the text and the separator, above the item. With y1 = 10 the item
        // is on row 13; without a title and with y1 = 11 it is on row 12.
        const int itemRow = c.titleRow.empty() ? c.y1 + 1 : c.y1 + 3;
        if (!c.titleRow.empty()) {
            EXPECT_EQ(Cells(c.x1 + 1, c.x2 - 1, c.y1 + 1), c.titleRow);
            EXPECT_EQ(Cells(c.x1, c.x1, c.y1 + 2), "╠");
        }
        EXPECT_TRUE(Cells(c.x1 + 1, c.x2 - 1, itemRow).starts_with(kItem));
        EXPECT_TRUE(AllAttr(c.x1 + 1, c.x2 - 1, itemRow, 0x7F));
        EXPECT_EQ(Cells(c.x1, c.x1, itemRow + 1), "╚");
        EXPECT_TRUE(Cells(2, 79, 22).starts_with(c.dialogLine1Start)) << Cells(2, 79, 22);
        EXPECT_EQ(RowText(1), "");
        EXPECT_TRUE(AllAttr(1, 80, 1, 0x2E));
    }
}

TEST_F(DialogsTest, HlaseniReturnsOnAClickOfItsItem)
{
    // An empty message: the item alone on screen row 12 (0-based 11), columns 23 to 56.
    port.queueMouse(1, 40, 11);
    port.queueMouse(0, 40, 11);
    Hlaseni("");
    // Press and release are both consumed, so no part of the click is left for the next dialog to
    // read.
    EXPECT_EQ(port.queuedEvents(), 0u);
    EXPECT_FALSE(crt.pointerVisible);
    // The dialog window is still the current one: 0x1501 is row 21 and column 1 counted from 0,
    // the cell at column 2 of screen row 22.
    EXPECT_EQ(console::WindMin(), 0x1501);
}

}  // namespace
}  // namespace plinto
