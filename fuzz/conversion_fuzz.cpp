// libFuzzer target over the conversion: for any input, with and without the absolute address and
// with every family of book forms,
// removing the inserted anchors gives the input back, the diagnostic never fires, a second run
// over the output changes nothing, and the fast path writes what the reference path writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "citation/core/book_lookup.hpp"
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
    static const std::shared_ptr<const citation::BookForms> all = citation::BookFormsFor("all", {}, false);
    for (int run = 0; run < 3; ++run) {
        const bool cesta = run == 1;
        citation::testing::InvariantSink sink(input);
        citation::testing::CountingDiagnostics diagnostics;
        citation::ConversionOptions options;
        options.cesta = cesta;
        options.forms = run == 2 ? all.get() : nullptr;  // every family of book forms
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
