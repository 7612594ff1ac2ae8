// The terminal backend: set-up, the model's cells drawn where they changed, the wait for input,
// and the terminal given back at the end.
#include "console/terminal/terminal_port.hpp"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/exit_status.hpp"
#include "console/glyphs.hpp"
#include "console/interruption.hpp"
#include "console/screen_text.hpp"
#include "console/signals.hpp"
#include "console/terminal/curses.hpp"
#include "console/terminal/narrow_glyphs.hpp"
#include "console/terminal/terminfo_keys.hpp"

namespace console {

namespace {

void WriteOut(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";

// The terminal's description has a cursor-addressing sequence; a description is set up and
// dropped again for the question.
bool CanAddressCursor(int output)
{
    int error = 0;
    if (setupterm(nullptr, output, &error) != OK) return false;
    TERMINAL* description = cur_term;
    const bool can = !Capability("cup").empty();
    del_curterm(description);
    return can;
}

}  // namespace

TerminalPort::TerminalPort(int output) : input_(STDIN_FILENO, true), output_(output) {}

std::unique_ptr<TerminalPort> TerminalPort::Open(int output)
{
    std::unique_ptr<TerminalPort> port(new TerminalPort(output));
    if (!port->start()) return nullptr;
    return port;
}

TerminalPort::~TerminalPort()
{
    shutdown();
    if (output_ == STDOUT_FILENO) return;
    if (outputStream_ != nullptr) {
        std::fclose(outputStream_);
    } else {
        close(output_);
    }
}

bool TerminalPort::start()
{
    std::setlocale(LC_ALL, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    input_.setSingleByteLocale(!utf8_);
    // A terminal that cannot place the cursor shows the screens as text, as scripted mode does.
    if (!CanAddressCursor(output_)) return false;
    termiosSaved_ = tcgetattr(STDIN_FILENO, &savedTermios_) == 0;
    // Our handlers go in first, so the curses library leaves them alone.
    CatchSignals(true);
    set_escdelay(25);
    outputStream_ = output_ == STDOUT_FILENO ? stdout : fdopen(output_, "w");
    if (outputStream_ == nullptr || newterm(nullptr, outputStream_, stdin) == nullptr) {
        ReleaseSignals();
        return false;
    }
    active_ = true;
    raw();
    noecho();
    nonl();
    typeahead(-1);  // input is read by the decoder; never let it interrupt drawing
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    colours_.start();

    // The terminal's own key sequences come first.
    AddTerminfoKeys(input_.decoder());

    // The cursor's shape through the terminal's cursor-style sequence (DECSCUSR).
    cursorStyle_ = Capability("Ss");
    const char* term = std::getenv("TERM");
    const std::string name = term ? term : "";
    if (cursorStyle_.empty()) {
        for (const char* family :
             {"xterm", "tmux", "screen", "rxvt", "vte", "gnome", "konsole", "alacritty", "foot", "kitty", "st-", "wezterm"})
            if (name.rfind(family, 0) == 0) cursorStyle_ = "\x1b[%p1%d q";
    }
    if (!cursorStyle_.empty()) cursorReset_ = cursorStyle_.find(" q") != std::string::npos ? "\x1b[0 q" : Capability("Se");

    mouse_ = !Capability("kmous").empty();
    if (mouse_) WriteOut(output_, kMouseOn);

    erase();
    refresh();

    // What the signal handlers need to give the terminal back and to take it again.
    std::string leave;
    if (mouse_) leave += kMouseOff;
    leave += cursorReset_;
    for (const char* cap : {"rmkx", "sgr0", "cnorm", "rmcup"}) leave += Capability(cap);
    std::string enter = Capability("smcup") + Capability("smkx");
    if (mouse_) enter += kMouseOn;
    workingValid_ = tcgetattr(STDIN_FILENO, &workingTermios_) == 0;
    GuardTerminal({leave, enter, termiosSaved_ ? &savedTermios_ : nullptr, workingValid_ ? &workingTermios_ : nullptr, output_});
    // Ctrl+C stops work that waits for no key, too.
    WatchTerminal(STDIN_FILENO);
    return true;
}

void TerminalPort::putCell(int x, int y, TZnak cell)
{
    const CellLook look = colours_.lookOf(cell.Barva);
    if (utf8_) {
        wchar_t text[2] = {static_cast<wchar_t>(kKamenickyGlyphs[cell.Ascii]), 0};
        if (cell.Ascii == 0) text[0] = L' ';
        cchar_t wide;
        setcchar(&wide, text, static_cast<attr_t>(look.attributes), look.pair, nullptr);
        mvadd_wch(y, x, &wide);
    } else {
        mvaddch(y, x,
                NarrowGlyph(cell.Ascii) | static_cast<attr_t>(look.attributes) | static_cast<chtype>(COLOR_PAIR(look.pair)));
    }
}

// The terminal shows its own mouse pointer, so the PC's (an inverted cell) is not drawn: it would
// stand still between clicks, as the terminal reports no moves without a button held.
TerminalPort::Frame TerminalPort::FrameOf(const Crt& screen)
{
    Frame frame;
    frame.cells = screen.obraz;
    if (!CursorHidden(screen)) {
        frame.cursorX = screen.cursorX;
        frame.cursorY = screen.cursorY;
    }
    // A cursor that covers the lower half of the cell or more is a block, a lower one a line.
    const int start = screen.cursorStartLine & 0x1F, end = screen.cursorEndLine & 0x1F;
    frame.cursorShape = start > end || start <= end / 2 ? 1 : 0;
    return frame;
}

void TerminalPort::draw(bool everything)
{
    const int height = std::min(LINES, kScreenRows), width = std::min(COLS, kScreenColumns);
    const bool all = everything || !shownValid_;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kScreenColumns + x);
            const TZnak cell = wanted_.cells[i];
            if (!all && cell.Ascii == shown_.cells[i].Ascii && cell.Barva == shown_.cells[i].Barva) continue;
            putCell(x, y, cell);
        }
    }
    showCursor();
    refresh();
    if (!cursorStyle_.empty() && shownStyle_ != wanted_.cursorShape) {
        // Blinking block or blinking underline, as the PC's cursor blinks.
        const char* sequence = tiparm(cursorStyle_.c_str(), wanted_.cursorShape == 1 ? 1 : 3);
        if (sequence) WriteOut(output_, sequence);
        shownStyle_ = wanted_.cursorShape;
    }
    shown_ = wanted_;
    shownValid_ = true;
}

