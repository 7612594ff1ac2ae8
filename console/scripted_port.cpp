// Scripted mode: keys from stdin, screens as text on stdout, the real clock.
#include "console/scripted_port.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "console/crt.hpp"
#include "console/screen_text.hpp"
#include "console/signals.hpp"

namespace console {

namespace {

constexpr int kEscapeDelayMs = 25;

InputEvent Event(InputEvent::Kind kind, int status = 0)
{
    InputEvent e;
    e.kind = kind;
    e.exitStatus = status;
    return e;
}

}  // namespace

ScriptedPort::ScriptedPort(int inputFd, std::FILE* output) : inputFd_(inputFd), output_(output)
{
    CatchSignals(false);
    // A reader of the screens that goes away must not kill the run before its files are safe.
    std::signal(SIGPIPE, SIG_IGN);
}

std::uint64_t ScriptedPort::milliseconds()
{
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void ScriptedPort::present(const Crt& screen)
{
    std::string dump = kScreenDumpHeader;
    dump += '\n';
    for (int y = 0; y < kScreenRows; ++y) {
        dump += ScreenRowText(screen, y);
        dump += '\n';
    }
    if (dump == lastDump_) return;
    std::fwrite(dump.data(), 1, dump.size(), output_);
    std::fflush(output_);
    lastDump_ = std::move(dump);
}

bool ScriptedPort::readInput(int timeoutMs)
{
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {SignalDescriptor(), POLLIN, 0}};
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
    if (ready <= 0) return false;
    if (fds[1].revents & POLLIN) DrainSignalDescriptor();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
        char bytes[4096];
        const ssize_t count = read(inputFd_, bytes, sizeof bytes);
        if (count > 0) {
            decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            inputEnded_ = true;
        }
    }
    return true;
}

std::optional<InputEvent> ScriptedPort::decoded(bool complete)
{
    while (auto event = decoder_.next(complete))
        if (event->kind != InputEvent::Kind::Mouse) return event;
    return std::nullopt;
}

std::optional<InputEvent> ScriptedPort::waitForInput(int timeoutMs, bool inputAwaited)
{
    const std::uint64_t start = milliseconds();
    const bool unlimited = timeoutMs < 0;
    const std::uint64_t deadline = start + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    // When the bytes waiting may still be the start of a longer sequence, and since when.
    std::optional<std::uint64_t> ambiguousSince;
    for (;;) {
        if (int status = TerminationStatus()) return Event(InputEvent::Kind::Interrupt, status);
        if (auto event = decoded(inputEnded_)) return event;
        const std::uint64_t now = milliseconds();
        if (inputEnded_) {
            if (inputAwaited || unlimited) return Event(InputEvent::Kind::EndOfInput);
            if (now >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(deadline - now));
            continue;
        }
        if (decoder_.pending()) {
            if (!ambiguousSince) ambiguousSince = now;
            if (now >= *ambiguousSince + kEscapeDelayMs) {
                if (auto event = decoded(true)) return event;
                ambiguousSince.reset();
                continue;
            }
        } else {
            ambiguousSince.reset();
        }
        if (!unlimited && now >= deadline) return std::nullopt;
        std::uint64_t wait = unlimited ? UINT64_MAX : deadline - now;
        if (ambiguousSince) wait = std::min<std::uint64_t>(wait, *ambiguousSince + kEscapeDelayMs - now);
        const int timeout = wait == UINT64_MAX ? -1 : static_cast<int>(std::min<std::uint64_t>(wait, 1000000));
        readInput(timeout);
    }
}

void ScriptedPort::shutdown() { std::fflush(output_); }

}  // namespace console
