// A fresh console model with the test backend and a freshly initialised toolkit, for tests of
// anything built on the toolkit. Every test starts from the state of program start: console
// services first, then the toolkit's initialisation.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/screen_text.hpp"
#include "console/test_port.hpp"
#include "plinto/init.hpp"
#include "plinto/state.hpp"
#include "testing/test_console.hpp"

namespace plinto::testing {

// The text s, n times over.
inline std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest() { Restart(console::crt.TextAttr); }

    // Starts the toolkit again as if the screen had shown startAttribute at program start.
    void Restart(std::uint8_t startAttribute)
    {
        console::crt.TextAttr = startAttribute;
        state = Plinto{};
        InitPlinto();
    }

    // The glyphs of the cells x1 to x2 of row y (1-based, inclusive) as UTF-8, spaces kept.
    static std::string Cells(int x1, int x2, int y)
    {
        std::string out;
        for (int x = x1; x <= x2; ++x) console::AppendGlyph(out, console::CellChar(x, y));
        return out;
    }

    // True when every cell x1 to x2 of row y has the attribute.
    static bool AllAttr(int x1, int x2, int y, std::uint8_t attr)
    {
        for (int x = x1; x <= x2; ++x)
            if (console::CellAttr(x, y) != attr) return false;
        return true;
    }

    console::TestConsole console_;
    console::TestPort& port = console_.port;
};

}  // namespace plinto::testing
