// The menu: its box centred cell for cell, the dialog window's lines, the highlight, and the
// choice by keys and by the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/crt.hpp"
#include "plinto/frames.hpp"
#include "plinto/keyboard.hpp"
#include "plinto/menu.hpp"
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

constexpr char kTitle[] = "Chcete vlozit do odkazu i cestu http?";  // 37 characters

class MenuTest : public testing::ToolkitTest {
protected:
    // A screen set up as the program does, and the example menu built on it.
    void BuildExample(int items = 2)
    {
        Nastav();
        Zacatek(kTitle);
        const char* names[] = {"Ne", "Ano", "Snad"};
        for (int i = 0; i < items; ++i) Radek(names[i]);
    }
    // Which rows of the items in columns 21 to 57 are highlighted (0x7F) and which are not (0x6F).
    std::vector<bool> Highlighted(int firstRow, int count) const
    {
        std::vector<bool> on;
        for (int row = firstRow; row < firstRow + count; ++row) {
            if (AllAttr(21, 57, row, 0x7F))
                on.push_back(true);
            else if (AllAttr(21, 57, row, 0x6F))
                on.push_back(false);
            else
                ADD_FAILURE() << "row " << row << " is partly highlighted";
        }
        return on;
    }
};

TEST_F(MenuTest, ExampleBoxAndDialogLinesCellForCell)
{
    BuildExample();
    port.queueChar(13);
    EXPECT_EQ(Menu3(0, 0, 1, true), 1);

    const std::string pad = std::string(19, ' ');
    EXPECT_EQ(RowText(9), "");
    EXPECT_EQ(RowText(10), pad + "┌" + Repeat("─", 37) + "┐");
    EXPECT_EQ(RowText(11), pad + "│" + kTitle + "│");
    EXPECT_EQ(RowText(12), pad + "├" + Repeat("─", 37) + "┤");
    EXPECT_EQ(RowText(13), pad + "│Ne" + std::string(35, ' ') + "│");
    EXPECT_EQ(RowText(14), pad + "│Ano" + std::string(34, ' ') + "│");
    EXPECT_EQ(RowText(15), pad + "└" + Repeat("─", 37) + "┘");
    EXPECT_EQ(RowText(16), "");
    for (int row = 10; row <= 15; ++row) {
        EXPECT_EQ(CellAttr(19, row), 0x2E);
        EXPECT_EQ(CellAttr(59, row), 0x2E);
        EXPECT_EQ(CellAttr(20, row), 0x6F);
        EXPECT_EQ(CellAttr(58, row), 0x6F);
    }
    EXPECT_EQ(Highlighted(13, 2), (std::vector<bool>{true, false}));
    EXPECT_TRUE(AllAttr(21, 57, 11, 0x6F));

    // The dialog window drawn first: frame yellow on green, inside red, text yellow on red.
    EXPECT_TRUE(AllAttr(1, 80, 21, 0x2E));
    EXPECT_TRUE(AllAttr(1, 80, 25, 0x2E));
    EXPECT_TRUE(AllAttr(2, 79, 22, 0x4E));
    // Title, space and help need 96 columns: the part wrapped into line 2 was cleared there.
    EXPECT_EQ(Cells(2, 79, 22), std::string(kTitle) + " Klávesami se šipkami vyberte činnost, pa");
    EXPECT_EQ(Cells(2, 79, 23), "Činnost: Ne" + std::string(67, ' '));
    EXPECT_EQ(Cells(2, 79, 24), std::string(78, ' '));

    // Afterwards: the dialog window, the colours found on entry, the cursor on dialog line 3.
    EXPECT_EQ(console::WindMin(), 0x1501);
    EXPECT_EQ(console::WindMax(), 0x174E);
    EXPECT_EQ(crt.TextAttr, 0x4E);
    EXPECT_EQ(console::WhereX(), 1);
    EXPECT_EQ(console::WhereY(), 3);
    EXPECT_FALSE(crt.pointerVisible);
}

