/*
 * Resets the global crt and installs the object's own port for one test, and reads rows and cells
 * of that crt by 1-based coordinates.
 */
#include "testing/test_console.hpp"

#include "console/crt.hpp"
#include "console/screen_text.hpp"

namespace console {

TestConsole::TestConsole()
{
    crt = Crt{};
    InstallPort(&port);
}

TestConsole::~TestConsole()
{
    // A port installed later by other code stays in place.
    if (InstalledPort() == &port) InstallPort(nullptr);
}

std::string RowText(int y) { return ScreenRowText(crt, y - 1); }

std::uint8_t CellChar(int x, int y) { return crt.obraz[static_cast<std::size_t>((y - 1) * kScreenColumns + (x - 1))].Ascii; }

std::uint8_t CellAttr(int x, int y) { return crt.obraz[static_cast<std::size_t>((y - 1) * kScreenColumns + (x - 1))].Barva; }

}  // namespace console
