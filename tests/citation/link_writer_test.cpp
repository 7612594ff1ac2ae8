// The link writer and the block output: what is copied, the anchor's form, and the pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "citation/core/block_output.hpp"
#include "citation/core/link_writer.hpp"
#include "testing/conversion_invariant.hpp"

namespace citation {
namespace {

// Keeps each Write as a string of its own, so that a test sees where the output was cut and not
// just the joined bytes.
class RecordingSink : public Sink {
public:
    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        pieces.emplace_back(reinterpret_cast<const char*>(bytes), count);
    }
    std::vector<std::string> pieces;
};

TEST(BlockOutput, CutsIntoPiecesOfAtMost250)
{
    const std::vector<std::uint8_t> block(32767, 'x');
    // A count of 0 still makes one write, an empty one, while an exact multiple such as 500 gives
    // two full pieces and no empty one after them.
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {0, {0}},
        {250, {250}},
        {251, {250, 1}},
        {500, {250, 250}},
    };
    for (const auto& [count, sizes] : cases) {
        RecordingSink sink;
        Zapis(sink, block.data(), count);
        std::vector<std::size_t> got;
        for (const auto& p : sink.pieces) got.push_back(p.size());
        EXPECT_EQ(got, sizes) << count;
    }
    RecordingSink sink;
    Zapis(sink, block.data(), block.size());
    // 32767 = 131 * 250 + 17, hence 131 full pieces and a last one of 17.
    ASSERT_EQ(sink.pieces.size(), 132u);
    EXPECT_EQ(sink.pieces.back().size(), 17u);
}

TEST(BlockOutput, BytesPassUnchanged)
{
    // Zero, line-end, 26 and 255 bytes must not be treated as text. The expected string gives its
    // length because it starts with a zero byte.
    const std::vector<std::uint8_t> block = {0, 13, 10, 26, 255};
    MemorySink sink;
    Zapis(sink, block.data(), block.size());
    EXPECT_EQ(sink.bytes(), std::string("\0\r\n\x1A\xFF", 5));
}

class LinkWriter : public ::testing::Test {
protected:
    // The text is copied into the member first, so the bytes behind the span outlive this call.
    // Tests set ret, kapitola, vers and od after Load, which initialises the state anew.
    void Load(const std::string& text)
    {
        input = text;
        InitOdkaz(s);
        LoadInput(s, std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
    }
    std::string input;
    Odkaz s;
    MemorySink sink;
    // Built from sink, so it has to be declared after it: members are initialised in the order of
    // declaration.
    LinkOutput out{sink, nullptr, BaseAddress("bible.test"), {}};
};

TEST_F(LinkWriter, CopiesThenWrapsTheInputBytes)
{
    Load("x Gn 1,2 y");
    s.ret = "Gn";
    s.kapitola = 1;
    s.vers = 2;
    // The anchor covers offsets 2 up to but not including 8. The answer is its start counted from
    // 1, and od moves to 9, the one-based place of the next byte to copy; the " y" after it is not
    // written yet.
    EXPECT_EQ(Zapis2(s, out, 2, kBookAnchor, 8), 3);
    EXPECT_EQ(sink.bytes(), "x <A HREF=\"GN.HTM#1:2\">Gn 1,2</A>");
    EXPECT_EQ(s.od, 9);
}

TEST_F(LinkWriter, AddressParts)
{
    struct Case {
        const char* ret;
        std::int16_t kapitola, vers;
        bool cesta;
        const char* address;
    };
    // The file name is the book in capitals, with the accented letter of "P\xF8" made a plain R.
    // Setting cesta puts the base address in front.
    const Case cases[] = {
        {"Mt", 5, 0, false, "MT.HTM#5"},      {"Gn", 0, 5, false, "GN.HTM"},  // a verse is addressed only within a chapter
        {"Gn", 0, 0, false, "GN.HTM"},        {"1Kr", 8, 53, false, "1KR.HTM#8:53"},
        {"P\xF8", 3, 1, false, "PR.HTM#3:1"}, {"3Jan", 1, 1, true, "http://bible.test/~mirtok/BIBLE/3JAN.HTM#1:1"},
    };
    for (const auto& c : cases) {
        Load("abc");
        // The sink is shared by all cases, so the output of the one before has to go first.
        sink.Clear();
        s.ret = c.ret;
        s.kapitola = c.kapitola;
        s.vers = c.vers;
        s.cesta = c.cesta;
        ZapisOdkaz2(s, out, 0, 3);
        EXPECT_EQ(sink.bytes(), std::string("<A HREF=\"") + c.address + "\">abc</A>") << c.ret;
    }
}

// Numbers below 256 are looked up, larger ones (only a caller other than the parser gives them)
// formatted: both give the digits alone.
TEST_F(LinkWriter, NumbersOfEveryLength)
{
    // Both sides of each change in the number of digits and of the 255 to 256 step, up to the
    // largest int16_t. Each number serves as chapter and verse, so both places are tried.
    const std::pair<std::int16_t, const char*> cases[] = {{1, "1"},       {9, "9"},       {10, "10"},       {99, "99"},
                                                          {100, "100"},   {255, "255"},   {256, "256"},     {999, "999"},
                                                          {1000, "1000"}, {9999, "9999"}, {10000, "10000"}, {32767, "32767"}};
    for (const auto& [number, digits] : cases) {
        Load("abc");
        sink.Clear();
        s.ret = "Gn";
        s.kapitola = number;
        s.vers = number;
        ZapisOdkaz(s, out, 0, 3);
        EXPECT_EQ(sink.bytes(), std::string("<A HREF=\"GN.HTM#") + digits + ":" + digits + "\">abc</A>") << number;
    }
}

TEST_F(LinkWriter, AnchorAtTheCopyPositionIsNoFault)
{
    Load("Gn 1,2");
    testing::CountingDiagnostics diagnostics;
    out.diagnostics = &diagnostics;
    s.ret = "Gn";
    s.kapitola = 1;
    s.vers = 2;
    // The anchor starts at the first byte, with nothing to copy before it; the answer is again the
    // start counted from 1.
    EXPECT_EQ(Zapis2(s, out, 0, kBookAnchor, 6), 1);
    EXPECT_EQ(diagnostics.count, 0);
}

TEST_F(LinkWriter, AnchorBeforeTheCopyPositionIsReported)
{
    Load("x Gn 1,2; 3,4 x");
    testing::CountingDiagnostics diagnostics;
    out.diagnostics = &diagnostics;
    s.ret = "Gn";
    // Counted from 1, so offset 8 is next to be copied, and the anchor asked for at offset 7
    // starts one byte too early. It is refused with -1 and one report, and od stays put.
    s.od = 9;
    EXPECT_EQ(Zapis2(s, out, 7, kBookAnchor, 8), -1);
    EXPECT_EQ(diagnostics.count, 1);
    EXPECT_EQ(s.od, 9);
}

TEST_F(LinkWriter, DiagnosticDumpIsCutToTheBuffer)
{
    Load("0123456789");
    // The first dump reaches the buffer's end and stops there; the second ends earlier, after
    // eight bytes.
    EXPECT_EQ(DiagnosticDump(s, 9, 7), "0123456789");
    EXPECT_EQ(DiagnosticDump(s, 3, 1), "01234567");
}

}  // namespace
}  // namespace citation
