// The command-line mode, for scripts and whole sites: it never draws a screen, never waits for a
// key and reads stdin only where "-" says so.
#pragma once

#include <string>
#include <vector>

namespace citation::command_line {

// True when an argument begins with '-' ("-" alone too) or there are more than two: the
// interactive program takes no options and at most an input and an output.
bool CommandLineWanted(const std::vector<std::string>& arguments);

// The exit status: 0 when every file was done, 1 when one failed, 2 for a usage error. Ctrl+C,
// SIGTERM or SIGHUP end the process by that signal once the files under way are abandoned.
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace citation::command_line
