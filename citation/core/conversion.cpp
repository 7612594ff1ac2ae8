// The conversion of a loaded input, item loop and tail, and of a buffer with a state of its own.
#include "citation/core/conversion.hpp"

#include <algorithm>

#include "citation/core/block_output.hpp"
#include "citation/core/chunked_conversion.hpp"
#include "citation/core/item_loop.hpp"
#include "citation/core/page_bytes.hpp"
#include "citation/core/page_encoding.hpp"

namespace citation {

namespace {

// Ends the loop only at the buffer's end or when the watch stops it; the tail must come second,
// since it starts at the copy position the loop's anchors leave behind.
void ConvertItems(Odkaz& s, LinkOutput& out, TokenTests tests)
{
    ItemLoop(s, out, tests, s.pole.size());
    WriteTail(s, out);
}

}  // namespace

void Preved(Odkaz& s, LinkOutput& out, TokenTests tests)
{
    // Only an ISO-8859-2 page needs the wrapping output below; other charsets write straight to
    // out.
    if (s.charset != Charset::Iso88592) return ConvertItems(s, out, tests);
    Iso88592Output page(out);
    ConvertItems(s, page.out(), tests);
}

void WriteTail(Odkaz& s, LinkOutput& out)
{
    // In pieces, so that the watch follows it too.
    constexpr Pozice kTailPiece = 1 << 20;
    // Positions are 1-based: with od 1 and pocet 2,500,000 the pieces are 1,048,576, 1,048,576 and
    // 402,848 bytes. With od past pocet nothing is written.
    for (Pozice at = s.od; at <= s.pocet && KeepConverting(s, at - 1); at += kTailPiece)
        WriteBlock(out.g, s.pole.data() + (at - 1), static_cast<std::size_t>(std::min(kTailPiece, s.pocet - at + 1)));
}

void ConvertLoaded(Odkaz& s, LinkOutput& out, unsigned threads, TokenTests tests)
{
    // Chunks need the fast tests, because ItemLoop asks its hook only after a skip, which the
    // reference path never makes.
    if (threads > 1 && tests == TokenTests::Fast && s.pole.size() >= kChunkedFrom)
        ConvertInChunks(s, out, threads, ChunkStarts(s.pole.size(), threads));
    else
        Preved(s, out, tests);
}

namespace {

std::size_t ConvertState(Odkaz& s, Sink& sink, const ConversionOptions& options)
{
    s.cesta = options.cesta;
    s.forms = options.forms;
    // The parser's looks past an item read the template from the state, so it is set here as well
    // as in out.
    s.address = options.address;
    WatchProgress(s, options.watch);
    LinkOutput out{sink, options.diagnostics, BaseAddress(options.host), {}, options.listener, options.address};
    ConvertLoaded(s, out, options.threads, options.tests);
    return out.anchors;
}

}  // namespace

std::size_t Convert(std::span<const std::uint8_t> input, Sink& sink, const ConversionOptions& options)
{
    Odkaz s;
    InitOdkaz(s);
    LoadInput(s, input, options.charset ? *options.charset : ReadableCharset(input));
    return ConvertState(s, sink, options);
}

std::size_t ConvertInPlace(std::span<std::uint8_t> input, Sink& sink, const ConversionOptions& options)
{
    Odkaz s;
    InitOdkaz(s);
    // The charset is settled before loading, which may rewrite the bytes it is judged by.
    LoadInputInPlace(s, input, options.charset ? *options.charset : ReadableCharset(input));
    return ConvertState(s, sink, options);
}

std::string ConvertToString(std::string_view input, const ConversionOptions& options)
{
    MemorySink sink;
    // A quarter more leaves room for the anchors: 1000 bytes reserve 1250.
    sink.Reserve(input.size() + input.size() / 4);
    Convert(std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), sink, options);
    return sink.bytes();
}

}  // namespace citation
