// The program's main body: one conversion per start, from the start-up question to the closing
// screen.
#pragma once

#include <string_view>

#include "citation/core/book_lookup.hpp"
#include "citation/core/link_writer.hpp"

namespace citation {

// Runs the whole program; ends through the closing screen (console::ProgramEnd), never returns.
// host: the host of absolute addresses.
// forms: the book forms beyond the table (ODKAZ_BOOKS), nullptr for the table alone.
[[noreturn]] void RunOdkaz(std::string_view host = BuiltInHost(), const BookForms* forms = nullptr);

}  // namespace citation
