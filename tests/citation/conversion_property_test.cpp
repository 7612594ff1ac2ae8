// Generated pages full of citations, markup, entities, Czech words and stray bytes: every
// conversion gives the input back when its anchors are removed, never reaches the diagnostic,
// changes nothing when run again over its own output, and the table lookups agree with the
// String255 token tests.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "citation/core/conversion.hpp"
#include "testing/conversion_invariant.hpp"

namespace citation {
namespace {

std::string GeneratePage(std::mt19937& rng, bool utf8)
{
    static const std::vector<std::string> books1250 = {"Gn",
                                                       "Mt",
                                                       "1K",
                                                       "3Jan",
                                                       "\x8E",
                                                       "P\xF8",
                                                       "\xD8",
                                                       "\x8E"
                                                       "d",
                                                       "Sk",
                                                       "Daniel",
                                                       "J",
                                                       "Zj",
                                                       "2Kr",
                                                       "Iz",
                                                       "gn",
                                                       "Lukáš"};
    static const std::vector<std::string> booksUtf8 = {"Gn",
                                                       "Mt",
                                                       "1K",
                                                       "\xC5\xBD",
                                                       "P\xC5\x99",
                                                       "\xC5\x98",
                                                       "\xC5\xBD"
                                                       "d",
                                                       "Sk",
                                                       "Lk",
                                                       "1Kr"};
    static const std::vector<std::string> pieces = {" ",
                                                    " ",
                                                    " ",
                                                    "  ",
                                                    "\r\n",
                                                    "\t",
                                                    "\f",
                                                    "(",
                                                    ")",
                                                    ";",
                                                    ",",
                                                    ".",
                                                    "-",
                                                    ":",
                                                    "<",
                                                    ">",
                                                    "[",
                                                    "]",
                                                    "*",
                                                    "^",
                                                    "~",
                                                    "#",
                                                    "+",
                                                    "&nbsp;",
                                                    "&#160;",
                                                    "&#xA0;",
                                                    "&amp;",
                                                    "&",
                                                    "<P>",
                                                    "</p>",
                                                    "<br />",
                                                    "<a href=\"x\">",
                                                    "</a>",
                                                    "<!-- Gn 1,2 -->",
                                                    "<script>Mt 5</script>",
                                                    "<title>",
                                                    "</title>",
                                                    "<IMG ALT=\"Gn 1,2\">",
                                                    "a",
                                                    "je",
                                                    "kniha",
                                                    "srv.",
                                                    "v.",
                                                    "\xE8ten\xED",
                                                    "$1F",
                                                    "+5",
                                                    "007",
                                                    "300",
                                                    "99999",
                                                    "20b",
                                                    "5nn",
                                                    "2v",
                                                    "1,",
                                                    "1,2",
                                                    "1,2-5.7",
                                                    "13,4.",
                                                    "10:32-34",
                                                    "\x96",
                                                    "\x97",
                                                    "\xA0",
                                                    "\xE2\x80\x93",
                                                    "\xC2\xA0",
                                                    "\xEF\xBB\xBF"};
    std::string page = utf8 ? "<meta charset=\"utf-8\">" : "";
    std::uniform_int_distribution<int> kind(0, 9), number(0, 400), any(0, 255);
    const auto& books = utf8 ? booksUtf8 : books1250;
    const int length = std::uniform_int_distribution<int>(0, 120)(rng);
    for (int k = 0; k < length; ++k) {
        switch (kind(rng)) {
        case 0: page += books[std::uniform_int_distribution<std::size_t>(0, books.size() - 1)(rng)]; break;
        case 1: {
            // A whole citation: book, chapter, and verses with their separators.
            static const std::vector<std::string> gaps = {" ", "&nbsp;", "\r\n", " (", "", "  "};
            static const std::vector<std::string> separators = {",", ", ", ".", "-", " - ", ":", "\x96", "; "};
            page += books[std::uniform_int_distribution<std::size_t>(0, books.size() - 1)(rng)];
            page += gaps[std::uniform_int_distribution<std::size_t>(0, gaps.size() - 1)(rng)];
            page += std::to_string(number(rng) % 60);
            for (int v = std::uniform_int_distribution<int>(0, 4)(rng); v > 0; --v) {
                page += separators[std::uniform_int_distribution<std::size_t>(0, separators.size() - 1)(rng)];
                page += std::to_string(number(rng) % 40);
            }
            break;
        }
        case 2:
        case 3:
        case 4: page += std::to_string(number(rng)); break;
        case 5: page += static_cast<char>(any(rng)); break;
        default: page += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)]; break;
        }
    }
    return page;
}

std::span<const std::uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

TEST(ConversionProperty, GeneratedPagesKeepEveryByteAndConvergeInOneRun)
{
    std::mt19937 rng(20261222);
    std::size_t anchors = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string page = GeneratePage(rng, round % 3 == 0);
        for (bool cesta : {false, true}) {
            testing::InvariantSink sink(Bytes(page));
            testing::CountingDiagnostics diagnostics;
            ConversionOptions options;
            options.cesta = cesta;
            options.diagnostics = &diagnostics;
            Convert(Bytes(page), sink, options);
            ASSERT_TRUE(sink.Holds()) << "input: " << page << "\noutput: " << sink.output();
            ASSERT_EQ(diagnostics.count, 0) << page;
            anchors += sink.anchors();

            const std::string again = ConvertToString(sink.output(), options);
            ASSERT_EQ(again, sink.output()) << "input: " << page;

            options.tests = TokenTests::Reference;
            options.diagnostics = nullptr;
            ASSERT_EQ(ConvertToString(page, options), sink.output()) << "input: " << page;
        }
    }
    EXPECT_GT(anchors, 4000u);  // the generator does produce citations
}

TEST(ConversionProperty, TheDefaultAddressesWrittenAsATemplateGiveTheSameBytes)
{
    const AddressTemplate relative("{page}.HTM[#{chapter}[:{verse}]]");
    const AddressTemplate absolute("http://bible.test/~mirtok/BIBLE/{page}.HTM[#{chapter}[:{verse}]]");
    std::mt19937 rng(20261223);
    for (int round = 0; round < 1000; ++round) {
        const std::string page = GeneratePage(rng, round % 3 == 0);
        for (bool cesta : {false, true}) {
            ConversionOptions options;
            options.cesta = cesta;
            options.host = "bible.test";
            const std::string expected = ConvertToString(page, options);
            options.address = cesta ? &absolute : &relative;
            options.cesta = !cesta;  // a template stands for the whole address, whatever the answer
            ASSERT_EQ(ConvertToString(page, options), expected) << "input: " << page;
        }
    }
}

}  // namespace
}  // namespace citation
