// libFuzzer target over the conversion: for any input, with and without the absolute address and
// with every family of book forms,
// removing the inserted anchors gives the input back, the diagnostic never fires, a second run
// over the output changes nothing, the fast path writes what the reference path writes, and the
// conversion in chunks (their starts drawn from the input's own bytes, chunks down to one byte)
// writes what the item loop writes alone. A page in a charset it cannot read is refused whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "citation/core/book_lookup.hpp"
#include "citation/core/chunked_conversion.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/page_bytes.hpp"
#include "citation/core/page_encoding.hpp"
#include "plinto/text/code_pages.hpp"
#include "testing/conversion_invariant.hpp"

namespace {

void Require(bool holds)
{
    if (!holds) std::abort();
}

// Chunk starts from the input: a small generator seeded by its bytes, sizes from one byte up.
std::vector<std::size_t> ChunkStartsFor(std::span<const std::uint8_t> input)
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::uint8_t c : input) state = (state ^ c) * 0x100000001B3ull;
    auto next = [&state] {
        state ^= state >> 33;
        state *= 0xFF51AFD7ED558CCDull;
        state ^= state >> 33;
        return state;
    };
    std::vector<std::size_t> starts;
    const std::size_t most = input.size() < 2 ? 1 : 1 + next() % input.size();
    for (std::size_t at = 1 + next() % most; at < input.size(); at += 1 + next() % most) starts.push_back(at);
    return starts;
}

std::string ConvertInChunksToString(std::span<const std::uint8_t> input, const citation::ConversionOptions& options)
{
    citation::Odkaz s;
    citation::InitOdkaz(s);
    citation::LoadInput(s, input);
    s.cesta = options.cesta;
    s.forms = options.forms;
    citation::MemorySink sink;
    citation::LinkOutput out{sink, nullptr, citation::BaseAddress(options.host), {}, nullptr, options.address};
    citation::ConvertInChunks(s, out, 0, ChunkStartsFor(input));
    return sink.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    static const std::shared_ptr<const citation::BookForms> all = citation::BookFormsFor("all", {}, false);
    if (!citation::DetectPageCharset(input).Readable()) {
        // Refused whole, before anything is written.
        citation::MemorySink sink;
        try {
            citation::Convert(input, sink);
            std::abort();
        } catch (const citation::CharsetError&) {
        }
        Require(sink.bytes().empty());
        return 0;
    }
    // An ISO-8859-2 page is checked in its Windows-1250 reading, where the anchors' texts are the
    // input's own bytes; its own conversion is that one's, mapped back.
    const bool iso = citation::DetectPageCharset(input).charset == citation::Charset::Iso88592;
    std::vector<std::uint8_t> reading(input.begin(), input.end());
    if (iso) citation::ReadIso88592AsWindows1250(reading.data(), reading.size(), reading.data());
    for (int run = 0; run < 3; ++run) {
        const bool cesta = run == 1;
        citation::testing::InvariantSink sink(reading);
        citation::testing::CountingDiagnostics diagnostics;
        citation::ConversionOptions options;
        options.cesta = cesta;
        options.forms = run == 2 ? all.get() : nullptr;  // every family of book forms
        options.diagnostics = &diagnostics;
        if (iso) options.charset = citation::Charset::Windows1250;
        citation::Convert(reading, sink, options);
        Require(sink.Holds());
        Require(diagnostics.count == 0);
        std::string output = sink.output();
        if (iso) {
            auto* bytes = reinterpret_cast<std::uint8_t*>(output.data());
            citation::MapBytes(bytes, output.size(), bytes, plinto::Windows1250ToIso88592());
        }

        options.diagnostics = nullptr;
        options.charset.reset();
        Require(citation::ConvertToString(output, options) == output);
        Require(ConvertInChunksToString(input, options) == output);

        options.tests = citation::TokenTests::Reference;
        const std::string page(reinterpret_cast<const char*>(data), size);
        Require(citation::ConvertToString(page, options) == output);
    }
    return 0;
}
