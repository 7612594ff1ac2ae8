// The console model and its CRT-style services: window, cursor, colours, text output, keyboard,
// mouse, speaker, delay and the software interrupts. Input from the installed port is queued in
// the model; every wait presents the screen first.
#include "console/crt.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "console/exit_status.hpp"

namespace console {

Crt crt;

namespace {

// Null until InstallPort is called, so each use tests it first. Only the pointer is kept: the port
// must live as long as it stays installed.
Port* installed = nullptr;

// Takes 0-based screen coordinates, row by row, and checks no range: column 79 of row 24 is 24 *
// 80 + 79 = 1999, the last cell.
TZnak& Cell(int column, int row) { return crt.obraz[static_cast<std::size_t>(row * kScreenColumns + column)]; }

void BlankRow(int row)
{
    // Only the window's columns are touched, and the blanks take the current attribute, so a
    // changed background shows in cleared and scrolled rows.
    for (int x = crt.windowLeft; x <= crt.windowRight; ++x) Cell(x, row) = TZnak{' ', crt.TextAttr};
}

void CopyRow(int from, int to)
{
    for (int x = crt.windowLeft; x <= crt.windowRight; ++x) Cell(x, to) = Cell(x, from);
}

// Rows first+1..last of the window move up one row; the last becomes blank.
void ScrollUp(int first, int last)
{
    // Goes from the top down so that each row is read before it is overwritten. With first equal
    // to last nothing is copied and the row is just blanked.
    for (int y = first; y < last; ++y) CopyRow(y + 1, y);
    BlankRow(last);
}

// Rows first..last-1 of the window move down one row; the first becomes blank.
void ScrollDown(int first, int last)
{
    // Goes from the bottom up, for the same reason as ScrollUp goes down: the other order would
    // copy the first row over all the others.
    for (int y = last; y > first; --y) CopyRow(y - 1, y);
    BlankRow(first);
}

// The model's fields are public; output keeps the cursor inside the window whatever they hold.
void KeepCursorInWindow()
{
    crt.cursorX = std::clamp(crt.cursorX, crt.windowLeft, crt.windowRight);
    crt.cursorY = std::clamp(crt.cursorY, crt.windowTop, crt.windowBottom);
}

void LineFeed()
{
    // The column stays as it is; WriteLn therefore sends 13 before 10.
    if (crt.cursorY < crt.windowBottom)
        ++crt.cursorY;
    else
        ScrollUp(crt.windowTop, crt.windowBottom);
}

void Output(std::uint8_t byte)
{
    KeepCursorInWindow();
    switch (byte) {
    case 13: crt.cursorX = crt.windowLeft; return;
    case 10: LineFeed(); return;
    case 8:
        if (crt.cursorX > crt.windowLeft) --crt.cursorX;
        return;
    case 7:
        if (installed) installed->ring();
        return;
    default:
        Cell(crt.cursorX, crt.cursorY) = TZnak{byte, crt.TextAttr};
        // The wrap comes right after the last column is filled, not before the next character. A
        // character put in the window's bottom right cell thus scrolls the window at once.
        if (crt.cursorX < crt.windowRight) {
            ++crt.cursorX;
        } else {
            crt.cursorX = crt.windowLeft;
            LineFeed();
        }
    }
}

void ApplyMouse(const InputEvent& event)
{
    crt.mouseButtons = event.buttons;
    crt.mouseColumn = event.column;
    crt.mouseRow = event.row;
}

// Keeps every change of the buttons; moves with the same buttons replace the queued move.
void QueueMouse(const InputEvent& event)
{
    if (!crt.mouseEvents.empty() && crt.mouseEvents.back().buttons == event.buttons) {
        crt.mouseEvents.back() = event;
        return;
    }
    // A full queue gives up its oldest change to the current state, so buttons and position stay
    // right although no reading reports that change by itself.
    if (crt.mouseEvents.size() >= kMouseQueueLimit) {
        ApplyMouse(crt.mouseEvents.front());
        crt.mouseEvents.pop_front();
    }
    crt.mouseEvents.push_back(event);
}

[[noreturn]] void InputEnded()
{
    // The message belongs to the default status only; a program that has set another one ends
    // silently with it.
    if (crt.keysRanOutStatus == kExitKeysRanOut) {
        std::fputs("The input ended while the program was waiting for a key.\n", stderr);
        std::fflush(stderr);
    }
    Halt(crt.keysRanOutStatus);
}

// Takes one event from the port into the model; an interrupt ends the run.
void Take(const InputEvent& event, bool inputAwaited)
{
    switch (event.kind) {
    case InputEvent::Kind::Key:
        for (int i = 0; i < event.codeCount && i < 2; ++i) crt.keys.push_back(event.codes[i]);
        break;
    case InputEvent::Kind::Mouse: QueueMouse(event); break;
    // Halt throws, so control cannot run on into the next case.
    case InputEvent::Kind::Interrupt: Halt(event.exitStatus);
    case InputEvent::Kind::EndOfInput:
        // During a Delay or the first looking polls no input is required yet, so its end is passed
        // over.
        if (inputAwaited) InputEnded();
        break;
    }
}

// One poll for KeyPressed and the mouse status. The first polls after a pause only look; a loop
// that goes on polling waits a little at each poll, and learns that no input will come.
void Poll()
{
    // Counts 0 and 1 only look, 2 to 99 wait up to 10 ms each (about a second in all), and from
    // 100 on each poll waits up to 30 ms.
    const bool looking = crt.pollsSincePause < kLookingPolls;
    const int wait = looking ? 0 : crt.pollsSincePause < kIdlePolls ? kPollWaitMs : kIdlePollWaitMs;
    // Stops at 255; wrapping to 0 would make an idle loop count as freshly started.
    if (crt.pollsSincePause < UINT8_MAX) ++crt.pollsSincePause;
    if (!installed) {
        if (!looking) InputEnded();
        return;
    }
    installed->present(crt);
    if (auto event = installed->waitForInput(wait, !looking)) {
        // The end of input must not reset the count, or a polling loop would stay among the
        // looking polls and never reach the one that ends the run.
        if (event->kind != InputEvent::Kind::EndOfInput) crt.pollsSincePause = 0;
        Take(*event, !looking);
    }
}

}  // namespace

void InstallPort(Port* port) { installed = port; }
Port* InstalledPort() { return installed; }

void Window(int x1, int y1, int x2, int y2)
{
    // A bad rectangle is ignored as a whole: the old window and cursor stay.
    if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > kScreenColumns || y2 > kScreenRows) return;
    crt.windowLeft = static_cast<std::uint8_t>(x1 - 1);
    crt.windowTop = static_cast<std::uint8_t>(y1 - 1);
    crt.windowRight = static_cast<std::uint8_t>(x2 - 1);
    crt.windowBottom = static_cast<std::uint8_t>(y2 - 1);
    crt.cursorX = crt.windowLeft;
    crt.cursorY = crt.windowTop;
}

