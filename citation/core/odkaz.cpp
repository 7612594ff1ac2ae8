// The linker's state: its start values, and loading an input into it.
#include "citation/core/odkaz.hpp"

#include <algorithm>
#include <utility>

#include "citation/core/books.hpp"
#include "citation/core/page_bytes.hpp"
#include "citation/core/page_encoding.hpp"
#include "citation/core/utf8.hpp"

namespace citation {

void InitOdkaz(Odkaz& state)
{
    Zkratky();
    state.uk1 = 1;
    state.uk2 = -1;
    state.od = 1;
}

namespace {

// Every part afresh but the answer and the book forms, the buffer empty.
void Rewind(Odkaz& state)
{
    Cite cite;
    cite.forms = state.forms;
    Copy copy;
    copy.cesta = state.cesta;
    state = Odkaz{{}, {}, std::move(cite), copy, {}};
}

// Bytes read as encoding, of a page in charset.
void View(Odkaz& state, std::span<const std::uint8_t> input, Charset charset)
{
    state.pole = input;
    state.pocet = static_cast<Pozice>(input.size());
    state.charset = charset;
    state.encoding = EncodingOf(charset);
    // A byte-order mark belongs to no item.
    state.nextItem = 1 + static_cast<Pozice>(ByteOrderMarkLength(input.data(), input.size()));
}

}  // namespace

void LoadInput(Odkaz& state, std::vector<std::uint8_t>&& bytes)
{
    const Charset charset = ReadableCharset(bytes);
    Rewind(state);
    state.storage = std::move(bytes);
    if (charset == Charset::Iso88592) ReadIso88592AsWindows1250(state.storage.data(), state.storage.size(), state.storage.data());
    View(state, state.storage, charset);
}

void LoadInput(Odkaz& state, std::span<const std::uint8_t> input) { LoadInput(state, input, ReadableCharset(input)); }

void LoadInput(Odkaz& state, std::span<const std::uint8_t> input, Charset charset)
{
    Rewind(state);
    if (charset == Charset::Iso88592) {
        state.storage.resize(input.size());
        ReadIso88592AsWindows1250(input.data(), input.size(), state.storage.data());
        input = state.storage;
    }
    View(state, input, charset);
}

void LoadInputInPlace(Odkaz& state, std::span<std::uint8_t> input, Charset charset)
{
    Rewind(state);
    if (charset == Charset::Iso88592) ReadIso88592AsWindows1250(input.data(), input.size(), input.data());
    View(state, input, charset);
}

void WatchProgress(Odkaz& state, ProgressWatch* watch)
{
    state.watch = watch;
    state.stopped = false;
    state.nextWatch = watch ? 0 : INT64_MAX;
}

bool AskWatch(Odkaz& state, Pozice at)
{
    // Often enough for a bar that moves smoothly and a stop within milliseconds.
    constexpr Pozice kWatchStep = 256 * 1024;
    if (state.stopped) return false;
    if (!state.watch) {
        state.nextWatch = INT64_MAX;
        return true;
    }
    state.nextWatch = at + kWatchStep;
    if (!state.watch->Continue(static_cast<std::size_t>(std::max<Pozice>(at, 0)), static_cast<std::size_t>(state.pocet))) {
        state.stopped = true;
        state.nextWatch = -1;  // every later question is answered at once
    }
    return !state.stopped;
}

}  // namespace citation
