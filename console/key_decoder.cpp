// Terminal bytes to PC key events: escape sequences of the common terminals (xterm, VT220,
// rxvt, the Linux console), SGR and X10 mouse reports, UTF-8 text with composed accents.
#include "console/key_decoder.hpp"

#include <algorithm>
#include <array>

#include "console/exit_status.hpp"
#include "console/glyphs.hpp"
#include "console/pc_keys.hpp"

namespace console {

namespace {

using pc::kEsc;
// Counted from the ESC. parseSequence drops an unfinished sequence of this length at once, so a
// long run of parameter bytes is not held and scanned again on each call.
constexpr std::size_t kLongestSequence = 48;

// Modifier bits as xterm numbers them (its parameter minus one); meta counts as Alt.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// The extended codes of a key alone and with Shift, Ctrl or Alt; 0 where the PC has none.
struct KeyCodes {
    // The rows of kKeys are filled by position, so the order of these fields must match the order
    // of the values there.
    std::uint8_t plain, shift, ctrl, alt;
};
// The values are indexes into kKeys, so the order here and the order of its rows must change
// together. kF1 is 10 and F2 to F10 are reached as kF1 + 1 to kF1 + 9, so nothing may follow kF1.
enum Key { kUp, kDown, kRight, kLeft, kHome, kEnd, kInsert, kDelete, kPageUp, kPageDown, kF1 };
// Built at compile time: the ten cursor and editing keys are written out, and the ten function key
// rows start as zeros until the loop fills them.
constexpr std::array<KeyCodes, 10 + 10> kKeys = [] {
    std::array<KeyCodes, 20> keys{{
        {pc::kUp, pc::kUp, 0, 0},
        {pc::kDown, pc::kDown, 0, 0},
        {pc::kRight, pc::kRight, pc::kCtrlRight, 0},
        {pc::kLeft, pc::kLeft, pc::kCtrlLeft, 0},
        {pc::kHome, pc::kHome, pc::kCtrlHome, 0},
        {pc::kEnd, pc::kEnd, pc::kCtrlEnd, 0},
        {pc::kInsert, pc::kInsert, 0, 0},
        {pc::kDelete, pc::kDelete, 0, 0},
        {pc::kPageUp, pc::kPageUp, pc::kCtrlPageUp, 0},
        {pc::kPageDown, pc::kPageDown, pc::kCtrlPageDown, 0},
    }};
    // F3 is n = 2: row 12 gets 61 alone, 86 with Shift, 96 with Ctrl and 106 with Alt.
    for (int n = 0; n < 10; ++n)
        keys[static_cast<std::size_t>(kF1 + n)] = {
            static_cast<std::uint8_t>(pc::kF1 + n), static_cast<std::uint8_t>(pc::kShiftF1 + n),
            static_cast<std::uint8_t>(pc::kCtrlF1 + n), static_cast<std::uint8_t>(pc::kAltF1 + n)};
    return keys;
}();

// Looks up the code in kKeys. The key must be 0 to 19: the -1 of TildeKey and LetterKey would
// index outside the table, so callers test for it first.
std::optional<InputEvent> KeyEvent(int key, int modifiers)
{
    const KeyCodes& codes = kKeys[static_cast<std::size_t>(key)];
    std::uint8_t code = codes.plain;
    // One column is chosen, Alt before Ctrl before Shift, since the PC has no codes for
    // combinations. Ctrl+Shift+Left (4 + 1) gives the Ctrl+Left code, 115.
    if (modifiers & (kAlt | kMeta))
        code = codes.alt;
    else if (modifiers & kCtrl)
        code = codes.ctrl;
    else if (modifiers & kShift)
        code = codes.shift;
    // A combination without a code gives no event rather than falling back to the plain key, so
    // Ctrl+Up is swallowed and does not act as Up.
    if (code == 0) return std::nullopt;
    return InputEvent::Extended(code);
}

// The same key held with Alt: only the function keys have such codes.
std::optional<InputEvent> WithAlt(const InputEvent& event)
{
    // Only extended keys carry two codes; a character key or a mouse event has no Alt form here.
    if (event.kind != InputEvent::Kind::Key || event.codeCount != 2) return std::nullopt;
    const int code = event.codes[1];
    // The four runs of ten codes do not overlap, so a code belongs to one function key at most.
    // Shift+F3 (86) matches at n = 2 and becomes Alt+F3 (106).
    for (int n = 0; n < 10; ++n)
        if (code == pc::kF1 + n || code == pc::kShiftF1 + n || code == pc::kCtrlF1 + n || code == pc::kAltF1 + n)
            return InputEvent::Extended(static_cast<std::uint8_t>(pc::kAltF1 + n));
    return std::nullopt;
}

// Alt with a letter, a digit, minus or equals.
std::optional<InputEvent> AltKey(std::uint8_t c)
{
    static constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr int rowStart[] = {pc::kAltQ, pc::kAltA, pc::kAltZ};
    // Folding the case gives Alt+Shift with a letter the same code as Alt with that letter.
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
    for (int r = 0; r < 3; ++r) {
        // The code is that of the row's first key plus the position in the row: 's' is at 1 in the
        // second row, so 30 + 1 = 31.
        const auto at = rows[r].find(static_cast<char>(c));
        if (at != std::string_view::npos) return InputEvent::Extended(static_cast<std::uint8_t>(rowStart[r] + at));
    }
    // '1' to '9' give 120 to 128. Zero is handled separately because its code, 129, follows that
    // of 9, as on the keyboard, while its character comes before '1'.
    if (c >= '1' && c <= '9') return InputEvent::Extended(static_cast<std::uint8_t>(pc::kAlt1 + c - '1'));
    if (c == '0') return InputEvent::Extended(pc::kAlt0);
    if (c == '-') return InputEvent::Extended(pc::kAltMinus);
    if (c == '=') return InputEvent::Extended(pc::kAltEquals);
    return std::nullopt;
}

InputEvent Interrupt(int status)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Interrupt;
    event.exitStatus = status;
    return event;
}

// A letter followed by a combining accent (its UTF-8 second byte after 0xCC): the precomposed
// letter. Letters the code page lacks come out of the lookup as -1 and are dropped.
struct Composition {
    // The mark holds only the accent's second byte; parseText has checked the leading 0xCC before
    // the table is searched.
    char base;
    std::uint8_t mark;
    char32_t letter;
};
// The low six bits are the accent's distance from U+0300: the acute accent U+0301 arrives as CC
// 81, the caron U+030C as CC 8C.
constexpr std::uint8_t kAcute = 0x81, kCaron = 0x8C, kRing = 0x8A, kDiaeresis = 0x88, kCircumflex = 0x82;
// The table also decides which letters wait for an accent. A new base letter here is held back
// briefly whenever it is the last byte received.
constexpr Composition kCompositions[] = {
    {'a', kAcute, U'á'},      {'e', kAcute, U'é'},      {'i', kAcute, U'í'},      {'o', kAcute, U'ó'},
    {'u', kAcute, U'ú'},      {'y', kAcute, U'ý'},      {'l', kAcute, U'ĺ'},      {'r', kAcute, U'ŕ'},
    {'c', kAcute, U'ć'},      {'n', kAcute, U'ń'},      {'s', kAcute, U'ś'},      {'z', kAcute, U'ź'},
    {'A', kAcute, U'Á'},      {'E', kAcute, U'É'},      {'I', kAcute, U'Í'},      {'O', kAcute, U'Ó'},
    {'U', kAcute, U'Ú'},      {'Y', kAcute, U'Ý'},      {'L', kAcute, U'Ĺ'},      {'R', kAcute, U'Ŕ'},
    {'C', kAcute, U'Ć'},      {'N', kAcute, U'Ń'},      {'S', kAcute, U'Ś'},      {'Z', kAcute, U'Ź'},
    {'c', kCaron, U'č'},      {'d', kCaron, U'ď'},      {'e', kCaron, U'ě'},      {'n', kCaron, U'ň'},
    {'r', kCaron, U'ř'},      {'s', kCaron, U'š'},      {'t', kCaron, U'ť'},      {'z', kCaron, U'ž'},
    {'l', kCaron, U'ľ'},      {'C', kCaron, U'Č'},      {'D', kCaron, U'Ď'},      {'E', kCaron, U'Ě'},
    {'N', kCaron, U'Ň'},      {'R', kCaron, U'Ř'},      {'S', kCaron, U'Š'},      {'T', kCaron, U'Ť'},
    {'Z', kCaron, U'Ž'},      {'L', kCaron, U'Ľ'},      {'u', kRing, U'ů'},       {'U', kRing, U'Ů'},
    {'a', kRing, U'å'},       {'A', kRing, U'Å'},       {'a', kDiaeresis, U'ä'},  {'o', kDiaeresis, U'ö'},
    {'u', kDiaeresis, U'ü'},  {'e', kDiaeresis, U'ë'},  {'A', kDiaeresis, U'Ä'},  {'O', kDiaeresis, U'Ö'},
    {'U', kDiaeresis, U'Ü'},  {'E', kDiaeresis, U'Ë'},  {'o', kCircumflex, U'ô'}, {'O', kCircumflex, U'Ô'},
    {'a', kCircumflex, U'â'}, {'A', kCircumflex, U'Â'},
};

// True makes parseText hold the letter while nothing follows it; under nextAt that lasts up to
// kEscapeDelayMs. Other letters are reported at once.
bool TakesAccent(std::uint8_t c)
{
    return std::any_of(std::begin(kCompositions), std::end(kCompositions),
                       [c](const Composition& k) { return static_cast<std::uint8_t>(k.base) == c; });
}

// Null when the pair is not in the table; parseText then reports the bare letter and the accent is
// parsed after it and dropped.
const Composition* FindComposition(std::uint8_t base, std::uint8_t mark)
{
    for (const Composition& k : kCompositions)
        if (static_cast<std::uint8_t>(k.base) == base && k.mark == mark) return &k;
    return nullptr;
}

std::optional<InputEvent> LetterEvent(char32_t cp)
{
    // Zero is refused together with -1, because a first code of 0 announces an extended code and
    // cannot stand for a character.
    const int byte = KamenickyByteOf(cp);
    if (byte <= 0) return std::nullopt;
    return InputEvent::Char(static_cast<std::uint8_t>(byte));
}

// Parameters of a control sequence, empty ones as 0.
std::vector<int> Parameters(std::string_view text)
{
    // Starting with one zero means the result is never empty, so callers may read the first
    // parameter unchecked. "1;;5" gives 1, 0, 5, and an empty text gives a single 0.
    std::vector<int> values(1, 0);
    for (char c : text) {
        if (c == ';' || c == ':')
            values.push_back(0);
        else if (c >= '0' && c <= '9')
            values.back() = std::min(values.back() * 10 + (c - '0'), 100000);
    }
    return values;
}

int ModifiersOf(const std::vector<int>& params, std::size_t index)
{
    // The parameter is one more than the bits, so 5 gives 4, Ctrl, and 6 gives 5, Ctrl with Shift.
    // A missing parameter, 0 and 1 all mean no modifier.
    return index < params.size() && params[index] > 1 ? params[index] - 1 : 0;
}

// The key of "CSI n ~" (VT220 and rxvt numbering), or -1.
int TildeKey(int n)
{
    switch (n) {
    case 1:
    case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4:
    case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    // 11 to 15 are F1 to F5: 13 gives kF1 + 2, which is F3.
    case 15: return kF1 + n - 11;
    case 17:
    case 18:
    case 19:
    case 20:
    // The numbering skips 16, so the second run needs its own base: 19 gives kF1 + 5 + 2, which is
    // F8.
    case 21: return kF1 + 5 + n - 17;
    default: return -1;
    }
}

// The key of a sequence ending in a letter (cursor keys, F1 to F4), or -1.
int LetterKey(char final)
{
    // Only capitals are known. parseSequence turns rxvt's lower-case finals into capitals before
    // it asks here.
    switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF1 + 1;
    case 'R': return kF1 + 2;
    case 'S': return kF1 + 3;
    default: return -1;
    }
}

