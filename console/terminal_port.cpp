// The terminal backend: ncursesw output of the model's cells, input read from stdin and decoded,
// and the guard that gives the terminal back (normal end, terminating signals, crashes).
#include "console/terminal_port.hpp"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/glyphs.hpp"
#include "console/screen_text.hpp"
#include "console/signals.hpp"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace console {

namespace {

// What a crash handler needs, prepared while it is still safe to compute: the bytes that switch
// every mode off again, and the terminal's settings from before the start.
char crashReset[1024];
std::size_t crashResetLength = 0;
termios savedTermios;
bool termiosSaved = false;
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousCrash[std::size(kCrashSignals)];
bool crashGuarded = false;

void OnCrash(int signal)
{
    if (crashResetLength > 0) [[maybe_unused]]
        ssize_t written = write(STDOUT_FILENO, crashReset, crashResetLength);
    if (termiosSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void GuardCrashes(const std::string& reset)
{
    crashResetLength = std::min(reset.size(), sizeof crashReset);
    std::memcpy(crashReset, reset.data(), crashResetLength);
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &previousCrash[i]);
    crashGuarded = true;
}

void ReleaseCrashes()
{
    if (!crashGuarded) return;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &previousCrash[i], nullptr);
    crashGuarded = false;
    crashResetLength = 0;
}

// A string capability of the terminal, "" when it has none.
std::string Capability(const char* name)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

void WriteOut(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";

// The PC's colour bits are blue 1, green 2, red 4; the terminal's red 1, green 2, blue 4.
int AnsiColour(int pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

// The glyph as the terminal's line-drawing set and plain letters have it (not a UTF-8 locale).
chtype NarrowGlyph(std::uint8_t byte)
{
    // The code page's letters without their accents, 0x80 to 0xAF.
    static constexpr char letters[] = "CuedaDTceELIllAAEzZooOuUyOUSLYRtaiounNUOsrrR4S<>";
    if (byte >= 0x20 && byte < 0x7F) return byte;
    if (byte >= 0x80 && byte <= 0xAF) return static_cast<unsigned char>(letters[byte - 0x80]);
    switch (kKamenickyGlyphs[byte]) {
    case U'│':
    case U'║': return ACS_VLINE;
    case U'─':
    case U'═': return ACS_HLINE;
    case U'┌':
    case U'╔':
    case U'╓':
    case U'╒': return ACS_ULCORNER;
    case U'┐':
    case U'╗':
    case U'╖':
    case U'╕': return ACS_URCORNER;
    case U'└':
    case U'╚':
    case U'╙':
    case U'╘': return ACS_LLCORNER;
    case U'┘':
    case U'╝':
    case U'╜':
    case U'╛': return ACS_LRCORNER;
    case U'├':
    case U'╠':
    case U'╟':
    case U'╞': return ACS_LTEE;
    case U'┤':
    case U'╣':
    case U'╢':
    case U'╡': return ACS_RTEE;
    case U'┬':
    case U'╦':
    case U'╥':
    case U'╤': return ACS_TTEE;
    case U'┴':
    case U'╩':
    case U'╨':
    case U'╧': return ACS_BTEE;
    case U'┼':
    case U'╬':
    case U'╫':
    case U'╪': return ACS_PLUS;
    case U'░': return ACS_BOARD;
    case U'▒':
    case U'▓': return ACS_CKBOARD;
    case U'█':
    case U'▄':
    case U'▀':
    case U'▌':
    case U'▐':
    case U'■':
    case U'◘':
    case U'◙': return ACS_BLOCK;
    case U'↑':
    case U'▲': return ACS_UARROW;
    case U'↓':
    case U'▼': return ACS_DARROW;
    case U'→':
    case U'►': return ACS_RARROW;
    case U'←':
    case U'◄': return ACS_LARROW;
    case U'•':
    case U'∙':
    case U'·': return ACS_BULLET;
    case U'°': return ACS_DEGREE;
    case U'±': return ACS_PLMINUS;
    case U'≤': return ACS_LEQUAL;
    case U'≥': return ACS_GEQUAL;
    case U'π': return ACS_PI;
    case U' ':
    case U'\u00A0': return ' ';
    default: return '?';
    }
}

}  // namespace

TerminalPort::TerminalPort() : input_(STDIN_FILENO, true) {}

std::unique_ptr<TerminalPort> TerminalPort::Open()
{
    std::unique_ptr<TerminalPort> port(new TerminalPort());
    if (!port->start()) return nullptr;
    return port;
}

TerminalPort::~TerminalPort() { shutdown(); }

bool TerminalPort::start()
{
    std::setlocale(LC_ALL, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    input_.setSingleByteLocale(!utf8_);
    termiosSaved = tcgetattr(STDIN_FILENO, &savedTermios) == 0;
    // Our handlers go in first, so the curses library leaves them alone.
    CatchSignals(true);
    set_escdelay(25);
    if (newterm(nullptr, stdout, stdin) == nullptr) {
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
    if (has_colors()) {
        start_color();
        colours_ = COLORS;
    }

    // The terminal's own key sequences come first.
    static constexpr struct {
        const char* name;
        std::uint8_t code;
    } keys[] = {
        {"kcuu1", 72},  {"kcud1", 80},  {"kcuf1", 77},  {"kcub1", 75},  {"khome", 71},  {"kend", 79},
        {"kich1", 82},  {"kdch1", 83},  {"kpp", 73},    {"knp", 81},    {"kcbt", 15},   {"kLFT5", 115},
        {"kRIT5", 116}, {"kEND5", 117}, {"kNXT5", 118}, {"kHOM5", 119}, {"kPRV5", 132},
    };
    for (const auto& key : keys) input_.decoder().addSequence(Capability(key.name), InputEvent::Extended(key.code));
    // Shifted, Ctrl and Alt function keys are numbered in groups of twelve where kf13 is Shift+F1.
    const bool groupsOfTwelve = Capability("kf13") == "\x1b[1;2P";
    for (int n = 0; n < 10; ++n) {
        const std::string name = "kf" + std::to_string(n + 1);
        input_.decoder().addSequence(Capability(name.c_str()), InputEvent::Extended(static_cast<std::uint8_t>(59 + n)));
        if (!groupsOfTwelve) continue;
        for (int group = 1; group <= 4; ++group) {
            if (group == 3) continue;  // Ctrl+Shift: no PC codes
            const int base = group == 1 ? 84 : group == 2 ? 94 : 104;
            const std::string shifted = "kf" + std::to_string(n + 1 + 12 * group);
            input_.decoder().addSequence(Capability(shifted.c_str()), InputEvent::Extended(static_cast<std::uint8_t>(base + n)));
        }
    }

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
    if (mouse_) WriteOut(kMouseOn);

    std::string reset;
    if (mouse_) reset += kMouseOff;
    reset += cursorReset_;
    for (const char* cap : {"rmkx", "sgr0", "cnorm", "rmcup"}) reset += Capability(cap);
    GuardCrashes(reset);

    erase();
    refresh();
    return true;
}

short TerminalPort::pairFor(int foreground, int background)
{
    const std::size_t key = static_cast<std::size_t>(foreground * 16 + background);
    if (pairs_[key] != 0) return pairs_[key];
    if (nextPair_ >= COLOR_PAIRS) return 0;
    init_pair(nextPair_, static_cast<short>(foreground), static_cast<short>(background));
    pairs_[key] = nextPair_;
    return nextPair_++;
}

void TerminalPort::putCell(int x, int y, TZnak cell)
{
    const int foreground = cell.Barva & 0x0F;
    const int background = (cell.Barva >> 4) & 0x0F;  // bit 7 is the bright background
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (colours_ >= 16) {
        pair = pairFor(AnsiColour(foreground), AnsiColour(background));
    } else if (colours_ >= 8) {
        pair = pairFor(AnsiColour(foreground & 7), AnsiColour(background & 7));
        if (foreground & 8) attributes |= A_BOLD;
        if (background & 8) attributes |= A_BLINK;  // many such terminals show it as bright
    } else {
        if ((background & 7) != 0) attributes |= A_REVERSE;
        if (foreground & 8) attributes |= A_BOLD;
    }
    if (utf8_) {
        wchar_t text[2] = {static_cast<wchar_t>(kKamenickyGlyphs[cell.Ascii]), 0};
        if (cell.Ascii == 0) text[0] = L' ';
        cchar_t wide;
        setcchar(&wide, text, attributes, pair, nullptr);
        mvadd_wch(y, x, &wide);
    } else {
        mvaddch(y, x, NarrowGlyph(cell.Ascii) | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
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
        if (sequence) WriteOut(sequence);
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
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
    erase();
    clearok(curscr, TRUE);
    shownValid_ = false;
    draw(true);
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
            event->exitStatus = 128 + SIGHUP;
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
    if (mouse_) WriteOut(kMouseOff);
    if (shownStyle_ >= 0) WriteOut(cursorReset_);
    // Mouse reports already on their way must not reach the shell.
    input_.discard(30, 300);
    endwin();
    if (termiosSaved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios);
    ReleaseCrashes();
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
                // Plain letters; signs the locale cannot write become spaces.
                std::string row;
                for (int x = 0; x < kScreenColumns; ++x) {
                    const chtype glyph = NarrowGlyph(last.obraz[static_cast<std::size_t>(y * kScreenColumns + x)].Ascii);
                    row += (glyph & A_ALTCHARSET) || glyph > 0x7E ? ' ' : static_cast<char>(glyph);
                }
                text += row.substr(0, row.find_last_not_of(' ') + 1);
            }
            text += '\n';
        }
        WriteOut(text);
    }
}

}  // namespace console
