// Input of the real backends: bytes from a descriptor through the key decoder, with the
// terminal's short escape delay, noted signals, and the real clock. Waiting blocks in poll().
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "console/key_decoder.hpp"
#include "console/port.hpp"

namespace console {

class InputReader {
public:
    // With mouse false, mouse reports are decoded and dropped.
    InputReader(int fd, bool mouse);

    KeyDecoder& decoder() { return decoder_; }
    // In a locale that is not UTF-8 the bytes above 127 are the locale's characters.
    void setSingleByteLocale(bool on) { singleByte_ = on; }
    std::uint64_t milliseconds() const;
    // The next event within timeoutMs (negative: without limit): a key or mouse event, an
    // Interrupt after a terminating signal, EndOfInput when the input has ended and the program
    // awaits input (otherwise the time is let pass), or nothing when the time is up. A resize
    // returns nothing at once with resized set.
    std::optional<InputEvent> wait(int timeoutMs, bool inputAwaited, bool& resized);
    // Reads and throws away what arrives until quietMs pass without input (at most maxMs).
    void discard(int quietMs, int maxMs);
    // Throws away what has arrived and not been taken yet, buffered bytes too.
    void discardTypedAhead();

private:
    std::optional<InputEvent> decoded(std::uint64_t now);
    void read(int timeoutMs);

    int fd_;
    bool mouse_;
    bool ended_ = false;
    bool singleByte_ = false;
    KeyDecoder decoder_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace console
