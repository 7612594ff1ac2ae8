// The unlinker gives back the page the program converted, byte for byte: on the benchmarks'
// generated pages and on the real pages of ODKAZ_REALDATA (../shared/realdata beside the project
// by default; skipped, saying so, where there are none), for every address form and with the
// families of book forms; on a large page converted in chunks too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/page_generator.hpp"
#include "citation/core/chunked_conversion.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/unlink.hpp"
#include "odkaz/odkaz.hpp"

namespace {

struct Form {
    const char* name;
    odkaz::Options options;
};

std::vector<Form> Forms()
{
    std::vector<Form> forms;
    for (const char* books : {"table", "all"}) {
        odkaz::Options relative;
        relative.books = books;
        odkaz::Options absolute = relative;
        absolute.absolute = true;
        odkaz::Options otherHost = absolute;
        otherHost.host = "bible.example.cz";
        odkaz::Options templated = relative;
        templated.url = "https://example.cz/bible/{osis}[/{chapter}][#v{verse}]";
        odkaz::Options pages = relative;
        pages.url = "/bible/{page}.html[#{chapter}[:{verse}]]";
        for (const Form& f : {Form{"relative", relative}, Form{"absolute", absolute}, Form{"other host", otherHost},
                              Form{"template", templated}, Form{"template of pages", pages}})
            forms.push_back({f.name, f.options});
    }
    return forms;
}

// For each form: the page holds no anchor of the program's own, converting it adds some, and
// unlinking that gives the page back.
void ExpectRoundTrip(const std::string& page, const std::string& name, bool anchorsExpected)
{
    for (const Form& form : Forms()) {
        SCOPED_TRACE(name + ", " + form.name + ", --books=" + form.options.books);
        ASSERT_EQ(odkaz::unlink(page, form.options), page);
        const std::string linked = odkaz::convert(page, form.options);
        if (anchorsExpected) {
            ASSERT_NE(linked, page);
        }
        // Compared without printing pages of many kilobytes.
        const std::string unlinked = odkaz::unlink(linked, form.options);
        EXPECT_TRUE(unlinked == page) << "the unlinked page differs from byte "
                                      << std::distance(
                                             page.begin(),
                                             std::mismatch(page.begin(), page.end(), unlinked.begin(), unlinked.end()).first);
    }
}

TEST(UnlinkProperty, GeneratedPages)
{
    for (std::uint64_t seed = 1; seed <= 4; ++seed)
        ExpectRoundTrip(bench::GeneratePage(256 << 10, seed), "seed " + std::to_string(seed), true);
    ExpectRoundTrip(bench::GenerateCitations(2000, 7), "citations only", true);
}

TEST(UnlinkProperty, RealPages)
{
    const char* set = std::getenv("ODKAZ_REALDATA");
    const std::filesystem::path folder = set ? set : ODKAZ_SOURCE_DIR "/../shared/realdata";
    std::vector<std::filesystem::path> pages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".htm") pages.push_back(entry.path());
    if (pages.empty()) GTEST_SKIP() << "no real pages in " << folder << " (set ODKAZ_REALDATA)";
    for (const std::filesystem::path& path : pages) {
        std::ifstream in(path, std::ios::binary);
        ExpectRoundTrip({std::istreambuf_iterator<char>(in), {}}, path.filename().string(), false);
    }
}

TEST(UnlinkProperty, LargePageConvertedAndUnlinkedInChunks)
{
    const std::string page = bench::GeneratePage(citation::kChunkedFrom * 2, 3);
    citation::ConversionOptions c;
    c.threads = 4;
    const std::string linked = citation::ConvertToString(page, c);
    ASSERT_NE(linked, page);
    citation::UnlinkOptions u;
    u.table = c;
    EXPECT_TRUE(citation::UnlinkToString(linked, u) == page);
}

}  // namespace
