// The book forms of a run: the families and the user's --books-file, read once before any page.
#pragma once

#include <stdexcept>

#include "citation/command_line/options.hpp"

namespace citation::command_line {

// A --books-file that cannot be read or holds a bad line; what() is "FILE: reason" or
// "FILE:LINE: reason".
class BookFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads --books-file and sets links.forms for the families and the template. Throws BookFileError.
void LoadBookForms(LinkSettings& links);

}  // namespace citation::command_line
