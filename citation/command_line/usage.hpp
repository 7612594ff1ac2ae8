// The text of --help, in Czech and in English.
#pragma once

#include <string>
#include <string_view>

namespace citation::command_line {

std::string Usage(std::string_view builtInHost);

}  // namespace citation::command_line