// The application keypad in SS3 form gives its characters.
std::optional<InputEvent> KeypadKey(char final)
{
    if (final == 'M') return InputEvent::Char(pc::kEnter);
    // The two strings run in parallel, so they must keep equal length and order: 'p' is at 6 and
    // gives '0', 'y' is at 15 and gives '9'.
    static constexpr std::string_view keys = "jklmnopqrstuvwxyX";
    static constexpr std::string_view chars = "*+,-./0123456789=";
    const auto at = keys.find(final);
    if (at == std::string_view::npos) return std::nullopt;
    return InputEvent::Char(static_cast<std::uint8_t>(chars[at]));
}

}  // namespace

void KeyDecoder::addSequence(std::string_view sequence, const InputEvent& event)
{
    // A bare ESC would match the start of every sequence, and one that starts otherwise could
    // never match, as the list is consulted only at an ESC.
    if (sequence.size() < 2 || static_cast<std::uint8_t>(sequence[0]) != kEsc) return;
    sequences_.push_back({std::string(sequence), event});
}

void KeyDecoder::feed(std::string_view bytes)
{
    // Storage is reclaimed only when everything has been consumed. Otherwise the new bytes join
    // the old ones, which lets a sequence split between two reads be decoded whole.
    if (position_ > 0 && position_ == buffer_.size()) {
        buffer_.clear();
        position_ = 0;
    }
    buffer_.append(bytes);
}

