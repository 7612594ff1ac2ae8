// libFuzzer target over the conversion: for any input, and with and without the absolute address,
// removing the inserted anchors gives the input back, the diagnostic never fires, a second run
// over the output changes nothing, and the fast path writes what the reference path writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "citation/core/conversion.hpp"
#include "testing/conversion_invariant.hpp"

namespace {

void Require(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    for (bool cesta : {false, true}) {
        citation::testing::InvariantSink sink(input);
        citation::testing::CountingDiagnostics diagnostics;
        citation::ConversionOptions options;
        options.cesta = cesta;
        options.diagnostics = &diagnostics;
        citation::Convert(input, sink, options);
        Require(sink.Holds());
        Require(diagnostics.count == 0);

        options.diagnostics = nullptr;
        Require(citation::ConvertToString(sink.output(), options) == sink.output());

        options.tests = citation::TokenTests::Reference;
        const std::string page(reinterpret_cast<const char*>(data), size);
        Require(citation::ConvertToString(page, options) == sink.output());
    }
    return 0;
}
