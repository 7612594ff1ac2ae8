// A file name as every line the command line prints shows it: error lines, -n, the progress
// line, --list's tab-separated lines and --diff's headers.
#pragma once

#include <string>
#include <string_view>

namespace citation::command_line {

// The name as it is when it holds nothing that needs quoting; else in double quotes with C
// escapes, the way GNU diff quotes names in its headers and GNU patch reads them back:
// \a \b \t \n \v \f \r \" \\ for those bytes, every other control byte, DEL, a C1 control
// (U+0080 to U+009F) and every byte that is no part of well-formed UTF-8 as \ and three octal
// digits (ESC is \033, the byte 0xFF \377). A space, a double quote or a backslash makes the
// quotes too. Well-formed UTF-8 stays as it is, so "Žalmy 23.htm" keeps its letters. No byte of
// the result is a control byte, so a quoted name can act on no terminal and breaks no line.
std::string QuotedName(std::string_view name);

}  // namespace citation::command_line
