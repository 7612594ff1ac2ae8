// The conversion's progress watch: told of the way through long pages on every path (items,
// the skip over text with no book, the tail, the records of chunks converted on other threads),
// and able to stop the conversion at once.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "citation/core/chunked_conversion.hpp"
#include "citation/core/conversion.hpp"

namespace citation {
namespace {

// Remembers what it was told; answers false from its stopAt-th question on.
class RecordingWatch : public ProgressWatch {
public:
    explicit RecordingWatch(std::size_t stopAt = SIZE_MAX) : stopAt_(stopAt) {}
    bool Continue(std::size_t done, std::size_t total) override
    {
        done_.push_back(done);
        total_ = total;
        return done_.size() < stopAt_;
    }
    const std::vector<std::size_t>& done() const { return done_; }
    std::size_t total() const { return total_; }

private:
    std::size_t stopAt_;
    std::vector<std::size_t> done_;
    std::size_t total_ = 0;
};

std::string Repeated(const std::string& piece, std::size_t size)
{
    std::string page;
    while (page.size() < size) page += piece;
    return page;
}

struct Page {
    const char* name;
    std::string text;
};

std::vector<Page> Pages()
{
    constexpr std::size_t kSize = 3 << 19;
    return {
        {"citations throughout", Repeated("<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4 v textu.</P>\r\n", kSize)},
        {"no book at all (the skip)", Repeated("<P>Slova bez odkazu, <B>tu</B> a tam.</P>\r\n", kSize)},
        {"one citation at the end", Repeated("<P>slova a slova</P>\r\n", kSize) + "Mt 5,3"},
    };
}

TEST(ProgressWatch, FollowsTheWholeConversionAndChangesNothing)
{
    for (const Page& page : Pages()) {
        for (TokenTests tests : {TokenTests::Fast, TokenTests::Reference}) {
            RecordingWatch watch;
            ConversionOptions options;
            options.tests = tests;
            const std::string plain = ConvertToString(page.text, options);
            options.watch = &watch;
            EXPECT_EQ(ConvertToString(page.text, options), plain) << page.name;
            EXPECT_EQ(watch.total(), page.text.size()) << page.name;
            // A few times a megabyte, in order, and through to the end.
            ASSERT_GE(watch.done().size(), 6u) << page.name;
            for (std::size_t i = 1; i < watch.done().size(); ++i) EXPECT_LE(watch.done()[i - 1], watch.done()[i]) << page.name;
            EXPECT_GE(watch.done().back() + (1 << 20), page.text.size()) << page.name;
        }
    }
}

TEST(ProgressWatch, FalseStopsTheConversionWhereItStands)
{
    for (const Page& page : Pages()) {
        for (const auto& [tests, threads] :
             {std::pair{TokenTests::Fast, 1u}, {TokenTests::Reference, 1u}, {TokenTests::Fast, 4u}}) {
            ConversionOptions options;
            options.tests = tests;
            options.threads = threads;
            // Large enough to be converted in chunks where there are threads for them.
            const std::string text = threads > 1 ? Repeated(page.text, kChunkedFrom + (1 << 20)) : page.text;
            const std::string whole = ConvertToString(text, options);
            RecordingWatch watch(3);
            options.watch = &watch;
            const std::string part = ConvertToString(text, options);
            EXPECT_EQ(watch.done().size(), 3u) << page.name << ": asked again after it said stop";
            EXPECT_LT(part.size(), whole.size() / 2) << page.name << ", " << threads << " threads";
            EXPECT_EQ(whole.compare(0, part.size(), part), 0) << page.name << ": not a beginning of the whole output";
        }
    }
}

}  // namespace
}  // namespace citation
