// The rule table gives what the rules as they stood before it give (RuleEngine::Legacy), byte for
// byte: the output, the anchors as the listener is told of them, the diagnostics. Over every case
// of the case tables and the fuzz corpus (fuzz/seeds, fuzz/corpus), pages of every form of every
// family, the real pages of ODKAZ_REALDATA, generated pages, and large pages on threads; with
// each family of book forms, all of them and a user's forms; both token tests; the page as it is
// and written again in Windows-1250, UTF-8 and ISO-8859-2; relative, absolute and templated
// addresses; whole and in chunks. A difference is told with the smallest input found that still
// shows it. It goes when the legacy parser goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/page_generator.hpp"
#include "citation/core/bible_books.hpp"
#include "citation/core/book_forms.hpp"
#include "testing/generated_page.hpp"
#include "testing/rule_engine_differential.hpp"

namespace citation {
namespace {

using testing::EngineCase;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files of a folder, in the order of their names.
std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& folder, std::string_view extension = {})
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path RealDataFolder()
{
    const char* set = std::getenv("ODKAZ_REALDATA");
    return set ? set : ODKAZ_SOURCE_DIR "/../shared/realdata";
}

// The ways a numbered form ("1 Kor") is written in pages; a form without a number as it is.
std::vector<std::string> Writings(std::string_view form)
{
    if (form.size() < 3 || form[0] < '1' || form[0] > '5' || form[1] != ' ') return {std::string(form)};
    const std::string n(1, form[0]), rest(form.substr(2));
    constexpr const char* kRoman[] = {"I", "II", "III", "IV", "V"};
    const std::string roman = kRoman[form[0] - '1'];
    return {n + " " + rest,      n + ". " + rest,    n + "." + rest,     n + rest,
            roman + ". " + rest, roman + "." + rest, n + "&nbsp;" + rest};
}

// One UTF-8 page that cites every written form of the forms given, each on a line of its own, in
// the shapes the rules tell apart: chapter and verse, ranges and lists, a chapter alone, the book
// against its chapter, numbers a book does not hold.
std::string PageOfForms(const std::vector<std::string>& forms)
{
    std::string page = "<meta charset=\"utf-8\">\n";
    for (const std::string& form : forms)
        for (const std::string& w : Writings(form))
            page += "<p>Viz " + w + " 1,1 dnes; " + w + " 2,3-5.7 a " + w + "&nbsp;3. (" + w + "5,1; 6:2n) " + w + " 150,200 " +
                w + ".</p>\n";
    return page;
}

class RuleEngineDifferential : public ::testing::TestWithParam<std::size_t> {
protected:
    const testing::FormsChoice& Forms() const { return testing::AllFormsChoices()[GetParam()]; }

    // Compares the engines over the page in every case: as it is and in each other charset, for
    // every address, with both token tests, and in chunks of chunkEvery bytes. On the first
    // difference the test fails with its report, and false is returned.
    bool Same(const std::string& page, const std::string& name, std::size_t chunkEvery)
    {
        const PageCharset own = DetectPageCharset({reinterpret_cast<const std::uint8_t*>(page.data()), page.size()});
        for (std::optional<Charset> charset : {std::optional<Charset>(), std::optional(Charset::Windows1250),
                                               std::optional(Charset::Utf8), std::optional(Charset::Iso88592)}) {
            if (charset && own.Readable() && *charset == own.charset) continue;  // the page as it is
            const testing::PageVersion version = testing::PageIn(page, charset);
            for (const testing::AddressChoice& address : testing::AllAddressChoices()) {
                EngineCase c;
                c.formsName = Forms().name;
                c.forms = (address.pageless ? Forms().pageless : Forms().forms).get();
                c.charset = version.charset;
                c.cesta = address.cesta;
                c.address = address.address;
                EngineCase reference = c, chunks = c;
                reference.tests = TokenTests::Reference;
                chunks.chunkEvery = chunkEvery;
                for (const EngineCase& each : {c, reference, chunks}) {
                    if (!testing::EngineDifference(version.bytes, each, &anchors_).empty()) {
                        ADD_FAILURE() << name << ": " << testing::ReportDifference(version.bytes, each);
                        return false;
                    }
                }
            }
        }
        return true;
    }