bool KeyDecoder::sequencePending() const
{
    // ESC O is not counted, nor is a lone ESC, so those get the short delay from completeAt.
    const std::string_view rest = std::string_view(buffer_).substr(position_);
    return rest.starts_with("\x1b[") || rest.starts_with("\x1b\x1b[");
}

std::optional<InputEvent> KeyDecoder::nextAt(std::uint64_t nowMs)
{
    // What can be decided without the clock comes out first. An event ends the current wait, so
    // bytes behind it are timed afresh.
    if (auto event = next(false)) {
        waitingSince_.reset();
        return event;
    }
    if (!pending()) {
        waitingSince_.reset();
        return std::nullopt;
    }
    // Set only once per wait, so later bytes do not restart it, though they may change the delay.
    // An ESC seen at 1000 is due at 1025; if '[' arrives at 1010, the deadline moves to 2000.
    if (!waitingSince_) waitingSince_ = nowMs;
    if (nowMs < *completeAt()) return std::nullopt;
    waitingSince_.reset();
    // May still return nothing, when the waiting bytes were a cut sequence that is now dropped.
    return next(true);
}

std::optional<std::uint64_t> KeyDecoder::completeAt() const
{
    if (!waitingSince_) return std::nullopt;
    return *waitingSince_ + (sequencePending() ? kSequenceDelayMs : kEscapeDelayMs);
}

