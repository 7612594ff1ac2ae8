// The console model: the 80x25 screen cells, the output window, the cursor and its shape, the
// text attribute, and the CRT-style services the toolkit and the linker stand on (text output,
// keyboard, mouse, speaker, delay, software interrupts). The model never talks to a terminal:
// everything outside goes through the installed Port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/exit_status.hpp"
#include "console/port.hpp"

namespace console {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct TZnak {
    std::uint8_t Ascii = ' ';
    std::uint8_t Barva = 0x07;
};

struct Registers {
    std::uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;
    std::uint8_t AL() const { return AX & 0xFF; }
    std::uint8_t AH() const { return AX >> 8; }
    std::uint8_t BL() const { return BX & 0xFF; }
    std::uint8_t BH() const { return BX >> 8; }
    std::uint8_t CL() const { return CX & 0xFF; }
    std::uint8_t CH() const { return CX >> 8; }
    std::uint8_t DL() const { return DX & 0xFF; }
    std::uint8_t DH() const { return DX >> 8; }
    void SetAH(std::uint8_t v) { AX = static_cast<std::uint16_t>((AX & 0x00FF) | (v << 8)); }
    void SetAL(std::uint8_t v) { AX = static_cast<std::uint16_t>((AX & 0xFF00) | v); }
    void SetCH(std::uint8_t v) { CX = static_cast<std::uint16_t>((CX & 0x00FF) | (v << 8)); }
    void SetCL(std::uint8_t v) { CX = static_cast<std::uint16_t>((CX & 0xFF00) | v); }
};

// The whole console state; one instance for the run (crt), which a test may replace by a fresh
// Crt{}.
struct Crt {
    std::array<TZnak, kScreenColumns * kScreenRows> obraz{};
    // Output window, 0-based absolute and inclusive.
    std::uint8_t windowLeft = 0, windowTop = 0, windowRight = kScreenColumns - 1, windowBottom = kScreenRows - 1;
    // Cursor, 0-based absolute.
    std::uint8_t cursorX = 0, cursorY = 0;
    std::uint8_t TextAttr = 0x07;
    std::uint16_t LastMode = 3;
    // Cursor shape as the video service's scan lines.
    std::uint8_t cursorStartLine = 6, cursorEndLine = 7;
    bool pointerVisible = false;

    // Input that has arrived and not yet been read.
    std::deque<std::uint8_t> keys;
    std::deque<InputEvent> mouseEvents;
    std::uint8_t mouseButtons = 0;
    std::uint16_t mouseColumn = 0, mouseRow = 0;
    bool toneOn = false;
    // Input polls since the program last paused (Delay) or received input: the first ones only
    // look, later ones wait briefly, so a loop that keeps polling costs almost no processor time.
    std::uint8_t pollsSincePause = 0;

    std::vector<std::string> arguments;  // argument 1 onwards
    // The exit status when the keys run out while one is awaited.
    int keysRanOutStatus = kExitKeysRanOut;
};

extern Crt crt;

// Polls that only look before polling starts to wait, and how long a waiting poll waits: briefly
// at first, longer once the loop has been idle for about a second.
inline constexpr int kLookingPolls = 2;
inline constexpr int kPollWaitMs = 10;
inline constexpr int kIdlePolls = 100;
inline constexpr int kIdlePollWaitMs = 30;
// Queued mouse changes kept at most; older ones are applied to the state at once.
inline constexpr std::size_t kMouseQueueLimit = 64;
// The video service hides the cursor when bit 5 of its first scan line is set.
inline bool CursorHidden(const Crt& c) { return (c.cursorStartLine & 0x20) != 0; }

// Installs the backend every service talks through. The console starts with none: nothing is
// shown, keys never arrive and the clock stands still.
void InstallPort(Port* port);
Port* InstalledPort();

// Output window and cursor. Coordinates are 1-based; cursor positions relative to the window.
void Window(int x1, int y1, int x2, int y2);
std::uint16_t WindMin();  // 0-based top-left: column low byte, row high byte
std::uint16_t WindMax();
void GotoXY(int x, int y);  // a position outside the window is ignored
int WhereX();
int WhereY();
void ClrScr();
void ClrEol();
void InsLine();
void DelLine();
void TextColor(int color);
void TextBackground(int color);

// CRT text output at the cursor in TextAttr: wraps at the window's right edge, scrolls the window
// at its bottom; 13 carriage return, 10 line feed, 8 one step left, 7 the bell; every other byte
// shows its glyph.
void Write(std::string_view bytes);
void Write(char byte);
void WriteLn(std::string_view bytes = {});
// Right-aligned in a field of width characters (padded with spaces on the left).
void Write(std::string_view bytes, int width);
void Write(long number, int width = 0);

// Keyboard: a key without a character gives 0, then its extended code.
bool KeyPressed();
std::uint8_t ReadKey();

// Speaker and clock.
void Sound(unsigned hertz);
void NoSound();
void Delay(unsigned milliseconds);
std::uint64_t Milliseconds();

// Software interrupts: 0x10 function 1 sets the cursor shape (CH first, CL last scan line);
// 0x33 functions 0 to 3 are the mouse: reset, show pointer, hide pointer, status (BX buttons,
// CX and DX the position in pixels, 8 per cell).
void Intr(std::uint8_t number, Registers& registers);

// Command line: the number of arguments and argument n (1-based; "" beyond the last).
int ParamCount();
std::string ParamStr(int n);

// Shows the screen as it stands now (the end of a run does this before giving the terminal back).
void Present();
// Shows the screen while the program works without waiting for a key; scripted mode shows
// screens only where a key is awaited.
void PresentWorking();
// Throws away the keys and mouse events typed ahead at a terminal; a script's keys stay.
void DiscardTypeahead();
// The exit status when the keys run out while one is awaited: 3 (kExitKeysRanOut) unless the
// program says that its outcome is known already (its outcome box waits).
void SetKeysRanOutStatus(int exitStatus);

// Ends the run: unwinds to main, which gives the terminal back and exits with the status.
struct ProgramEnd {
    int exitStatus = 0;
};
[[noreturn]] void Halt(int exitStatus);

}  // namespace console
