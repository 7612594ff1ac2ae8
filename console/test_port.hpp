// The backend of the unit tests: input queued in advance (each event optionally not before a
// given time), a virtual clock that jumps to the next event or by the whole wait (tests never
// sleep), and logs of the tones, the bells and the screens presented.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/crt.hpp"
#include "console/port.hpp"

namespace console {

class TestPort : public Port {
public:
    struct Tone {
        unsigned hertz = 0;
        std::uint64_t startMs = 0;
        std::uint64_t durationMs = 0;  // up to now while the tone still sounds
        bool sounding = false;
    };
    struct Screen {
        std::uint64_t atMs = 0;
        std::array<std::string, kScreenRows> rows;  // UTF-8, trailing spaces left off
        std::array<TZnak, kScreenColumns * kScreenRows> cells;
        std::uint8_t cursorX = 0, cursorY = 0;  // 0-based absolute
        std::uint8_t cursorStartLine = 0, cursorEndLine = 0;
    };

    // Input, delivered in the order queued. An event with a time is not delivered before the
    // clock reaches it; one without is ready at once.
    void queueEvent(const InputEvent& event, std::optional<std::uint64_t> atMs = std::nullopt);
    void queueChar(std::uint8_t c, std::optional<std::uint64_t> atMs = std::nullopt);
    void queueExtended(std::uint8_t code, std::optional<std::uint64_t> atMs = std::nullopt);
    // Every byte one key, all ready at atMs.
    void queueBytes(std::string_view bytes, std::optional<std::uint64_t> atMs = std::nullopt);
    void queueMouse(std::uint8_t buttons, std::uint16_t column, std::uint16_t row,
                    std::optional<std::uint64_t> atMs = std::nullopt);
    void queueInterrupt(int exitStatus, std::optional<std::uint64_t> atMs = std::nullopt);
    std::size_t queuedEvents() const { return queue_.size(); }

    std::uint64_t now() const { return now_; }
    void setMouse(bool present) { mouse_ = present; }

    // Every tone in order (a tone ends where the next starts or at stopTone).
    std::vector<Tone> tones() const;
    bool toneSounding() const { return !tones_.empty() && tones_.back().sounding; }
    const std::vector<std::uint64_t>& bells() const { return bells_; }
    // The screens presented, each logged only when it differs from the one before.
    const std::vector<Screen>& screens() const { return screens_; }
    int presentCalls() const { return presentCalls_; }
    int endOfInputAnswers() const { return endOfInputAnswers_; }
    int shutdownCalls() const { return shutdownCalls_; }

    void present(const Crt& screen) override;
    std::optional<InputEvent> waitForInput(int timeoutMs, bool inputAwaited) override;
    void startTone(unsigned hertz) override;
    void stopTone() override;
    void ring() override { bells_.push_back(now_); }
    std::uint64_t milliseconds() override { return now_; }
    bool hasMouse() const override { return mouse_; }
    void shutdown() override { ++shutdownCalls_; }

private:
    struct Queued {
        InputEvent event;
        std::uint64_t atMs;
    };
    std::deque<Queued> queue_;
    std::uint64_t now_ = 0;
    bool mouse_ = true;
    std::vector<Tone> tones_;
    std::vector<std::uint64_t> bells_;
    std::vector<Screen> screens_;
    int presentCalls_ = 0;
    int endOfInputAnswers_ = 0;
    int shutdownCalls_ = 0;
};

}  // namespace console