void KeyDecoder::clear()
{
    // The terminfo sequences and the mouse buttons are kept: they describe the terminal and the
    // mouse, not the bytes thrown away.
    buffer_.clear();
    position_ = 0;
    waitingSince_.reset();
    afterCarriageReturn_ = false;
}

std::optional<InputEvent> KeyDecoder::next(bool complete)
{
    // Items that give no event, such as unknown sequences, are skipped here, so an empty result
    // means that the buffer is used up or its rest waits for more.
    while (position_ < buffer_.size()) {
        const Parsed parsed = parseAt(position_, complete);
        // The position stays put, so the item is parsed again from its first byte when more has
        // arrived.
        if (parsed.needMore) break;
        // Must be read before the position moves. In CR LF LF the first LF is dropped and clears
        // the flag, so the second one counts as Enter.
        afterCarriageReturn_ = buffer_[position_] == '\r';
        // Advancing by at least one byte guarantees that the loop ends even if a parser reports
        // length 0.
        position_ += std::max<std::size_t>(parsed.length, 1);
        if (parsed.event) {
            // The parsers only read the button state; it is stored here, once the report is really
            // consumed. The next report builds on it.
            if (parsed.event->kind == InputEvent::Kind::Mouse) mouseButtons_ = parsed.event->buttons;
            return parsed.event;
        }
    }
    if (position_ == buffer_.size()) {
        buffer_.clear();
        position_ = 0;
    }
    return std::nullopt;
}

