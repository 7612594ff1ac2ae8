// A fresh console for a test, and assertion helpers on the screen model.
#pragma once

#include <cstdint>
#include <string>

#include "console/test_port.hpp"

namespace console {

// A fresh console model with a TestPort installed, for as long as the object lives.
class TestConsole {
public:
    TestConsole();
    ~TestConsole();
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;
    TestPort port;
};

// Assertion helpers on the model (crt), in 1-based screen coordinates.
std::string RowText(int y);  // trailing spaces left off, glyphs as UTF-8
std::uint8_t CellChar(int x, int y);
std::uint8_t CellAttr(int x, int y);

}  // namespace console
