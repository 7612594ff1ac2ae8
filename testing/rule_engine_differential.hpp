// The rule table against the rules as they stood before it (RuleEngine::Legacy): one page
// converted by each with the same options, and what differs between the two, byte for byte: the
// output, the anchors as a listener is told of them, the diagnostics, the count of anchors, a
// refusal of the page. The choices of book forms, addresses and charsets both the differential
// test and the fuzz target run with. It goes when the legacy parser goes.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "citation/core/address_template.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/chunked_conversion.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/page_encoding.hpp"
#include "testing/anchor_lines.hpp"
#include "testing/byte_difference.hpp"
#include "testing/page_transcoding.hpp"
#include "testing/shrink.hpp"

namespace citation::testing {

// The book forms of a families list as --books builds them, for addresses with {page} and for
// those without it (which link the books that have no page on the site too).
struct FormsChoice {
    std::string name;
    std::shared_ptr<const BookForms> forms;  // nullptr: the house table alone
    std::shared_ptr<const BookForms> pageless;
};

// A user's forms for --book-forms: a numbered one, one of several words, a few short ones.
inline constexpr std::string_view kUserForms =
    "Genesis\tGen\nSkutky apo\xC5\xA1tol\xC5\xAF\tActs\n1 Kr\xC3\xA1l\t1Kgs\n"
    "Zjv\tRev\nMdr\tWis\n";

inline FormsChoice FormsFor(std::string_view families, std::string_view userTsv = {})
{
    std::string name(families);
    if (!userTsv.empty()) name += " and a user's forms";
    return {name, BookFormsFor(families, userTsv, false), BookFormsFor(families, userTsv, true)};
}

// Every family alone, all of them, and all of them after a user's forms.
inline const std::vector<FormsChoice>& AllFormsChoices()
{
    static const std::vector<FormsChoice> choices = {FormsFor("table"), FormsFor("ecumenical"), FormsFor("catholic"),
                                                     FormsFor("names"), FormsFor("all"),        FormsFor("all", kUserForms)};
    return choices;
}

// The addresses: relative, absolute on another host, and from templates as --url gives them, one
// with {page} and one without (which takes the pageless forms).
struct AddressChoice {
    bool cesta;
    const AddressTemplate* address;
    bool pageless;
};

inline std::span<const AddressChoice> AllAddressChoices()
{
    static const AddressTemplate pages("/bible/{page}.html[#{chapter}[:{verse}]]");
    static const AddressTemplate osis("https://example.cz/bible/{osis}[/{chapter}][#v{verse}]");
    static const AddressChoice choices[] = {
        {false, nullptr, false}, {true, nullptr, false}, {false, &pages, false}, {false, &osis, true}};
    return choices;
}

inline const char* CharsetName(Charset c)
{
    return c == Charset::Utf8 ? "UTF-8" : c == Charset::Iso88592 ? "ISO-8859-2" : "Windows-1250";
}

// A page as the conversion is given it: its bytes and the charset they are read in (unset: the
// one the page's own bytes tell).
struct PageVersion {
    std::string bytes;
    std::optional<Charset> charset;
};

// The page as it is, or written again in another charset and read in that one.
inline PageVersion PageIn(std::string_view page, std::optional<Charset> charset)
{
    if (!charset) return {std::string(page), std::nullopt};
    const PageCharset own = DetectPageCharset({reinterpret_cast<const std::uint8_t*>(page.data()), page.size()});
    return {InCharset(page, own.Readable() ? own.charset : Charset::Windows1250, *charset), charset};
}

// How both engines convert a page.
struct EngineCase {
    const BookForms* forms = nullptr;
    std::string formsName = "table";
    TokenTests tests = TokenTests::Fast;
    std::optional<Charset> charset;
    bool cesta = false;
    const AddressTemplate* address = nullptr;
    unsigned threads = 1;
    // More than 0: ConvertInChunks on the calling thread, a chunk beginning every that many bytes
    // (the fast token tests only).
    std::size_t chunkEvery = 0;