KeyDecoder::Parsed KeyDecoder::parseAt(std::size_t at, bool complete)
{
    if (static_cast<std::uint8_t>(buffer_[at]) == kEsc) return parseEscape(at, complete);
    return parseText(at, complete);
}

// Finds the longest described sequence at this place. The caller must test needMore before using
// the result, because a shorter match may already have been found and written to event.
std::optional<std::size_t> KeyDecoder::matchTerminfo(std::size_t at, bool complete, bool& needMore, InputEvent& event) const
{
    const std::string_view rest = std::string_view(buffer_).substr(at);
    std::optional<std::size_t> best;
    bool longerPossible = false;
    for (const Sequence& s : sequences_) {
        if (rest.starts_with(s.bytes)) {
            if (!best || s.bytes.size() > *best) {
                best = s.bytes.size();
                event = s.event;
            }
        } else if (s.bytes.starts_with(rest)) {
            // What is buffered is a proper beginning of this sequence. Unless complete is set,
            // that outweighs a shorter match, which would cut the longer key in two.
            longerPossible = true;
        }
    }
    needMore = longerPossible && !complete;
    return best;
}

KeyDecoder::Parsed KeyDecoder::parseEscape(std::size_t at, bool complete)
{
    const std::size_t end = buffer_.size();
    if (at + 1 == end) {
        if (!complete) return {true, 0, {}};
        return {false, 1, InputEvent::Char(pc::kEsc)};
    }
    bool needMore = false;
    InputEvent known;
    // Tried before the built-in forms, so the terminal's own description wins where the two
    // disagree.
    if (auto length = matchTerminfo(at, complete, needMore, known); needMore || length) {
        if (needMore) return {true, 0, {}};
        return {false, *length, known};
    }
    const std::uint8_t b = static_cast<std::uint8_t>(buffer_[at + 1]);
    if (b == '[' || b == 'O') return parseSequence(at, complete, false);
    if (b == kEsc) {
        // ESC before a key sequence is Alt held with that key; otherwise Esc pressed twice.
        if (at + 2 == end && !complete) return {true, 0, {}};
        if (at + 2 < end) {
            const std::uint8_t c = static_cast<std::uint8_t>(buffer_[at + 2]);
            Parsed inner;
            bool innerNeedMore = false;
            InputEvent innerKnown;
            // The same order of trials as for a single ESC, one byte further on. A described key
            // that has no Alt code is consumed without an event.
            if (auto length = matchTerminfo(at + 1, complete, innerNeedMore, innerKnown); innerNeedMore || length) {
                if (innerNeedMore) return {true, 0, {}};
                inner = {false, *length, WithAlt(innerKnown)};
            } else if (c == '[' || c == 'O') {
                inner = parseSequence(at + 1, complete, true);
            } else {
                // Only the first ESC is taken, since the second may begin something itself: ESC
                // ESC x gives Esc and then Alt+X.
                return {false, 1, InputEvent::Char(pc::kEsc)};
            }
            if (inner.needMore) return inner;
            // The inner length counts from the second ESC, so the first is added.
            return {false, inner.length + 1, inner.event};
        }
        return {false, 1, InputEvent::Char(pc::kEsc)};
    }
    // Both bytes are consumed even when AltKey knows no code, so ESC followed by '!' does not
    // leave a stray '!' behind.
    if (b >= 0x20 && b < 0x7F) return {false, 2, AltKey(b)};  // Alt sent as an ESC prefix
    return {false, 1, InputEvent::Char(pc::kEsc)};
}