void TerminalPort::showCursor()
{
    const bool visible = wanted_.cursorX >= 0 && wanted_.cursorX < std::min(COLS, kScreenColumns) && wanted_.cursorY >= 0 &&
        wanted_.cursorY < std::min(LINES, kScreenRows);
    // Without a cursor-style sequence, the "very visible" cursor stands for the block.
    const int visibility = !visible ? 0 : (cursorStyle_.empty() && wanted_.cursorShape == 1 ? 2 : 1);
    if (visibility != shownVisibility_) {
        curs_set(visibility);
        shownVisibility_ = visibility;
    }
    if (visible) move(wanted_.cursorY, wanted_.cursorX);
}

void TerminalPort::present(const Crt& screen)
{
    if (!active_) return;
    wanted_ = FrameOf(screen);
    // Resized, or continued after a stop: everything anew.
    if (TakeResize()) {
        resize();
        return;
    }
    if (shownValid_ && wanted_.cursorX == shown_.cursorX && wanted_.cursorY == shown_.cursorY &&
        wanted_.cursorShape == shown_.cursorShape &&
        std::equal(wanted_.cells.begin(), wanted_.cells.end(), shown_.cells.begin(),
                   [](const TZnak& a, const TZnak& b) { return a.Ascii == b.Ascii && a.Barva == b.Barva; }))
        return;
    draw(false);
}

void TerminalPort::resize()
{
    winsize size{};
    if (ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
    erase();
    clearok(curscr, TRUE);
    shownValid_ = false;
    // The terminal may have forgotten the cursor's look (after a stop): it is sent again, and
    // curses, which sends nothing it believes is there, is made to send it.
    if (shownVisibility_ >= 0) curs_set(shownVisibility_ == 0 ? 1 : 0);
    shownVisibility_ = -1;
    shownStyle_ = -1;
    draw(true);
}

bool TerminalPort::discardTypeahead()
{
    if (!active_) return false;
    tcflush(STDIN_FILENO, TCIFLUSH);
    input_.discardTypedAhead();
    return true;
}

std::optional<InputEvent> TerminalPort::waitForInput(int timeoutMs, bool inputAwaited)
{
    const std::uint64_t deadline = milliseconds() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        int left = timeoutMs;
        if (timeoutMs >= 0) {
            const std::uint64_t now = milliseconds();
            left = now >= deadline ? 0 : static_cast<int>(deadline - now);
        }
        bool resized = false;
        auto event = input_.wait(left, inputAwaited, resized);
        if (resized) {
            if (active_) resize();
            if (timeoutMs < 0 || milliseconds() < deadline) continue;
            return std::nullopt;
        }
        if (event && event->kind == InputEvent::Kind::EndOfInput) {
            // The terminal has gone away: as after a hangup.
            event->kind = InputEvent::Kind::Interrupt;
            event->exitStatus = kExitHangUp;
        }
        return event;
    }
}

void TerminalPort::ring()
{
    if (active_) beep();
}

void TerminalPort::shutdown()
{
    if (!active_) return;
    active_ = false;
    if (mouse_) WriteOut(output_, kMouseOff);
    if (shownStyle_ >= 0) WriteOut(output_, cursorReset_);
    // Mouse reports already on their way must not reach the shell.
    input_.discard(30, 300);
    WatchTerminal(-1);
    endwin();
    if (termiosSaved_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios_);
    ReleaseTerminalGuard();
    ReleaseSignals();
    // The last screen stays readable on the normal screen, as it stayed on the PC's.
    if (shownValid_) {
        Crt last;
        last.obraz = shown_.cells;
        int used = kScreenRows;
        while (used > 0 && ScreenRowText(last, used - 1).empty()) --used;
        std::string text;
        for (int y = 0; y < used; ++y) {
            if (utf8_) {
                text += ScreenRowText(last, y);
            } else {
                text += NarrowRowText(last, y);
            }
            text += '\n';
        }
        WriteOut(output_, text);
    }
}

}  // namespace console
