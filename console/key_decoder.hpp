// Turns the bytes a terminal sends into PC key events: a character byte (Czech letters as their
// Kamenický bytes), or 0 and an extended code for function, cursor and Alt keys; mouse reports
// into mouse events; Ctrl+C into an interrupt. Pure: bytes in, events out; the time that decides
// when waiting bytes are taken as they are is the caller's clock, passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/port.hpp"

namespace console {

class KeyDecoder {
public:
    // A key sequence the terminal describes for itself (terminfo); tried before the built-in
    // forms. Only sequences that start with ESC are taken.
    void addSequence(std::string_view sequence, const InputEvent& event);

    void feed(std::string_view bytes);
    // The next event. Bytes that may still be the start of something longer (ESC, an incomplete
    // sequence or UTF-8 character, a letter a combining accent may follow) wait for more, unless
    // complete says no more bytes are coming for now; a lone ESC is then the Esc key and a cut
    // sequence is dropped.
    std::optional<InputEvent> next(bool complete = false);
    // The next event at nowMs on the caller's clock (milliseconds): bytes that may begin something
    // longer wait from when they were first seen, a lone ESC kEscapeDelayMs, as the Esc key must
    // not feel slow, and a begun control sequence kSequenceDelayMs, as its rest is surely coming
    // and a slow network link may split it; then they are taken as they are (next(true)).
    std::optional<InputEvent> nextAt(std::uint64_t nowMs);
    // When the waiting bytes are to be taken as they are; none while nothing waits.
    std::optional<std::uint64_t> completeAt() const;
    static constexpr std::uint64_t kEscapeDelayMs = 25;
    static constexpr std::uint64_t kSequenceDelayMs = 1000;
    // Bytes are buffered that next() has not yet turned into events.
    bool pending() const { return position_ < buffer_.size(); }
    // What is buffered begins a control sequence ("ESC [", also after the ESC of Alt), whose rest
    // may come late over a slow link.
    bool sequencePending() const;
    // Forgets what is buffered (keys typed ahead that are thrown away).
    void clear();

private:
    struct Parsed {
        bool needMore = false;
        std::size_t length = 0;
        std::optional<InputEvent> event;
    };
    Parsed parseAt(std::size_t at, bool complete);
    Parsed parseEscape(std::size_t at, bool complete);
    Parsed parseSequence(std::size_t at, bool complete, bool alt);
    Parsed parseMouse(std::size_t at, std::size_t paramsStart, std::size_t end, char final);
    Parsed parseText(std::size_t at, bool complete);
    std::optional<std::size_t> matchTerminfo(std::size_t at, bool complete, bool& needMore, InputEvent& event) const;

    struct Sequence {
        std::string bytes;
        InputEvent event;
    };
    std::vector<Sequence> sequences_;
    std::string buffer_;
    std::size_t position_ = 0;
    std::optional<std::uint64_t> waitingSince_;  // for nextAt
    bool afterCarriageReturn_ = false;
    std::uint8_t mouseButtons_ = 0;
};

}  // namespace console