// The index at is that of the ESC directly before '[' or 'O', and lengths count from there. With
// alt set, another ESC precedes it, which the caller accounts for.
KeyDecoder::Parsed KeyDecoder::parseSequence(std::size_t at, bool complete, bool alt)
{
    const std::size_t end = buffer_.size();
    const bool csi = buffer_[at + 1] == '[';
    const int altBit = alt ? kAlt : 0;
    std::size_t i = at + 2;
    if (i == end) {
        if (!complete) return {true, 0, {}};
        // ESC [ or ESC O with nothing after: Alt with that character.
        return {false, 2, alt ? std::nullopt : AltKey(static_cast<std::uint8_t>(buffer_[at + 1]))};
    }
    if (csi && buffer_[i] == '[') {  // the Linux console's F1 to F5
        if (i + 1 == end) return {!complete, complete ? end - at : 0, {}};
        const char final = buffer_[i + 1];
        std::optional<InputEvent> event;
        // ESC [ [ C gives kF1 + 2, which is F3. Another letter is consumed as four bytes without
        // an event.
        if (final >= 'A' && final <= 'E') event = KeyEvent(kF1 + (final - 'A'), altBit);
        return {false, i + 2 - at, event};
    }
    if (csi && buffer_[i] == 'M') {  // X10 mouse report: three bytes follow
        // M and its three bytes must all be there. A report cut short is dropped whole, or its
        // coordinate bytes would be taken for typed characters.
        if (end - i < 4) return {!complete, complete ? end - at : 0, {}};
        // Each byte is sent with 32 added and cells count from 1, hence 33 for the position: bytes
        // 32, 37, 43 are the left button at column 4, row 10. The unsigned cast keeps bytes above
        // 127 positive.
        const int cb = static_cast<std::uint8_t>(buffer_[i + 1]) - 32;
        const int cx = static_cast<std::uint8_t>(buffer_[i + 2]) - 33;
        const int cy = static_cast<std::uint8_t>(buffer_[i + 3]) - 33;
        // A release names no button in this form: all are up.
        const int button = cb & 3;
        Parsed parsed;
        parsed.length = i + 4 - at;
        // Bit 64 marks the wheel, which has no PC button; the report is consumed without an event.
        if ((cb & 64) != 0) return parsed;
        std::uint8_t buttons = mouseButtons_;
        if (button == 3) {
            // Bit 32 marks movement. Button 3 with it is a move, not a release, so the buttons
            // stay as they were.
            if ((cb & 32) == 0) buttons = 0;
        } else {
            // The terminal numbers the buttons left, middle, right, while the event has right in
            // bit 1 and middle in bit 2, so 1 becomes 4 and 2 becomes 2.
            buttons = static_cast<std::uint8_t>(buttons | (button == 0 ? 1 : button == 1 ? 4 : 2));
        }
        parsed.event = InputEvent::MouseState(buttons, static_cast<std::uint16_t>(std::max(cx, 0)),
                                              static_cast<std::uint16_t>(std::max(cy, 0)));
        return parsed;
    }
    // Parameter bytes, intermediate bytes, then the final byte. rxvt ends some keys with $.
    const std::size_t paramsStart = i;
    while (i < end && static_cast<std::uint8_t>(buffer_[i]) >= 0x30 && static_cast<std::uint8_t>(buffer_[i]) <= 0x3F) ++i;
    const std::size_t paramsEnd = i;
    // '$' lies in the range of intermediate bytes, so it is excluded here to be seen as a final
    // byte below.
    while (i < end && buffer_[i] != '$' && static_cast<std::uint8_t>(buffer_[i]) >= 0x20 &&
           static_cast<std::uint8_t>(buffer_[i]) <= 0x2F)
        ++i;
    if (i == end) {
        if (!complete && i - at < kLongestSequence) return {true, 0, {}};
        return {false, end - at, {}};
    }
    const std::uint8_t final = static_cast<std::uint8_t>(buffer_[i]);
    const std::size_t length = i + 1 - at;
    // The length leaves out the offending byte, which is then parsed by itself: in ESC [ 1 ESC [ A
    // the first three bytes go and the Up key survives.
    if (final != '$' && (final < 0x40 || final > 0x7E)) return {false, i - at, {}};  // broken off: dropped
    const std::string_view paramText(buffer_.data() + paramsStart, paramsEnd - paramsStart);
    if (!paramText.empty() && paramText[0] == '<') {
        if (!csi || (final != 'M' && final != 'm')) return {false, length, {}};
        return parseMouse(at, paramsStart + 1, paramsEnd, static_cast<char>(final));
    }
    // A private marker such as '?' means a reply of the terminal and not a key. Without this test
    // ESC [ ? 1 ; 2 c would pass for rxvt's Shift+Right.
    if (!paramText.empty() && (paramText[0] < '0' || paramText[0] > ';')) return {false, length, {}};
    const std::vector<int> params = Parameters(paramText);
    Parsed parsed{false, length, {}};
    if (!csi) {
        // The modifiers are the last parameter in this form: ESC O 5 P gives 4, so Ctrl+F1.
        const int modifiers = ModifiersOf(params, params.size() - 1) | altBit;
        if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl with the cursor keys
            parsed.event = KeyEvent(LetterKey(static_cast<char>(final - 'a' + 'A')), modifiers | kCtrl);
        } else if (int key = LetterKey(static_cast<char>(final)); key >= 0) {
            parsed.event = KeyEvent(key, modifiers);
        } else if (!alt) {
            parsed.event = KeypadKey(static_cast<char>(final));
        }
        return parsed;
    }
    switch (final) {
    case '~':
    case '^':
    case '@':
    case '$': {
        int key = TildeKey(params[0]);
        int modifiers = ModifiersOf(params, 1) | altBit;
        // Some terminals send Alt+F1 as CSI 15;3~, which is xterm's Alt+F5. The toolkit switches
        // its keyboard layer with Alt+F1 and has no use for Alt+F5, so this form is Alt+F1.
        if (final == '~' && params[0] == 15 && (ModifiersOf(params, 1) & (kAlt | kMeta))) key = kF1;
        // rxvt puts the modifier in the final byte: ESC [ 5 ^ is Ctrl+PageUp, 132. For '@'
        // KeyEvent lets Ctrl win over Shift.
        if (final == '^') modifiers |= kCtrl;
        if (final == '@') modifiers |= kCtrl | kShift;
        if (final == '$') modifiers |= kShift;
        if (key >= 0) parsed.event = KeyEvent(key, modifiers);
        break;
    }
    case 'Z': parsed.event = InputEvent::Extended(pc::kShiftTab); break;
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt's Shift with the cursor keys
        parsed.event = KeyEvent(LetterKey(static_cast<char>(final - 'a' + 'A')), kShift | altBit);
        break;
    default:
        if (int key = LetterKey(static_cast<char>(final)); key >= 0) {
            // CSI 1;5D and the older CSI 5D both carry the modifiers last.
            const std::size_t modifierIndex = params.size() > 1 ? 1 : (params[0] > 1 ? 0 : 1);
            parsed.event = KeyEvent(key, ModifiersOf(params, modifierIndex) | altBit);
        }
        break;
    }
    return parsed;
}