// For the full screen WindMin gives 0 and WindMax 0x184F: row 24 in the high byte, column 79 in
// the low one.
std::uint16_t WindMin() { return static_cast<std::uint16_t>(crt.windowLeft | (crt.windowTop << 8)); }
std::uint16_t WindMax() { return static_cast<std::uint16_t>(crt.windowRight | (crt.windowBottom << 8)); }

void GotoXY(int x, int y)
{
    const int width = crt.windowRight - crt.windowLeft + 1;
    const int height = crt.windowBottom - crt.windowTop + 1;
    if (x < 1 || y < 1 || x > width || y > height) return;
    crt.cursorX = static_cast<std::uint8_t>(crt.windowLeft + x - 1);
    crt.cursorY = static_cast<std::uint8_t>(crt.windowTop + y - 1);
}

int WhereX() { return crt.cursorX - crt.windowLeft + 1; }
int WhereY() { return crt.cursorY - crt.windowTop + 1; }

void ClrScr()
{
    for (int y = crt.windowTop; y <= crt.windowBottom; ++y) BlankRow(y);
    crt.cursorX = crt.windowLeft;
    crt.cursorY = crt.windowTop;
}

void ClrEol()
{
    KeepCursorInWindow();
    // Clears from the cursor's own cell to the window's edge and leaves the cursor in place.
    for (int x = crt.cursorX; x <= crt.windowRight; ++x) Cell(x, crt.cursorY) = TZnak{' ', crt.TextAttr};
}

void InsLine()
{
    KeepCursorInWindow();
    // Rows from the cursor down move within the window, so its bottom row is lost.
    ScrollDown(crt.cursorY, crt.windowBottom);
}

void DelLine()
{
    KeepCursorInWindow();
    ScrollUp(crt.cursorY, crt.windowBottom);
}

void TextColor(int color)
{
    // Colours above 15 blink: 20 over attribute 0x07 gives 0x84, colour 4 with the blink bit. The
    // background bits are kept, while a colour up to 15 turns blinking off.
    const int blink = color > 15 ? 0x80 : 0;
    crt.TextAttr = static_cast<std::uint8_t>((crt.TextAttr & 0x70) | (color & 0x0F) | blink);
}

void TextBackground(int color) { crt.TextAttr = static_cast<std::uint8_t>((crt.TextAttr & 0x8F) | ((color & 0x07) << 4)); }

