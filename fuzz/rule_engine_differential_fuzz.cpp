// libFuzzer target of the rule table against the rules as they stood before it (RuleEngine::Legacy):
// for any page, both write the same bytes, tell the listener of the same anchors and the
// diagnostic of the same places. The input's first two bytes choose how the page after them is
// converted; a difference is printed, shrunk, and aborts. It goes when the legacy parser goes.
//
// The first byte: bits 0-2 the book forms (AllFormsChoices: the table, each family, all of them,
// all after a user's forms; 6 and 7 are the table and the first family again), bits 3-4 the
// address (AllAddressChoices), bit 5 the reference token tests, bits 6-7 the charset (the page
// as it is, or written again in Windows-1250, UTF-8 or ISO-8859-2). The second byte: 0 to 127
// the page whole; 128 in chunks of a size drawn from the page's own bytes; above, in chunks of
// (byte - 128) bytes each, or more where that would make more than 24 (with the fast token tests;
// the reference ones convert it whole).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "testing/rule_engine_differential.hpp"

namespace {

// A chunk size from the page's bytes, from one byte up to the page's size.
std::size_t ChunkSizeOf(std::string_view page)
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (char c : page) state = (state ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ull;
    state ^= state >> 33;
    return 1 + static_cast<std::size_t>(state % (page.size() + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace citation;
    const std::uint8_t how = size > 0 ? data[0] : 0;
    const std::uint8_t chunks = size > 1 ? data[1] : 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + std::min<std::size_t>(size, 2),
                                 size - std::min<std::size_t>(size, 2));

    const testing::FormsChoice& forms = testing::AllFormsChoices()[(how & 7) % testing::AllFormsChoices().size()];
    const testing::AddressChoice& address = testing::AllAddressChoices()[(how >> 3) & 3];
    constexpr std::optional<Charset> kCharsets[] = {std::nullopt, Charset::Windows1250, Charset::Utf8, Charset::Iso88592};
    const testing::PageVersion page = testing::PageIn(input, kCharsets[how >> 6]);

    testing::EngineCase c;
    c.formsName = forms.name;
    c.forms = (address.pageless ? forms.pageless : forms.forms).get();
    c.cesta = address.cesta;
    c.address = address.address;
    c.tests = how & 0x20 ? TokenTests::Reference : TokenTests::Fast;
    c.charset = page.charset;
    // At most 24 chunks: each chunk's worker reads on past the chunk's end, so that a page of many
    // tiny chunks would cost as many conversions of the rest of the page.
    if (chunks >= 128)
        c.chunkEvery = std::max(page.bytes.size() / 24 + 1, chunks == 128 ? ChunkSizeOf(page.bytes) : chunks - 128u);

    const std::string report = testing::ReportDifference(page.bytes, c, 5000);
    if (!report.empty()) {
        std::fprintf(stderr, "%s", report.c_str());
        std::abort();
    }
    return 0;
}