TEST_F(MenuTest, KeysMoveTheHighlightWrapAndChoose)
{
    struct Case {
        int items;
        std::vector<int> keys;  // negative: an extended key
        int chosen;
    };
    const Case cases[] = {
        {2, {13}, 1},
        {2, {-Down, 13}, 2},
        {2, {-Up, 13}, 2},
        {2, {-Down, -Down, 13}, 1},
        {3, {-Up, 13}, 3},
        {3, {-Up, -Up, 13}, 2},
        {3, {-Down, -Down, -Down, 13}, 1},
        {3, {'P', 'P', 'H', 13}, 2},
        {1, {-Up, -Down, 13}, 1},
        {3, {27, -Home, -KlavesaEnd, -PageUp, -PageDown, 'p', 'h', 'x', ' ', -Left, -F1, 13}, 1},
        {3, {-Down, 27, 'j', 13}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.items << " items, case chosen " << c.chosen);
        BuildExample(c.items);
        for (int key : c.keys) {
            if (key < 0)
                port.queueExtended(static_cast<std::uint8_t>(-key));
            else
                port.queueChar(static_cast<std::uint8_t>(key));
        }
        EXPECT_EQ(Menu3(0, 0, 1, true), c.chosen);
        EXPECT_EQ(port.queuedEvents(), 0u);
        EXPECT_FALSE(console::KeyPressed());
        // The box has 2 rows more with a title; the first item stands on row y + 3.
        const int firstItemRow = (23 - (c.items + 2) + 1) / 2 + 3;
        std::vector<bool> expected(static_cast<std::size_t>(c.items), false);
        expected[static_cast<std::size_t>(c.chosen - 1)] = true;
        EXPECT_EQ(Highlighted(firstItemRow, c.items), expected);
        EXPECT_TRUE(Cells(2, 79, 23).starts_with("Činnost: "));
    }
}

TEST_F(MenuTest, TheLayerHasNoEffectOnTheMenusKeys)
{
    BuildExample();
    ASSERT_TRUE(state.stav);
    port.queueChar('2');  // ě through the layer; ignored here
    port.queueChar('P');
    port.queueChar(13);
    EXPECT_EQ(Menu3(0, 0, 1, true), 2);
}

TEST_F(MenuTest, PressOverAnItemAndReleaseChooses)
{
    // Item 2 ("Ano") is screen row 14, 0-based row 13; the items span 0-based columns 20 to 56.
    BuildExample();
    port.queueMouse(1, 20, 13);
    port.queueMouse(0, 20, 13);
    EXPECT_EQ(Menu3(0, 0, 1, true), 2);
    EXPECT_EQ(Highlighted(13, 2), (std::vector<bool>{false, true}));
    EXPECT_EQ(Cells(2, 12, 23), "Činnost: An");
    EXPECT_FALSE(crt.pointerVisible);

    // Any button; a move to another item while held moves the highlight with it.
    BuildExample();
    port.queueMouse(2, 56, 13);
    port.queueMouse(2, 30, 12);
    port.queueMouse(0, 30, 12);
    EXPECT_EQ(Menu3(0, 0, 1, true), 1);
}

