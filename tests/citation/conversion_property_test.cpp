// Generated pages full of citations, markup, entities, Czech words and stray bytes: every
// conversion gives the input back when its anchors are removed, never reaches the diagnostic,
// changes nothing when run again over its own output, and the table lookups agree with the
// String255 token tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "citation/core/book_lookup.hpp"
#include "citation/core/chunked_conversion.hpp"
#include "citation/core/conversion.hpp"
#include "testing/anchor_lines.hpp"
#include "testing/conversion_case.hpp"
#include "testing/conversion_invariant.hpp"
#include "testing/generated_page.hpp"

namespace citation {
namespace {

// Only a view: the string must outlive the span and must not be changed while the span is in use.
// The cast lets the bytes be read as unsigned, so those from 0x80 up do not turn negative.
std::span<const std::uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// The parameter is the list of form families handed to BookFormsFor, so the same property runs
// once for each choice of books.
class ConversionProperty : public ::testing::TestWithParam<const char*> {};

TEST_P(ConversionProperty, GeneratedPagesKeepEveryByteAndConvergeInOneRun)
{
    const std::shared_ptr<const BookForms> forms = BookFormsFor(GetParam(), {}, false);
    std::mt19937 rng(20261222);
    std::size_t anchors = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string page = testing::GeneratePage(rng, round % 3 == 0, forms != nullptr);
        for (bool cesta : {false, true}) {
            testing::InvariantSink sink(Bytes(page));
            testing::CountingDiagnostics diagnostics;
            ConversionOptions options;
            options.forms = forms.get();
            options.cesta = cesta;
            options.diagnostics = &diagnostics;
            Convert(Bytes(page), sink, options);
            ASSERT_TRUE(sink.Holds()) << "input: " << page << "\noutput: " << sink.output();
            ASSERT_EQ(diagnostics.count, 0) << page;
            anchors += sink.anchors();

            const std::string again = ConvertToString(sink.output(), options);
            ASSERT_EQ(again, sink.output()) << "input: " << page;

            options.diagnostics = nullptr;
            ASSERT_EQ(testing::ReferenceOutput(page, options), sink.output()) << "input: " << page;
        }
    }
    // The generator does produce citations (fewer where the table's own forms are not read, and
    // where everyday forms beyond the table and the canon leave its larger numbers plain, and a
    // verse without its chapter is none).
    const std::string_view families = GetParam();
    EXPECT_GT(anchors, families == "names,catholic" ? 500u : families == "all" ? 2000u : 3000u);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the comma of
// "names,catholic" has to be replaced. The first letter picks that case out; another family list
// starting with n would get the same name, and duplicate names are refused.
INSTANTIATE_TEST_SUITE_P(Books, ConversionProperty, ::testing::Values("table", "all", "names,catholic"),
                         [](const auto& info) { return std::string(info.param[0] == 'n' ? "names_catholic" : info.param); });

// On a page that writes only the table's forms, the other families change no link.
TEST(ConversionPropertyBooks, AllFamiliesLinkATablePageAsTheTableDoes)
{
    const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    std::mt19937 rng(20261224);
    // Some forms are the beginning of others, such as "Jud" and "Judit" or "Z" and "Za". If the
    // added families changed where a form ends or which book it means, the two outputs would
    // differ here.
    static const std::vector<std::string> citations = {"Gn 1,2-5.7",
                                                       "Mt 5",
                                                       "1K 13,4",
                                                       "Sk 1, 8",
                                                       "\x8E 23,1",
                                                       "\x8E"
                                                       "d 10:32-34",
                                                       "\xD8 3,23n",
                                                       "Daniel 3,1",
                                                       "3Jan 1,2",
                                                       "Mt 5,3-12; 6,1-4",
                                                       "Jud 1,5",
                                                       "Judit 2,1",
                                                       "Ez 37",
                                                       "Za 3,1",
                                                       "Na 1,2",
                                                       "Z 23",
                                                       "Jk 2,17"};
    // One of these goes before each citation, so two citations never touch, though "; " and " 12
    // let " put a separator or a stray number right after the previous one, where it could be
    // taken for its continuation.
    static const std::vector<std::string> words = {
        " a ",     " viz ",          ". Kniha ", " (",   ") ",   "; ",     "<P>", "</B> ",
        ", srv. ", " \xE8ten\xED: ", " 12 let ", " v. ", " je ", "&nbsp;", "\r\n"};
    for (int round = 0; round < 2000; ++round) {
        std::string page;
        for (int k = std::uniform_int_distribution<int>(1, 30)(rng); k > 0; --k) {
            page += testing::Pick(rng, words);
            page += testing::Pick(rng, citations);
        }
        // The two sets of options differ in forms alone, so any difference in the output comes
        // from the added families.
        ConversionOptions table;
        ConversionOptions withAll;
        withAll.forms = all.get();
        ASSERT_EQ(ConvertToString(page, withAll), ConvertToString(page, table)) << page;
    }
}

TEST(ConversionProperty, TheDefaultAddressesWrittenAsATemplateGiveTheSameBytes)
{
    const AddressTemplate relative("{page}.HTM[#{chapter}[:{verse}]]");
    const AddressTemplate absolute("http://bible.test/~mirtok/BIBLE/{page}.HTM[#{chapter}[:{verse}]]");
    std::mt19937 rng(20261223);
    for (int round = 0; round < 1000; ++round) {
        const std::string page = testing::GeneratePage(rng, round % 3 == 0);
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

// The conversion in chunks writes what the item loop writes alone, for every chunking: chunks of
// one byte, of a few, of random sizes; with the house table and with every family; the workers'
// records taken often enough that the comparison says something.
class ChunkedConversion : public ::testing::Test {
protected:
    // Returns how many of the workers' records were taken; anchors, when given, is told how many
    // anchors were written.
    static std::size_t Convert(const std::string& page, const ConversionOptions& options, Sink& sink, unsigned workers,
                               std::span<const std::size_t> starts, std::size_t* anchors = nullptr)
    {
        // The state is built by hand, not through the public conversion, so that a test can choose
        // the chunk starts and the workers itself. The threads setting in the options is not read
        // here; the workers argument takes its place.
        Odkaz s;
        InitOdkaz(s);
        LoadInput(s, Bytes(page));
        s.cesta = options.cesta;
        s.forms = options.forms;
        LinkOutput out{sink, options.diagnostics, BaseAddress(options.host), {}, options.listener, options.address};
        const std::size_t records = ConvertInChunks(s, out, workers, starts);
        // The count gathers in the output object during the conversion, so it can be read only
        // after the call above has returned.
        if (anchors) *anchors = out.anchors;
        return records;
    }

    // The starts rise strictly and lie between 1 and size - 1; the first chunk begins at 0 and is
    // not listed. An empty result means the whole page is one chunk.
    static std::vector<std::size_t> RandomStarts(std::mt19937& rng, std::size_t size)
    {
        std::vector<std::size_t> starts;
        // A page of fewer than two bytes has no place to split. Leaving early also keeps an empty
        // page from reaching the remainder by size below, which would divide by zero.
        if (size < 2) return starts;
        switch (rng() % 5) {
        case 0:  // every byte a chunk
            for (std::size_t at = 1; at < size; ++at) starts.push_back(at);
            break;
        case 1: {  // a few bytes each
            // A step of 3 on 10 bytes gives 3, 6 and 9. A step as long as the page or longer gives
            // no start at all.
            const std::size_t step = 1 + rng() % 8;
            for (std::size_t at = step; at < size; at += step) starts.push_back(at);
            break;
        }
        default:  // random sizes
            // Later steps run from 1 to half the size plus 1. For 10 bytes that is 1 to 6: a first
            // start at 4, then steps of 5 and 2, gives 4 and 9, since 11 is past the end. A first
            // draw equal to the size leaves one chunk.
            for (std::size_t at = 1 + rng() % size; at < size; at += 1 + rng() % (size / 2 + 1)) starts.push_back(at);
            break;
        }
        return starts;
    }
};

TEST_F(ChunkedConversion, GivesTheItemLoopsOutputForEveryChunking)
{
    const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    std::mt19937 rng(20261226);
    std::size_t records = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool withAll = round % 3 == 1;
        const bool utf8 = round % 4 == 3;
        std::string page = testing::GeneratePage(rng, utf8, withAll);
        for (int more = static_cast<int>(rng() % 8); more > 0; --more) page += " " + testing::GeneratePage(rng, false, withAll);
        ConversionOptions options;
        options.forms = withAll ? all.get() : nullptr;
        options.cesta = round % 2 == 0;
        testing::AnchorLines toldAlone, toldInChunks;
        options.listener = &toldAlone;
        MemorySink alone;
        const std::size_t anchorsAlone = citation::Convert(Bytes(page), alone, options);
        const std::string& sequential = alone.bytes();
        const std::vector<std::size_t> starts = RandomStarts(rng, page.size());
        testing::CountingDiagnostics diagnostics;
        options.diagnostics = &diagnostics;
        options.listener = &toldInChunks;
        MemorySink chunked;
        std::size_t anchorsInChunks = 0;
        records += Convert(page, options, chunked, 0, starts, &anchorsInChunks);
        ASSERT_EQ(chunked.bytes(), sequential) << "input: " << page << "\nchunks: " << starts.size();
        ASSERT_EQ(toldInChunks.lines, toldAlone.lines) << page;
        // The count both ways is the number of anchors the listener heard.
        ASSERT_EQ(anchorsAlone, static_cast<std::size_t>(std::count(toldAlone.lines.begin(), toldAlone.lines.end(), '\n')));
        ASSERT_EQ(anchorsInChunks, anchorsAlone) << page;
        ASSERT_EQ(diagnostics.count, 0) << page;
    }
    // Records of the chunks after the first (the first is the item loop's own).
    EXPECT_GT(records, 50u) << records;
}

// Pages where a chunk's start splits what the parser reads across items: a numeral before a
// numbered book, a citation's continuation, markup and entities; every start tried.
TEST_F(ChunkedConversion, EveryStartOfOneChunkGivesTheSameOutput)
{
    const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    // In "1, 2; 3 J 1" the 3 could continue the citation before it or number the book after it,
    // and only the text on both sides decides. A start just before or after that 3 parts the two
    // sides.
    const std::string pages[] = {
        "x 3\xA0J 1, 2; 3 J 1 a 1 Kor 13,4; 2. Pt 1,19",
        "Gn 1,2-5.7; 3,4 a Sk 1, 8 <b>Mt 5</b> (Mk 6,[35]) +Iz 5,1",
        "<!-- Gn 1,2 --> J 3,16 <script>Mt 5</script> Mt 5,1&nbsp;2 <a href=x>Gn 1</a> Gn 2",
        "1J5,1 Gn1:2 a 2Kr 3 \x8E 23,1 \xD8 3,23n",
    };
    // The null is cast because the braced list needs one element type; a bare nullptr beside a
    // pointer would not compile.
    for (const std::string& page : pages)
        for (const BookForms* forms : {static_cast<const BookForms*>(nullptr), all.get()}) {
            ConversionOptions options;
            options.forms = forms;
            const std::string sequential = ConvertToString(page, options);
            // Starts 0 and size are left out, as either would make one of the two chunks empty.
            for (std::size_t at = 1; at < page.size(); ++at) {
                MemorySink chunked;
                const std::size_t starts[] = {at};
                Convert(page, options, chunked, 0, starts);
                ASSERT_EQ(chunked.bytes(), sequential) << page << "\nchunk from " << at;
            }
        }
}

// Keeps the last few blocks it may keep, as a writer that writes later does, and checks each
// when it lets it go: a record's room used again while kept shows as changed bytes.
class LateSink : public Sink {
public:
    // The parameter hides the member of the same name, hence the explicit this.
    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        this->bytes.append(reinterpret_cast<const char*>(bytes), count);
    }
    // Holds the block by its original address and copies its contents at once, for comparison
    // later. The bytes also join the output immediately, so the output keeps the order of writing
    // however long a block is held. A fourth block pushes out the oldest, leaving three held.
    void WriteKept(std::shared_ptr<const void> keep, const std::uint8_t* bytes, std::size_t count) override
    {
        kept_.push_back({std::move(keep), bytes, std::string(reinterpret_cast<const char*>(bytes), count)});
        ++keptBlocks;
        Write(bytes, count);
        if (kept_.size() > 3) LetGo();
    }
    // Lets go of the oldest; false when its bytes changed while it was kept.
    void LetGo()
    {
        // There must be a block to let go, as front() on an empty vector is undefined; both
        // callers make sure of it. The comparison comes before the erase, which gives up the share
        // in the memory and ends the reference. One mismatch leaves the flag false for good.
        const Kept& k = kept_.front();
        unchanged = unchanged && std::string_view(reinterpret_cast<const char*>(k.at), k.copy.size()) == k.copy;
        kept_.erase(kept_.begin());
    }
    void LetAllGo()
    {
        while (!kept_.empty()) LetGo();
    }
    std::string bytes;
    bool unchanged = true;
    std::size_t keptBlocks = 0;

private:
    // The address may be read only while the owner beside it is held; the copy is independent of
    // both.
    struct Kept {
        std::shared_ptr<const void> keep;
        const std::uint8_t* at;
        std::string copy;
    };
    std::vector<Kept> kept_;
};

// With threads of their own, and through ConvertLoaded on a page large enough for it; into a sink
// that keeps the records' bytes for a while.
TEST_F(ChunkedConversion, ThreadsGiveTheSameOutput)
{
    std::mt19937 rng(20261227);
    std::string large;
    while (large.size() < kChunkedFrom + (1 << 20)) large += testing::GeneratePage(rng, false) + "\r\n";
    const std::string sequential = ConvertToString(large);
    ConversionOptions options;
    options.threads = 4;
    EXPECT_EQ(ConvertToString(large, options), sequential);
    LateSink late;
    EXPECT_GT(Convert(large, {}, late, 2, ChunkStarts(large.size(), 2)), 10u);
    late.LetAllGo();
    EXPECT_GT(late.keptBlocks, 10u);
    EXPECT_TRUE(late.unchanged);
    EXPECT_EQ(late.bytes, sequential);
    for (int round = 0; round < 50; ++round) {
        const std::string page = testing::GeneratePage(rng, round % 4 == 3);
        MemorySink chunked;
        Convert(page, {}, chunked, 3, RandomStarts(rng, page.size()));
        ASSERT_EQ(chunked.bytes(), ConvertToString(page)) << page;
    }
}

}  // namespace
}  // namespace citation
