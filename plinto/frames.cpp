// Screen set-up, the cell writer, the frame drawers, the dialog window and the closing screen.
#include "plinto/frames.hpp"
#include "plinto/display_text.hpp"

#include <string>

#include "console/crt.hpp"
#include "plinto/state.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

// The eight frame characters of a style: corners, lines and the separator's ends.
void SetFrameStyle(std::uint8_t ram)
{
    struct Style {
        std::uint8_t a1, a2, a3, a4, a5, a6, a7, a8;
    };
    static constexpr Style kStyles[] = {
        {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},  // solid blocks
        {0xDA, 0xC4, 0xBF, 0xB3, 0xC3, 0xB4, 0xC0, 0xD9},  // single
        {0xC9, 0xCD, 0xBB, 0xBA, 0xCC, 0xB9, 0xC8, 0xBC},  // double
        {0xD6, 0xC4, 0xB7, 0xBA, 0xC7, 0xB6, 0xD3, 0xBD},  // double vertical, single horizontal
        {0xD5, 0xCD, 0xB8, 0xB3, 0xC6, 0xB5, 0xD4, 0xBE},  // single vertical, double horizontal
    };
    const Style& s = kStyles[ram <= 4 ? ram : 0];
    state.a1 = s.a1;
    state.a2 = s.a2;
    state.a3 = s.a3;
    state.a4 = s.a4;
    state.a5 = s.a5;
    state.a6 = s.a6;
    state.a7 = s.a7;
    state.a8 = s.a8;
}

// One frame row as text: the left end, width times the middle, the right end.
std::string FrameRow(std::uint8_t left, std::uint8_t middle, std::uint8_t right, int width)
{
    std::string row(static_cast<std::size_t>(width) + 2, static_cast<char>(middle));
    row.front() = static_cast<char>(left);
    row.back() = static_cast<char>(right);
    return row;
}

// The same row put into the screen cells from the absolute cell (x, y).
void FrameRowInCells(int x, int y, std::uint8_t left, std::uint8_t middle, std::uint8_t right, int width)
{
    auto put = [](int cx, int cy, std::uint8_t c) { Znak(static_cast<std::uint8_t>(cx), static_cast<std::uint8_t>(cy), c); };
    put(x, y, left);
    for (int i = 1; i <= width; ++i) put(x + i, y, middle);
    put(x + width + 1, y, right);
}

}  // namespace

void Nastav()
{
    switch (console::crt.LastMode) {
    case 0:
    case 1:
        state.MaxX = 40;
        state.MaxY = 25;
        break;
    case 2:
    case 3:
        state.MaxX = 80;
        state.MaxY = 25;
        break;
    case 256:
        state.MaxX = 40;
        state.MaxY = 50;
        break;
    default: console::WriteLn(cs("Obrazovka přepnuta do neznámého módu."_kam).view()); break;
    }
    console::Window(1, 1, 80, 25);
    console::TextBackground(2);
    console::TextColor(14);
    console::ClrScr();
    console::GotoXY(1, 1);
}

void Znak(std::uint8_t x, std::uint8_t y, std::uint8_t ascii)
{
    // A zero coordinate or a cell past the screen array changes nothing.
    if (x == 0 || y == 0) return;
    const int cell = (y - 1) * state.MaxX + (x - 1);
    if (cell >= console::kScreenColumns * console::kScreenRows) return;
    console::crt.obraz[static_cast<std::size_t>(cell)].Ascii = ascii;
}

void Obdelnik(std::uint8_t x, std::uint8_t y, std::uint8_t sirka, std::uint8_t vyska, std::uint8_t ram, std::uint8_t pozadi,
              bool typ)
{
    SetFrameStyle(ram);
    const int rows = vyska + (typ ? 2 : 0);
    console::GotoXY(x, y);
    console::Write(FrameRow(state.a1, state.a2, state.a3, sirka));
    for (int w = 1; w <= rows; ++w) {
        console::GotoXY(x, y + w);
        console::Write(FrameRow(state.a4, pozadi, state.a4, sirka));
    }
    if (typ) {
        console::GotoXY(x, y + 2);
        console::Write(FrameRow(state.a5, state.a2, state.a6, sirka));
    }
    console::GotoXY(x, y + rows + 1);
    console::Write(FrameRow(state.a7, state.a2, state.a8, sirka));
}

void Obdelnik2(std::uint8_t x, std::uint8_t y, std::uint8_t sirka, std::uint8_t vyska, std::uint8_t ram, std::uint8_t pozadi,
               bool typ)
{
    const int rows = vyska + (typ ? 2 : 0);
    console::Window(x, y, x + sirka + 1, y + rows + 1);
    console::ClrScr();
    SetFrameStyle(ram);
    FrameRowInCells(x, y, state.a1, state.a2, state.a3, sirka);
    for (int w = 1; w <= rows; ++w) FrameRowInCells(x, y + w, state.a4, pozadi, state.a4, sirka);
    FrameRowInCells(x, y + rows + 1, state.a7, state.a2, state.a8, sirka);
    if (typ) FrameRowInCells(x, y + 2, state.a5, state.a2, state.a6, sirka);
}

void Dialogove_Okno()
{
    Obdelnik2(1, 21, 78, 3, 1, ' ', false);
    console::TextBackground(4);
    console::Window(2, 22, 79, 24);
    console::ClrScr();
    console::GotoXY(1, 1);
}

void Konec(int exitStatus)
{
    console::TextColor(state.stand & 0x0F);
    console::TextBackground(state.stand >> 4);
    console::Window(1, 1, 80, 25);
    console::ClrScr();
    console::WriteLn();
    console::WriteLn("Konec programu:");
    console::Present();
    console::Halt(exitStatus);
}

}  // namespace plinto
