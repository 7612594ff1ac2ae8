// The program's main body: one conversion per start, from the start-up question to the closing
// screen.
#pragma once

namespace citation {

// Runs the whole program; ends through the closing screen (console::ProgramEnd), never returns.
[[noreturn]] void RunOdkaz();

}  // namespace citation
