// Every signal handler of the program, and what each gives back. Signals that end the run
// (SIGINT, SIGTERM, SIGHUP) and the terminal's resize (SIGWINCH) are only noted by their
// handlers; a backend's wait for input sees them through a descriptor that becomes readable, and
// turns them into events, so the run ends through its normal path. Crashes (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL) cannot take that path: their handler gives the terminal back at once
// and lets the signal end the program.
#pragma once

#include <termios.h>

#include <string_view>

namespace console {

// Installs the handlers (once; later calls do nothing). With watchResize SIGWINCH is noted too.
void CatchSignals(bool watchResize);
// Puts the handlers that were there before back.
void ReleaseSignals();
// Readable while a noted signal waits to be taken; -1 before CatchSignals.
int SignalDescriptor();
// The exit status for a terminating signal that arrived (128 + its number), else 0. Stays set.
int TerminationStatus();
// True once after each resize.
bool TakeResize();
// Empties the descriptor after its signals were taken.
void DrainSignalDescriptor();

// Until ReleaseTerminalGuard, a crash first writes reset to output, the terminal's descriptor (the
// bytes that switch every mode off again), and puts saved back on stdin, when given.
void GuardTerminal(std::string_view reset, const termios* saved, int output);
void ReleaseTerminalGuard();

}  // namespace console
