// Reading and decoding the input of the terminal and of scripted runs.
#include "console/input_reader.hpp"

#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>
#include <thread>

#include "console/screen_text.hpp"
#include "console/signals.hpp"

namespace console {

namespace {

InputEvent Event(InputEvent::Kind kind, int status = 0)
{
    InputEvent e;
    e.kind = kind;
    e.exitStatus = status;
    return e;
}

}  // namespace

InputReader::InputReader(int fd, bool mouse) : fd_(fd), mouse_(mouse) {}

std::uint64_t InputReader::milliseconds() const
{
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Waits in one poll() for input and for a noted signal together. A negative signal descriptor is
// left out by polling only the first entry. At most one read follows, and only when poll()
// reported the input, so it does not block past the timeout.
void InputReader::read(int timeoutMs)
{
    pollfd fds[2] = {{fd_, POLLIN, 0}, {SignalDescriptor(), POLLIN, 0}};
    if (poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs) <= 0) return;
    if (fds[1].revents & POLLIN) DrainSignalDescriptor();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
        char bytes[4096];
        const ssize_t count = ::read(fd_, bytes, sizeof bytes);
        if (count > 0 && singleByte_) {
            std::string text;
            for (ssize_t i = 0; i < count; ++i) {
                const unsigned char b = static_cast<unsigned char>(bytes[i]);
                // The decoder takes UTF-8, so each high byte becomes its wide character first and
                // is then encoded again. A byte that the locale does not define gives WEOF and is
                // dropped.
                const wint_t wide = b < 0x80 ? b : btowc(b);
                if (wide != WEOF) AppendUtf8(text, static_cast<char32_t>(wide));
            }
            decoder_.feed(text);
        } else if (count > 0)
            decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
        else if (count == 0 || (errno != EINTR && errno != EAGAIN))
            ended_ = true;
    }
}

std::optional<InputEvent> InputReader::decoded(std::uint64_t now)
{
    // Once the input has ended, no more bytes are coming.
    while (auto event = ended_ ? decoder_.next(true) : decoder_.nextAt(now))
        if (mouse_ || event->kind != InputEvent::Kind::Mouse) return event;
    return std::nullopt;
}

std::optional<InputEvent> InputReader::wait(int timeoutMs, bool inputAwaited, bool& resized)
{
    resized = false;
    const bool unlimited = timeoutMs < 0;
    const std::uint64_t deadline = milliseconds() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        if (int status = TerminationStatus()) return Event(InputEvent::Kind::Interrupt, status);
        if (TakeResize()) {
            resized = true;
            return std::nullopt;
        }
        const std::uint64_t now = milliseconds();
        if (auto event = decoded(now)) return event;
        if (ended_) {
            if (inputAwaited || unlimited) return Event(InputEvent::Kind::EndOfInput);
            if (now >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(deadline - now));
            continue;
        }
        if (!unlimited && now >= deadline) return std::nullopt;
        std::uint64_t wait = unlimited ? UINT64_MAX : deadline - now;
        if (const auto at = decoder_.completeAt()) wait = std::min(wait, *at > now ? *at - now : 0);
        read(wait == UINT64_MAX ? -1 : static_cast<int>(std::min<std::uint64_t>(wait, 1 << 30)));
    }
}

void InputReader::discardTypedAhead()
{
    discard(0, 100);
    decoder_.clear();
}

void InputReader::discard(int quietMs, int maxMs)
{
    const std::uint64_t end = milliseconds() + static_cast<std::uint64_t>(maxMs);
    for (std::uint64_t now = milliseconds(); now < end && !ended_; now = milliseconds()) {
        pollfd fd = {fd_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(quietMs), end - now))) <= 0) return;
        char bytes[4096];
        if (::read(fd_, bytes, sizeof bytes) <= 0) return;
    }
}

}  // namespace console