KeyDecoder::Parsed KeyDecoder::parseMouse(std::size_t at, std::size_t paramsStart, std::size_t paramsEnd, char final)
{
    const std::vector<int> params = Parameters(std::string_view(buffer_.data() + paramsStart, paramsEnd - paramsStart));
    Parsed parsed{false, paramsEnd + 1 - at, {}};
    if (params.size() < 3) return parsed;
    const int code = params[0];
    if ((code & (64 | 128)) != 0) return parsed;  // wheel and extra buttons: no PC button
    const int button = code & 3;
    // The same renumbering as in the X10 form. Button 3 names no button and gives 0, so a plain
    // move changes nothing.
    const std::uint8_t bit = button == 0 ? 1 : button == 1 ? 4 : button == 2 ? 2 : 0;
    std::uint8_t buttons = mouseButtons_;
    if (final == 'm')
        buttons = static_cast<std::uint8_t>(bit ? buttons & ~bit : 0);
    else
        buttons = static_cast<std::uint8_t>(buttons | bit);
    // Cells count from 1: "0;10;5" with M is the left button at column 9, row 4. Parameters reach
    // 100000, so they are clamped before the narrowing to 16 bits.
    parsed.event = InputEvent::MouseState(buttons, static_cast<std::uint16_t>(std::clamp(params[1] - 1, 0, 0xFFFF)),
                                          static_cast<std::uint16_t>(std::clamp(params[2] - 1, 0, 0xFFFF)));
    return parsed;
}

