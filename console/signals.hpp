// Every signal handler of the program, and what each gives back.
// - SIGINT, SIGTERM and SIGHUP end the run through its normal path: their handler notes the
//   signal and wakes every wait through a descriptor. They interrupt blocking calls (no
//   SA_RESTART), so reading, converting and writing see the note at once (interruption.hpp).
// - SIGWINCH (terminal mode) is noted for a redraw.
// - SIGPIPE and SIGXFSZ are ignored: the write that meets a closed pipe or the file-size limit
//   fails with its error, and the run reports it as any failed write.
// - Every other signal that would end the program (the crashes, SIGQUIT, SIGUSR1, SIGALRM, ...)
//   cannot take the normal path. Its handler gives the terminal back, removes the temporary file
//   of every output under way, and lets the signal end the program as it would have. One that
//   can wait (any but a fault of the program's own) first waits for the steps held on any thread
//   (SignalsHeld), so that no target is left half replaced.
// - SIGTSTP gives the terminal back while the program is stopped; SIGCONT takes it again.
// A signal that the program inherited as ignored (nohup, a background job) stays ignored.
// The command line installs fewer of them (CatchCommandLineSignals).
#pragma once

#include <termios.h>

#include <string_view>

namespace console {

// Installs the handlers (once; later calls do nothing). With terminal, SIGWINCH, SIGTSTP and
// SIGCONT are handled too.
void CatchSignals(bool terminal);
// The command line's handlers: SIGINT, SIGTERM and SIGHUP noted, SIGXFSZ ignored (a file-size
// limit fails that file's write), and the signals that end the program as above, SIGPIPE among
// them, so that `odkaz -l ... | head` ends quietly and leaves no temporary. Its file waits run on
// several threads, so they get no wake descriptor and look at the note every 50 ms.
void CatchCommandLineSignals();
// Ends the process by the noted signal, as a shell expects of a program it stopped (a loop around
// it stops too); by the noted status where no signal can end it.
[[noreturn]] void EndByTermination();
// Puts the handlers that were there before back.
void ReleaseSignals();
// Readable while a noted signal waits to be taken; -1 before CatchSignals. Never 0 to 2.
int SignalDescriptor();
// The exit status of the interruption that ended the run (128 + the signal's number, or what
// NoteTermination gave), else 0. Stays set.
int TerminationStatus();
// Notes an interruption that came as no signal (Ctrl+C typed in raw mode); the first one stays.
void NoteTermination(int exitStatus);
// True once after each resize, and after the program was continued from a stop.
bool TakeResize();
// Empties the descriptor after its signals were taken.
void DrainSignalDescriptor();

// The terminal as the handlers give it back: leave is written to output (the terminal's
// descriptor) and saved put on stdin when a signal ends or stops the program; enter is written and
// working put back when it continues (either termios may be missing).
struct TerminalModes {
    std::string_view leave;
    std::string_view enter;
    const termios* saved = nullptr;
    const termios* working = nullptr;
    int output = 1;
};
void GuardTerminal(const TerminalModes& modes);
void ReleaseTerminalGuard();

// The file (name in the folder dirFd) that a signal ending the program removes, until
// ReleaseTemporary of the slot returned (-1 when the name cannot be kept). Any thread may guard
// its own at once.
int GuardTemporary(int dirFd, std::string_view name);
void ReleaseTemporary(int slot);

// While one lives on any thread, a signal that would end the program and can wait waits for the
// last one's end: a step such as making and guarding a temporary, or copying into a target, is
// never left half done. Made once the program is ending, it waits to be ended.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace console