TEST_F(MenuTest, PressesThatChooseNothing)
{
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> mouse;  // buttons, column, row (0-based)
        int highlighted;  // the item Enter then chooses
    };
    const Case cases[] = {
        {"drag off the items", {{1, 20, 13}, {1, 20, 15}, {0, 20, 15}}, 2},
        {"drag onto the frame", {{1, 40, 13}, {1, 57, 13}, {0, 57, 13}}, 2},
        {"press on the left frame", {{1, 19, 13}, {0, 19, 13}}, 1},
        {"press on the right frame", {{1, 57, 13}, {0, 57, 13}}, 1},
        {"press on the title", {{1, 30, 10}, {0, 30, 10}}, 1},
        {"press on the bottom edge", {{1, 30, 14}, {0, 30, 14}}, 1},
        {"release over an item pressed elsewhere", {{1, 30, 10}, {1, 30, 13}, {0, 30, 13}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildExample();
        for (const auto& m : c.mouse)
            port.queueMouse(static_cast<std::uint8_t>(m[0]), static_cast<std::uint16_t>(m[1]), static_cast<std::uint16_t>(m[2]));
        port.queueChar(13, 1000);
        EXPECT_EQ(Menu3(0, 0, 1, true), c.highlighted);
        EXPECT_EQ(port.now(), 1000u);  // only Enter ended the menu
    }
}

TEST_F(MenuTest, HighlightOfTheItemsTextOnly)
{
    Nastav();
    Zacatek("Volba");
    Radek("Jedna");
    Radek("Tri");
    port.queueExtended(Down);
    port.queueChar(13);
    EXPECT_EQ(Menu3(0, 0, 1, false), 2);
    // max 5: x = (78 - 5) / 2 = 36.5 -> 36, y = (23 - 4) / 2 = 9.5 -> 10.
    EXPECT_EQ(Cells(36, 42, 13), "│Jedna│");
    EXPECT_TRUE(AllAttr(37, 41, 13, 0x6F));
    EXPECT_TRUE(AllAttr(37, 39, 14, 0x7F));
    EXPECT_TRUE(AllAttr(40, 41, 14, 0x6F));
}

TEST_F(MenuTest, PlacementWithoutTitleAndWithAGivenCorner)
{
    // No title: no title section; 2 items, max 3: x = 37.5 -> 38, y = 10.5 -> 10.
    Nastav();
    Zacatek("");
    Radek("Ne");
    Radek("Ano");
    port.queueChar(13);
    EXPECT_EQ(Menu3(0, 5, 4, true), 1);  // a zero x centres both ways
    EXPECT_EQ(Cells(38, 42, 10), "╒═══╕");
    EXPECT_EQ(Cells(38, 42, 11), "│Ne │");
    EXPECT_EQ(Cells(38, 42, 12), "│Ano│");
    EXPECT_EQ(Cells(38, 42, 13), "╘═══╛");
    EXPECT_TRUE(Cells(2, 79, 22).starts_with("Klávesami se"));

    Nastav();
    Zacatek("T");
    Radek("a");
    port.queueChar(13);
    EXPECT_EQ(Menu3(5, 3, 2, true), 1);
    EXPECT_EQ(Cells(5, 7, 3), "╔═╗");
    EXPECT_EQ(Cells(5, 7, 4), "║T║");
    EXPECT_EQ(Cells(5, 7, 5), "╠═╣");
    EXPECT_EQ(Cells(5, 7, 6), "║a║");
    EXPECT_EQ(Cells(5, 7, 7), "╚═╝");
    EXPECT_EQ(CellAttr(6, 6), 0x7F);
}

TEST_F(MenuTest, ASecondMenuReusesTheDialogWindow)
{
    BuildExample();
    port.queueChar(13);
    Menu3(0, 0, 1, true);
    // The window is the dialog window now, so its frame is not drawn again in red.
    port.queueExtended(Down);
    port.queueChar(13);
    EXPECT_EQ(Menu3(0, 0, 1, true), 2);
    EXPECT_TRUE(AllAttr(1, 80, 21, 0x2E));
    EXPECT_EQ(Highlighted(13, 2), (std::vector<bool>{false, true}));
}

TEST_F(MenuTest, ItemListLimits)
{
    const std::string longText(80, 't');
    Zacatek(String255(longText));
    EXPECT_EQ(state.text[0].view(), longText.substr(0, 75));
    for (int i = 1; i <= 100; ++i) Radek(String255(std::to_string(i) + longText));
    EXPECT_EQ(state.pocet, 100);
    EXPECT_EQ(state.text[100].view(), ("100" + longText).substr(0, 75));
    Radek("101st");
    EXPECT_EQ(state.pocet, 100);
    EXPECT_EQ(state.text[100].view(), ("100" + longText).substr(0, 75));

    Zacatek("x");
    EXPECT_EQ(state.pocet, 0);
    EXPECT_TRUE(state.text[1].empty());
    EXPECT_TRUE(state.text[100].empty());
    Radek("é"_kam);
    EXPECT_EQ(state.text[1][0], 0x82);  // stored through cs, which keeps Kamenický as it is
}

TEST_F(MenuTest, Kurzor2TogglesTheAttributeBit)
{
    Nastav();
    Kurzor2(79, 1, 4);  // wraps into the next row of the cell array
    EXPECT_EQ(CellAttr(79, 1), 0x3E);
    EXPECT_EQ(CellAttr(80, 1), 0x3E);
    EXPECT_EQ(CellAttr(1, 2), 0x3E);
    EXPECT_EQ(CellAttr(2, 2), 0x3E);
    EXPECT_EQ(CellAttr(3, 2), 0x2E);
    Kurzor2(79, 1, 4);
    EXPECT_TRUE(AllAttr(1, 80, 1, 0x2E));
    EXPECT_TRUE(AllAttr(1, 80, 2, 0x2E));
    EXPECT_TRUE(crt.pointerVisible);
}

}  // namespace
}  // namespace plinto