void Write(std::string_view bytes)
{
    for (char c : bytes) Output(static_cast<std::uint8_t>(c));
}

void Write(char byte) { Output(static_cast<std::uint8_t>(byte)); }

void WriteLn(std::string_view bytes)
{
    Write(bytes);
    Output(13);
    Output(10);
}

void Write(std::string_view bytes, int width)
{
    // Text longer than the field is written whole, never cut; "42" in width 5 gets three spaces.
    for (int pad = width - static_cast<int>(bytes.size()); pad > 0; --pad) Output(' ');
    Write(bytes);
}

void Write(long number, int width) { Write(std::to_string(number), width); }

bool KeyPressed()
{
    if (!crt.keys.empty()) return true;
    // One poll may bring a mouse event instead of a key; that is queued and the answer is still
    // false.
    Poll();
    return !crt.keys.empty();
}

std::uint8_t ReadKey()
{
    // Loops because an event need not be a key: mouse changes met here are queued for the mouse
    // service.
    while (crt.keys.empty()) {
        if (!installed) InputEnded();
        installed->present(crt);
        if (auto event = installed->waitForInput(-1, true)) Take(*event, true);
    }
    crt.pollsSincePause = 0;
    const std::uint8_t key = crt.keys.front();
    crt.keys.pop_front();
    return key;
}

void Sound(unsigned hertz)
{
    crt.toneOn = true;
    if (installed) installed->startTone(hertz);
}

void NoSound()
{
    crt.toneOn = false;
    if (installed) installed->stopTone();
}

void Delay(unsigned milliseconds)
{
    // Reset even without a port, so a loop that pauses between its polls is not taken for an idle
    // one.
    crt.pollsSincePause = 0;
    if (!installed) return;
    installed->present(crt);
    // The end is fixed beforehand, so events arriving meanwhile are queued without lengthening or
    // cutting short the pause.
    const std::uint64_t end = installed->milliseconds() + milliseconds;
    for (std::uint64_t now = installed->milliseconds(); now < end; now = installed->milliseconds()) {
        const int timeout = static_cast<int>(std::min<std::uint64_t>(end - now, INT_MAX));
        if (auto event = installed->waitForInput(timeout, false)) Take(*event, false);
    }
}

std::uint64_t Milliseconds() { return installed ? installed->milliseconds() : 0; }

namespace {

void MouseService(Registers& r)
{
    // AX selects the function, and answers go back in the same registers; an unknown function
    // leaves them unchanged.
    switch (r.AX) {
    case 0:
        crt.pointerVisible = false;
        if (installed && installed->hasMouse()) {
            r.AX = 0xFFFF;
            r.BX = 2;
        } else {
            r.AX = 0;
            r.BX = 0;
        }
        break;
    case 1: crt.pointerVisible = true; break;
    case 2: crt.pointerVisible = false; break;
    case 3:
        // One queued change per reading, so a press and its release are both seen.
        if (crt.mouseEvents.empty()) Poll();
        // With nothing queued even after the poll, the last known state is reported again.
        if (!crt.mouseEvents.empty()) {
            ApplyMouse(crt.mouseEvents.front());
            crt.mouseEvents.pop_front();
            crt.pollsSincePause = 0;
        }
        r.BX = crt.mouseButtons;
        // Cells become pixels: column 10 is reported as 80.
        r.CX = static_cast<std::uint16_t>(crt.mouseColumn * 8);
        r.DX = static_cast<std::uint16_t>(crt.mouseRow * 8);
        break;
    default: break;
    }
}

}  // namespace

void Intr(std::uint8_t number, Registers& registers)
{
    if (number == 0x10) {
        if (registers.AH() == 1) {
            crt.cursorStartLine = registers.CH();
            crt.cursorEndLine = registers.CL();
        }
    } else if (number == 0x33) {
        MouseService(registers);
    }
}

int ParamCount() { return static_cast<int>(crt.arguments.size()); }

std::string ParamStr(int n)
{
    if (n < 1 || n > ParamCount()) return {};
    return crt.arguments[static_cast<std::size_t>(n - 1)];
}

void Present()
{
    if (installed) installed->present(crt);
}

void PresentWorking()
{
    if (installed) installed->presentWorking(crt);
}

void DiscardTypeahead()
{
    // The port decides; when it refuses, the queued keys and mouse events both stay.
    if (!installed || !installed->discardTypeahead()) return;
    crt.keys.clear();
    crt.mouseEvents.clear();
}

void SetKeysRanOutStatus(int exitStatus) { crt.keysRanOutStatus = exitStatus; }

void Halt(int exitStatus) { throw ProgramEnd{exitStatus}; }

}  // namespace console
