// The menu: its one item list, the box with the highlight bar, the title, help line and current
// item in the dialog window, and the choice by arrow keys, Enter or a mouse click.
#include "plinto/menu.hpp"
#include "plinto/display_text.hpp"

#include <algorithm>

#include "console/crt.hpp"
#include "console/pc_keys.hpp"
#include "plinto/frames.hpp"
#include "plinto/keyboard.hpp"
#include "plinto/mouse.hpp"
#include "plinto/state.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/czech_text.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

constexpr std::size_t kLongestText = 75;
// WindMin and WindMax of the dialog window, columns 2 to 79 and rows 22 to 24.
constexpr std::uint16_t kDialogWindMin = 0x1501;
constexpr std::uint16_t kDialogWindMax = 0x174E;
using console::pc::kEnter;

String255 Stored(String255 s)
{
    String255 shown = cs(s);
    if (shown.length() > kLongestText) shown.resize(kLongestText);
    return shown;
}

// value / 2 rounded to the nearest whole number, a half going to the even neighbour.
int HalfRoundedToEven(int value)
{
    const int floorHalf = value >= 0 ? value / 2 : -((1 - value) / 2);
    if (value % 2 == 0) return floorHalf;
    return floorHalf % 2 == 0 ? floorHalf : floorHalf + 1;
}

// Dialog line 2: cleared, then the current item after "Činnost: "; the cursor ends on line 3.
void ShowCurrentItem(std::uint8_t l)
{
    console::GotoXY(1, 2);
    console::DelLine();
    console::InsLine();
    console::Write(cs("Činnost: "_kam).view());
    console::Write(state.text[l].view());
    console::WriteLn();
}

}  // namespace

void Zacatek(String255 nadpis)
{
    state.pocet = 0;
    state.text[0] = Stored(nadpis);
    for (std::size_t k = 1; k < state.text.size(); ++k) state.text[k].clear();
}

void Radek(String255 pom)
{
    if (state.pocet >= Plinto::max0) return;
    ++state.pocet;
    state.text[state.pocet] = Stored(pom);
}

void Kurzor2(std::uint8_t x, std::uint8_t y, std::uint8_t delka)
{
    HideMousePointer();
    const int first = (y - 1) * state.MaxX + (x - 1);
    for (int k = 0; k < delka; ++k) {
        const int cell = first + k;
        if (cell < 0 || cell >= console::kScreenColumns * console::kScreenRows) continue;
        console::crt.obraz[static_cast<std::size_t>(cell)].Barva ^= 0x10;
    }
    ShowMousePointer();
}

std::uint8_t Menu3(std::uint8_t x, std::uint8_t y, std::uint8_t ram, bool kur)
{
    // With no item there is nothing to choose: 0, and nothing is drawn.
    if (state.pocet == 0) return 0;

    if (console::WindMin() != kDialogWindMin || console::WindMax() != kDialogWindMax) Dialogove_Okno();
    const std::uint16_t wmin = console::WindMin();
    const std::uint16_t wmax = console::WindMax();
    const std::uint8_t pa = console::crt.TextAttr;
    console::ClrScr();
    console::TextColor(15);
    console::TextBackground(6);

    std::uint8_t l = 1;
    const bool titled = !state.text[0].empty();
    int max = 1;
    for (int k = 0; k <= state.pocet; ++k) max = std::max(max, static_cast<int>(state.text[k].length()));
    const int rows = state.pocet + (titled ? 2 : 0);

    int bx = x;
    int by = y;
    if (x == 0 || y == 0) {
        // A box taller than the screen would start above it; it starts on row 1 instead.
        bx = std::max(1, HalfRoundedToEven(78 - max));
        by = std::max(1, HalfRoundedToEven(23 - rows));
    }
    const auto width = static_cast<std::uint8_t>(max);
    const int y0 = titled ? 3 : 1;
    Obdelnik2(static_cast<std::uint8_t>(bx), static_cast<std::uint8_t>(by), width, state.pocet, ram, ' ', titled);
    if (titled) {
        console::GotoXY(2, 2);
        console::Write(state.text[0].view());
        by += 2;
    }
    // From here item k stands on screen row by + k, inside columns bx + 1 to bx + max.
    for (int k = 1; k <= state.pocet; ++k) {
        console::TextColor(15);
        console::GotoXY(2, k + y0);
        console::Write(DoplnNa(state.text[k], width).view());
    }

    console::TextBackground(pa >> 4);
    console::TextColor(pa & 0x0F);
    console::Window((wmin & 0xFF) + 1, (wmin >> 8) + 1, (wmax & 0xFF) + 1, (wmax >> 8) + 1);
    console::GotoXY(1, 1);
    if (titled) {
        console::Write(state.text[0].view());
        console::Write(' ');
    }
    console::WriteLn(cs("Klávesami se šipkami vyberte činnost, pak stiskněte ENTER."_kam).view());
    ShowMousePointer();

    auto highlightWidth = [&] { return static_cast<std::uint8_t>(kur ? max : static_cast<int>(state.text[l].length())); };
    auto toggleHighlight = [&](std::uint8_t del) {
        Kurzor2(static_cast<std::uint8_t>(bx + 1), static_cast<std::uint8_t>(by + l), del);
    };

    for (;;) {
        // Show the current item.
        ShowCurrentItem(l);
        std::uint8_t del = highlightWidth();
        toggleHighlight(del);
        ShowMousePointer();
        bool pressed = false;

        // Wait for a choice or a move.
        bool moved = false;
        while (!moved) {
            const MouseStatus mouse = ReadMouse();
            if (mouse.buttons == 0 && pressed) {
                HideMousePointer();
                return l;
            }
            const bool overItem =
                mouse.column >= bx && mouse.column <= bx + max - 1 && mouse.row >= by && mouse.row <= by + state.pocet - 1;
            if (mouse.buttons != 0 && overItem) {
                pressed = true;
                const auto m = static_cast<std::uint8_t>(mouse.row - by + 1);
                if (m != l) {
                    toggleHighlight(del);
                    l = m;
                    HideMousePointer();
                    ShowCurrentItem(l);
                    ShowMousePointer();
                    del = highlightWidth();
                    toggleHighlight(del);
                }
            } else {
                pressed = false;
            }
            if (!console::KeyPressed()) continue;
            const std::uint8_t key = console::ReadKey();
            if (key == Up) {
                toggleHighlight(del);
                l = l == 1 ? state.pocet : static_cast<std::uint8_t>(l - 1);
                moved = true;
            } else if (key == Down) {
                toggleHighlight(del);
                l = l >= state.pocet ? 1 : static_cast<std::uint8_t>(l + 1);
                moved = true;
            } else if (key == kEnter) {
                HideMousePointer();
                return l;
            }
        }
    }
}

}  // namespace plinto
