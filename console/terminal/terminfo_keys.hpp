// What the terminal's description (terminfo) says: its string capabilities, and the sequences
// its keys send, taught to the key decoder as PC key codes.
#pragma once

#include <string>

#include "console/key_decoder.hpp"

namespace console {

// A string capability of the terminal, "" when it has none. Needs the terminal set up.
std::string Capability(const char* name);
// The cursor, editing and function keys (F1 to F10, with Shift, Ctrl and Alt where the terminal
// numbers them in groups of twelve) as the terminal describes them.
void AddTerminfoKeys(KeyDecoder& decoder);

}  // namespace console
