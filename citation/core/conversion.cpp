// The item loop with its skip to the next book, the tail, and the conversion of a buffer with a
// state of its own.
#include "citation/core/conversion.hpp"

#include "citation/core/block_output.hpp"
#include "citation/core/scanner.hpp"

namespace citation {

void Preved(Odkaz& s, LinkOutput& out, TokenTests tests)
{
    for (;;) {
        // With no book in force nothing is linked until an item names one: the fast path passes
        // over the items before it without parsing them. The reference path parses every item, so
        // comparing the two checks the skip.
        if (tests == TokenTests::Fast && s.ret.empty()) SkipItemsBeforeBook(s);
        if (!DalsiPolozku(s)) break;
        ParseItem(s, out, tests);
    }
    const Pozice count = s.pocet - s.od + 1;
    Zapis(out.g, s.pole.data() + (s.od - 1), static_cast<std::size_t>(count > 0 ? count : 0));
}

void Convert(std::span<const std::uint8_t> input, Sink& sink, const ConversionOptions& options)
{
    Odkaz s;
    InitOdkaz(s);
    LoadInput(s, input);
    s.cesta = options.cesta;
    LinkOutput out{sink, options.diagnostics, BaseAddress(options.host), {}, options.listener, options.address};
    Preved(s, out, options.tests);
}

std::string ConvertToString(std::string_view input, const ConversionOptions& options)
{
    MemorySink sink;
    sink.Reserve(input.size() + input.size() / 4);
    Convert(std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), sink, options);
    return sink.bytes();
}

}  // namespace citation