    std::size_t anchors_ = 0;  // how many anchors the legacy parser wrote in the comparisons
};

TEST_P(RuleEngineDifferential, CaseTablesAndFuzzCorpus)
{
    // fuzz/seeds holds the inputs of every case table (fuzz/seeds.sh), fuzz/corpus the fuzz
    // target's hand-made seeds.
    std::vector<std::filesystem::path> files = FilesOf(ODKAZ_SOURCE_DIR "/fuzz/seeds");
    ASSERT_GT(files.size(), 100u) << "the case tables' seeds are not in " ODKAZ_SOURCE_DIR "/fuzz/seeds";
    for (const std::filesystem::path& f : FilesOf(ODKAZ_SOURCE_DIR "/fuzz/corpus")) files.push_back(f);
    for (const std::filesystem::path& file : files) {
        const std::string page = ReadFile(file);
        if (!Same(page, file.filename().string(), 1 + page.size() % 5)) return;
    }
    EXPECT_GT(anchors_, 20u);
}

TEST_P(RuleEngineDifferential, EveryFormOfEveryFamily)
{
    std::vector<std::string> forms;
    for (const TableAbbreviation& a : TableAbbreviations()) forms.emplace_back(a.plain);
    for (BookFamily family : {BookFamily::Ecumenical, BookFamily::Catholic, BookFamily::Names})
        for (const BookFormRecord& r : FamilyForms(family)) forms.emplace_back(r.form);
    for (const UserBookForm& u : ParseBookFormsTsv(testing::kUserForms)) forms.push_back(u.form);
    // In pages of a few dozen forms each, so that each comparison is small.
    for (std::size_t first = 0; first < forms.size(); first += 40) {
        const std::vector<std::string> some(forms.begin() + first, forms.begin() + std::min(forms.size(), first + 40));
        if (!Same(PageOfForms(some), "the forms from " + some.front(), 97)) return;
    }
    EXPECT_GT(anchors_, 10000u);
}

TEST_P(RuleEngineDifferential, RealPages)
{
    const std::vector<std::filesystem::path> pages = FilesOf(RealDataFolder(), ".htm");
    if (pages.empty()) GTEST_SKIP() << "no real pages in " << RealDataFolder() << " (set ODKAZ_REALDATA)";
    for (const std::filesystem::path& path : pages) {
        const std::string page = ReadFile(path);
        if (!Same(page, path.filename().string(), page.size() / 13 + 1)) return;
    }
    EXPECT_GT(anchors_, 0u);
}

TEST_P(RuleEngineDifferential, GeneratedPages)
{
    std::mt19937 rng(20270103);
    for (int round = 0; round < 1500; ++round) {
        const std::string page = testing::GeneratePage(rng, round % 3 == 0, Forms().forms != nullptr);
        if (!Same(page, "generated page " + std::to_string(round), 1 + rng() % (page.size() + 1))) return;
    }
    EXPECT_GT(anchors_, 1000u);
}

// Pages large enough to be converted in chunks on threads (ConvertLoaded), in each charset; with
// the house table's addresses and a template's.
TEST_P(RuleEngineDifferential, LargePagesOnThreads)
{
    std::vector<std::pair<std::string, std::string>> pages;
    pages.emplace_back("the benchmarks' page", bench::GeneratePage(kChunkedFrom + (1 << 20), 5));
    std::mt19937 rng(20270104);
    std::string generated;
    while (generated.size() < kChunkedFrom + (1 << 19)) generated += testing::GeneratePage(rng, false, true) + "\r\n";
    pages.emplace_back("generated pages", std::move(generated));
    // The real pages in Windows-1250 and those in UTF-8, each set repeated to the size.
    for (bool windows1250 : {true, false}) {
        std::vector<std::string> texts;
        for (const std::filesystem::path& path : FilesOf(RealDataFolder(), ".htm"))
            if ((path.filename().string().find(".cp1250.") != std::string::npos) == windows1250) texts.push_back(ReadFile(path));
        std::string real;
        while (!texts.empty() && real.size() < kChunkedFrom + (1 << 19))
            for (const std::string& text : texts) real += text;
        if (!real.empty())
            pages.emplace_back(windows1250 ? "the real pages in Windows-1250" : "the real pages in UTF-8", std::move(real));
    }
    for (const auto& [name, page] : pages)
        for (std::optional<Charset> charset :
             {std::optional<Charset>(), std::optional(Charset::Utf8), std::optional(Charset::Iso88592)}) {
            const testing::PageVersion version = testing::PageIn(page, charset);
            for (const testing::AddressChoice& address : {testing::AllAddressChoices()[0], testing::AllAddressChoices()[3]}) {
                EngineCase c;
                c.formsName = Forms().name;
                c.forms = (address.pageless ? Forms().pageless : Forms().forms).get();
                c.charset = version.charset;
                c.address = address.address;
                c.threads = 4;
                if (!testing::EngineDifference(version.bytes, c, &anchors_).empty()) {
                    ADD_FAILURE() << name << ": " << testing::ReportDifference(version.bytes, c);
                    return;
                }
            }
        }
    EXPECT_GT(anchors_, 10000u);
}

INSTANTIATE_TEST_SUITE_P(Books, RuleEngineDifferential, ::testing::Range<std::size_t>(0, testing::AllFormsChoices().size()),
                         [](const auto& info) {
                             std::string name = testing::AllFormsChoices()[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace citation