KeyDecoder::Parsed KeyDecoder::parseText(std::size_t at, bool complete)
{
    const std::size_t end = buffer_.size();
    const std::uint8_t c = static_cast<std::uint8_t>(buffer_[at]);
    switch (c) {
    case pc::kCtrlC: return {false, 1, Interrupt(kExitInterrupted)};
    case '\r': return {false, 1, InputEvent::Char(pc::kEnter)};
    case '\n':
        if (afterCarriageReturn_) return {false, 1, {}};
        return {false, 1, InputEvent::Char(pc::kEnter)};
    case '\b':
    case 0x7F: return {false, 1, InputEvent::Char(pc::kBackspace)};
    // As a character it would look like the 0 that introduces an extended code.
    case 0: return {false, 1, {}};
    default: break;
    }
    if (c < 0x80) {
        if (!TakesAccent(c)) return {false, 1, InputEvent::Char(c)};
        // A combining accent may follow the letter.
        if (at + 1 == end) return {!complete, 1, InputEvent::Char(c)};
        if (static_cast<std::uint8_t>(buffer_[at + 1]) != 0xCC) return {false, 1, InputEvent::Char(c)};
        if (at + 2 == end) return {!complete, 1, InputEvent::Char(c)};
        const Composition* k = FindComposition(c, static_cast<std::uint8_t>(buffer_[at + 2]));
        if (!k) return {false, 1, InputEvent::Char(c)};
        // The letter and both accent bytes go together: 'e' CC 81 becomes one key, é.
        return {false, 3, LetterEvent(k->letter)};
    }
    // UTF-8.
    int count;
    char32_t cp;
    // C0 and C1 could only begin overlong two-byte forms, so they fall to the last branch and the
    // overlong test below needs to cover only three and four bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        count = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        count = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        count = 4;
        cp = c & 0x07;
    } else {
        return {false, 1, {}};
    }
    for (int k = 1; k < count; ++k) {
        if (at + static_cast<std::size_t>(k) == end) return {!complete, 1, {}};
        const std::uint8_t next = static_cast<std::uint8_t>(buffer_[at + static_cast<std::size_t>(k)]);
        // Only the lead byte is dropped, so the byte that broke the character is still read: C4 41
        // gives 'A'.
        if ((next & 0xC0) != 0x80) return {false, 1, {}};
        // For C4 8D the lead leaves 4, and 4 * 64 + 13 is 0x10D, č.
        cp = (cp << 6) | (next & 0x3F);
    }
    const std::size_t length = static_cast<std::size_t>(count);
    const bool overlong = (count == 3 && cp < 0x800) || (count == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {false, length, {}};
    if (cp >= 0x300 && cp <= 0x36F) return {false, length, {}};  // an accent with no letter before it
    return {false, length, LetterEvent(cp)};
}

}  // namespace console