    std::string Describe() const
    {
        std::string d =
            "--books=" + formsName + (tests == TokenTests::Reference ? ", reference token tests" : ", fast token tests");
        d += charset ? std::string(", read as ") + CharsetName(*charset) : std::string(", charset from the page");
        d += address ? ", --url " + address->text() : cesta ? ", absolute addresses" : ", relative addresses";
        if (threads > 1) d += ", " + std::to_string(threads) + " threads";
        if (chunkEvery > 0) d += ", in chunks of " + std::to_string(chunkEvery) + " bytes";
        return d;
    }
};

// What one engine did with a page.
struct EngineRun {
    std::string output;
    std::string anchors;
    std::string diagnostics;
    std::size_t count = 0;
    std::string refused;  // why the page was refused, when it was
};

class DiagnosticLines : public DiagnosticReporter {
public:
    void Report(const Odkaz&, Pozice od0, Pozice do0) override
    {
        lines += std::to_string(od0) + ' ' + std::to_string(do0) + '\n';
    }
    std::string lines;
};

inline EngineRun RunEngine(std::string_view page, const EngineCase& c, RuleEngine engine)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(page.data()), page.size());
    EngineRun run;
    AnchorLines anchors;
    DiagnosticLines diagnostics;
    MemorySink sink;
    try {
        if (c.chunkEvery > 0 && c.tests == TokenTests::Fast) {
            // As Convert sets the state up, with the chunks' starts of the case.
            Odkaz s;
            InitOdkaz(s);
            LoadInput(s, bytes, c.charset ? *c.charset : ReadableCharset(bytes));
            s.cesta = c.cesta;
            s.forms = c.forms;
            s.address = c.address;
            s.engine = engine;
            std::vector<std::size_t> starts;
            for (std::size_t at = c.chunkEvery; at < page.size(); at += c.chunkEvery) starts.push_back(at);
            LinkOutput out{sink, &diagnostics, BaseAddress("bible.test"), {}, &anchors, c.address};
            ConvertInChunks(s, out, 0, starts);
            run.count = out.anchors;
        } else {
            ConversionOptions options;
            options.cesta = c.cesta;
            options.host = "bible.test";
            options.tests = c.tests;
            options.engine = engine;
            options.diagnostics = &diagnostics;
            options.listener = &anchors;
            options.address = c.address;
            options.forms = c.forms;
            options.threads = c.threads;
            options.charset = c.charset;
            run.count = Convert(bytes, sink, options);
        }
    } catch (const CharsetError& e) {
        run.refused = e.what();
    }
    run.output = sink.bytes();
    run.anchors = std::move(anchors.lines);
    run.diagnostics = std::move(diagnostics.lines);
    return run;
}

// Empty when both engines do the same with the page; else what differs, the two around the
// first byte where they part. anchors, when given, is told how many anchors the legacy parser wrote.
inline std::string EngineDifference(std::string_view page, const EngineCase& c, std::size_t* anchors = nullptr)
{
    const EngineRun table = RunEngine(page, c, RuleEngine::Table);
    const EngineRun legacy = RunEngine(page, c, RuleEngine::Legacy);
    if (anchors) *anchors += legacy.count;
    std::string d;
    auto compare = [&](const char* what, const std::string& a, const std::string& b) {
        if (a != b)
            d +=
                std::string("the ") + what + " differ: " + odkaz_testing::DescribeFirstDifference("legacy", a, "table", b) + "\n";
    };
    compare("outputs", legacy.output, table.output);
    compare("anchors told to the listener (offset, length, book, chapter:verse, address, OSIS)", legacy.anchors, table.anchors);
    compare("diagnostics", legacy.diagnostics, table.diagnostics);
    compare("refusals", legacy.refused, table.refused);
    if (legacy.count != table.count)
        d += "the counts of anchors differ: legacy " + std::to_string(legacy.count) + ", table " + std::to_string(table.count) +
            "\n";
    return d;
}

// Empty when both engines do the same with the page; else the case, the smallest input found that
// still shows a difference (as a C string literal), and that input's difference. A difference
// that shows only on threads, on a page too large to shrink alike, is told for the page itself.
inline std::string ReportDifference(const std::string& page, const EngineCase& c, std::size_t budget = 20000)
{
    std::string difference = EngineDifference(page, c);
    if (difference.empty()) return {};
    std::string report = "the rule table and the legacy parser differ with " + c.Describe() + "\n";
    EngineCase alone = c;
    alone.threads = 1;
    if (c.threads > 1 && EngineDifference(page, alone).empty())
        return report + "(only on threads: the page of " + std::to_string(page.size()) + " bytes is not shrunk)\n" + difference;
    const odkaz_testing::Shrunk s = odkaz_testing::Shrink(
        page, [&](const std::string& p) { return !EngineDifference(p, alone).empty(); }, budget);
    report += "the smallest input found (" + std::to_string(s.input.size()) + " of " + std::to_string(page.size()) + " bytes, " +
        std::to_string(s.tries) + " tries" + (s.smallest ? "" : ", the budget spent before the end") + "):\n\"" +
        odkaz_testing::Escaped(s.input) + "\"\n";
    return report + EngineDifference(s.input, alone);
}

}  // namespace citation::testing
