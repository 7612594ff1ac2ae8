/*
 * Paints a bar straight into one row of the screen model's cells, without cursor or window calls.
 * The first draw saves the row, later draws reuse that copy, and clearing restores it.
 */
#include "plinto/progress.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "console/crt.hpp"

namespace plinto {

namespace {

// The dialog window's third line (Dialogove_Okno), 0-based: row 23, columns 1 to 78.
constexpr int kRow = 23;
constexpr int kFirstColumn = 1;
constexpr int kWidth = 78;
constexpr int kBarWidth = kWidth - 6;  // then " 100 %"
constexpr std::uint8_t kFull = 0xDB, kEmpty = 0xB0;  // the code page's full block and light shade

std::array<console::TZnak, kWidth> saved;
bool shown = false;

console::TZnak& Cell(int x)
{
    return console::crt.obraz[static_cast<std::size_t>(kRow * console::kScreenColumns + kFirstColumn + x)];
}

}  // namespace

void ShowProgress(std::size_t done, std::size_t total)
{
    // Saving again on a later draw would capture the bar itself as the old content.
    if (!shown) {
        for (int x = 0; x < kWidth; ++x) saved[static_cast<std::size_t>(x)] = Cell(x);
        shown = true;
    }
    // An empty total counts as complete. The cap at 1.0 keeps the percentage within five
    // characters, so the unsigned padding length below cannot wrap.
    const double part = total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    // For 1 of 4, 18 of 72 cells are full and "25 %" gets two leading spaces.
    const int filled = static_cast<int>(part * kBarWidth);
    const std::uint8_t attribute = saved[0].Barva;
    for (int x = 0; x < kBarWidth; ++x) Cell(x) = {x < filled ? kFull : kEmpty, attribute};
    std::string percent = std::to_string(static_cast<int>(part * 100)) + " %";
    percent.insert(0, static_cast<std::size_t>(kWidth - kBarWidth) - percent.size(), ' ');
    for (int x = 0; x < kWidth - kBarWidth; ++x)
        Cell(kBarWidth + x) = {static_cast<std::uint8_t>(percent[static_cast<std::size_t>(x)]), attribute};
}

void ClearProgress()
{
    if (!shown) return;
    for (int x = 0; x < kWidth; ++x) Cell(x) = saved[static_cast<std::size_t>(x)];
    // The next draw saves the row afresh.
    shown = false;
}

}  // namespace plinto
