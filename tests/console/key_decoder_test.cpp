// Key decoding: tables of the byte strings terminals send and the PC key events they give, fed
// whole and byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.hpp"

using console::InputEvent;
using console::KeyDecoder;

namespace {

// Turns decoded events into short text, so that a whole key stream can be compared as one string.
// The tables go through RunTable, which decodes each input twice with fresh decoders, in one feed
// and a byte at a time, and expects the same text from both. The tests that depend on timing or on
// added sequences drive one decoder by hand, because their results hinge on which call comes
// between two feeds. The last test has no expected texts and compares the two ways of decoding
// with each other on generated input.
std::string Show(const InputEvent& e)
{
    switch (e.kind) {
    // A key of two codes is shown by its second alone: codes 0 and 72 give "x72", while the letter
    // a gives "c97". A wrong first code would therefore not show in these tables.
    case InputEvent::Kind::Key: return e.codeCount == 2 ? "x" + std::to_string(e.codes[1]) : "c" + std::to_string(e.codes[0]);
    case InputEvent::Kind::Mouse:
        return "m" + std::to_string(e.buttons) + "@" + std::to_string(e.column) + "," + std::to_string(e.row);
    case InputEvent::Kind::Interrupt: return "int" + std::to_string(e.exitStatus);
    case InputEvent::Kind::EndOfInput: return "end";
    }
    return "?";
}

// Appends to what out already holds, so several calls build one list separated by single spaces.
// With complete false, bytes that could still grow into something longer stay in the decoder; with
// true they are settled as they stand.
void Drain(KeyDecoder& decoder, bool complete, std::string& out)
{
    while (auto e = decoder.next(complete)) out += (out.empty() ? "" : " ") + Show(*e);
}

std::string DecodeWhole(const std::string& bytes)
{
    KeyDecoder decoder;
    std::string out;
    decoder.feed(bytes);
    Drain(decoder, false, out);
    // Says that nothing more will come. A lone "\x1b" gives no event in the pass above and becomes
    // c27 here.
    Drain(decoder, true, out);
    return out;
}

std::string DecodeByteByByte(const std::string& bytes)
{
    KeyDecoder decoder;
    std::string out;
    for (char c : bytes) {
        decoder.feed(std::string(1, c));
        // Asking after every byte makes the decoder keep half a sequence between calls: "\x1b[A"
        // gives nothing twice, then x72. Passing true here would turn its ESC into c27 and the
        // rest into typed characters.
        Drain(decoder, false, out);
    }
    Drain(decoder, true, out);
    return out;
}

// An empty events string means that the bytes must give no event at all. Bytes holding a zero need
// an explicit length, since a plain literal would end at it.
struct Case {
    std::string bytes;
    std::string events;
};

void RunTable(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeWhole(c.bytes), c.events) << "bytes: " << testing::PrintToString(c.bytes);
        EXPECT_EQ(DecodeByteByByte(c.bytes), c.events) << "bytes split: " << testing::PrintToString(c.bytes);
    }
}

TEST(KeyDecoder, PlainAndControlBytes)
{
    // Literals are split where a hex digit follows an escape, because \x takes every hex digit
    // after it: "\x03b" would be the single byte 0x3B. A line feed is swallowed only directly
    // after a carriage return, so "\r\n\n" is two Enters, and this must hold even when the two
    // bytes are fed apart.
    RunTable({
        {"a", "c97"},
        {"Az9 ~", "c65 c122 c57 c32 c126"},
        {"\t", "c9"},
        {"\r", "c13"},
        {"\n", "c13"},
        {"\r\n", "c13"},
        {"\r\r", "c13 c13"},
        {"\n\n", "c13 c13"},
        {"\r\n\n", "c13 c13"},
        {"\r\nx\n", "c13 c120 c13"},
        {"\x7f", "c8"},
        {"\b", "c8"},
        {"\x1b", "c27"},
        {"\x1b\x1b", "c27 c27"},
        {"\x1b\r", "c27 c13"},
        {"\x03", "int130"},
        {"a\x03"
         "b",
         "c97 int130 c98"},
        {std::string("\0a", 2), "c97"},
        {"\x01\x1a", "c1 c26"},
    });
}

TEST(KeyDecoder, CursorAndEditingKeys)
{
    // In "\x1b[1;5D" the second parameter is one plus the modifier bits (Shift 1, Alt 2, Ctrl 4),
    // so 5 is Ctrl and Left changes from x75 to x115. Sequences without a code must still be
    // consumed whole: "\x1b[23~x" leaves only the x, with no stray digits or tilde.
    RunTable({
        {"\x1b[A", "x72"},     {"\x1b[B", "x80"},     {"\x1b[C", "x77"},
        {"\x1b[D", "x75"},     {"\x1bOA", "x72"},     {"\x1bOD", "x75"},
        {"\x1b[H", "x71"},     {"\x1b[F", "x79"},     {"\x1bOH", "x71"},
        {"\x1bOF", "x79"},     {"\x1b[1~", "x71"},    {"\x1b[4~", "x79"},
        {"\x1b[7~", "x71"},    {"\x1b[8~", "x79"},    {"\x1b[2~", "x82"},
        {"\x1b[3~", "x83"},    {"\x1b[5~", "x73"},    {"\x1b[6~", "x81"},
        {"\x1b[Z", "x15"},     {"\x1b[1;2A", "x72"},  // Shift with a cursor key is the key itself
        {"\x1b[1;5D", "x115"}, {"\x1b[1;5C", "x116"}, {"\x1b[1;5F", "x117"},
        {"\x1b[6;5~", "x118"}, {"\x1b[1;5H", "x119"}, {"\x1b[5;5~", "x132"},
        {"\x1b[5D", "x115"},   {"\x1bOd", "x115"},    {"\x1bOc", "x116"},
        {"\x1b[5^", "x132"},   {"\x1b[8^", "x117"},   {"\x1bO5D", "x115"},
        {"\x1b[1;5A", ""},  // keys the PC table has no code for are dropped
        {"\x1b[1;3A", ""},     {"\x1b[23~", ""},      {"\x1b[200~", ""},
        {"\x1b[I", ""},        {"\x1b[23~x", "c120"}, {"\x1b[99;99;99;99z", ""},
        {"\x1bOM", "c13"},     {"\x1bOq", "c49"},
    });
}

TEST(KeyDecoder, FunctionKeysWithModifiers)
{
    // Shift adds 25 to the plain code and Ctrl 35: "\x1b[1;2P" is 59 + 25 = 84, "\x1b[17;5~" is 64
    // + 35 = 99. When modifiers combine, Alt goes before Ctrl and Ctrl before Shift: 7 is 1 + 2 +
    // 4 and gives the Alt code 104, 6 is 1 + 1 + 4 and gives the Ctrl code 94.
    RunTable({
        {"\x1bOP", "x59"},      {"\x1bOQ", "x60"},        {"\x1bOR", "x61"},       {"\x1bOS", "x62"},
        {"\x1b[11~", "x59"},    {"\x1b[14~", "x62"},      {"\x1b[15~", "x63"},     {"\x1b[17~", "x64"},
        {"\x1b[18~", "x65"},    {"\x1b[19~", "x66"},      {"\x1b[20~", "x67"},     {"\x1b[21~", "x68"},
        {"\x1b[[A", "x59"},     {"\x1b[[E", "x63"},       {"\x1b[P", "x59"},       {"\x1b[1;2P", "x84"},
        {"\x1b[1;2S", "x87"},   {"\x1b[15;2~", "x88"},    {"\x1b[21;2~", "x93"},   {"\x1b[1;5P", "x94"},
        {"\x1b[17;5~", "x99"},  {"\x1b[21;5~", "x103"},   {"\x1b[11^", "x94"},     {"\x1b[1;3P", "x104"},
        {"\x1b\x1bOP", "x104"}, {"\x1b\x1b[11~", "x104"}, {"\x1b\x1b[[A", "x104"}, {"\x1bO3P", "x104"},
        {"\x1b[1;9P", "x104"},  {"\x1b[15;3~", "x104"},   {"\x1b[21;3~", "x113"},  {"\x1b[1;7P", "x104"},
        {"\x1b[1;6P", "x94"},   {"\x1b\x1b[15~", "x108"}, {"\x1b[17;3~", "x109"},
    });
}

TEST(KeyDecoder, AltWithLettersAndDigits)
{
    // "\x1b[" and "\x1bO" can each begin a longer sequence, so they are settled only at the end of
    // input: the first is dropped, the second becomes Alt+O. ESC before a letter outside ASCII is
    // not Alt but two separate keys.
    RunTable({
        {"\x1bq", "x16"},
        {"\x1bp", "x25"},
        {"\x1b"
         "a",
         "x30"},
        {"\x1bl", "x38"},
        {"\x1bz", "x44"},
        {"\x1bm", "x50"},
        {"\x1bQ", "x16"},
        {"\x1b"
         "1",
         "x120"},
        {"\x1b"
         "9",
         "x128"},
        {"\x1b"
         "0",
         "x129"},
        {"\x1b-", "x130"},
        {"\x1b=", "x131"},
        {"\x1b.", ""},
        {"\x1b[", ""},
        {"\x1bO", "x24"},
        {"\x1b\xc4\x8d", "c27 c135"},
    });
}

TEST(KeyDecoder, Utf8LettersBecomeKamenickyBytes)
{
    // A malformed sequence costs only its own bytes: "\xc4x" still gives the x. An accent that
    // forms no letter leaves its base, as in "b\xcc\x81", but one that forms a letter the code
    // page lacks takes the base with it.
    RunTable({
        {"č", "c135"},
        {"Ř", "c158"},
        {"ů", "c150"},
        {"Ů", "c166"},
        {"§", "c173"},
        {"ěščřžýáíé", "c136 c168 c135 c169 c145 c152 c160 c161 c130"},
        {"ß→", "c225 c26"},
        {"€", ""},
        {"a€b", "c97 c98"},
        {"ą", ""},
        {"\xff", ""},
        {"\xc4", ""},
        {"\xc4x", "c120"},
        {"\xe2\x82", ""},
        {"\xed\xa0\x80", ""},
        {"\xe0\x80\xaf", ""},
        // Decomposed letters: the base letter and a combining accent.
        {"c\xcc\x8c", "c135"},
        {"C\xcc\x8c", "c128"},
        {"u\xcc\x8a", "c150"},
        {"e\xcc\x81", "c130"},
        {"Y\xcc\x81", "c157"},
        {"o\xcc\x82", "c147"},
        {"a\xcc\x88", "c132"},
        {"c\xcc\x81", ""},  // ć is not in the code page
        {"b\xcc\x81", "c98"},
        {"\xcc\x81", ""},
        {"x\xcc\x8c", "c120"},
        {"cz", "c99 c122"},
        {"c\xcc", "c99"},
        {"c\xcc\x8c\xcc\x81", "c135"},
    });
}

TEST(KeyDecoder, MouseReports)
{
    // Reports count cells from 1 and events from 0, so 5;3 becomes 4,2. The buttons are a mask of
    // those held (left 1, right 2, middle 4), carried from report to report: left, then right,
    // gives 1, 3, and releasing left leaves 2. Adding 32 marks motion, and 64 and 65 are the
    // wheel, which gives no event. The older "\x1b[M" form sends each value plus 32 as one byte,
    // so '!' is 1 and '#' is 3, a release.
    RunTable({
        {"\x1b[<0;5;3M", "m1@4,2"},
        {"\x1b[<0;5;3M\x1b[<0;5;3m", "m1@4,2 m0@4,2"},
        {"\x1b[<2;1;1M", "m2@0,0"},
        {"\x1b[<1;80;25M", "m4@79,24"},
        {"\x1b[<0;2;2M\x1b[<2;2;2M\x1b[<0;2;2m", "m1@1,1 m3@1,1 m2@1,1"},
        {"\x1b[<0;1;1M\x1b[<32;6;3M", "m1@0,0 m1@5,2"},
        {"\x1b[<35;7;8M", "m0@6,7"},
        {"\x1b[<64;1;1M\x1b[<65;1;1M", ""},
        {"\x1b[<0;300;1M", "m1@299,0"},
        {"\x1b[M !!", "m1@0,0"},
        {"\x1b[M !!\x1b[M#!!", "m1@0,0 m0@0,0"},
        {"\x1b[<0;5M", ""},
    });
}

TEST(KeyDecoder, AmbiguousBytesWaitUntilTheInputPauses)
{
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.next());
    EXPECT_TRUE(decoder.pending());
    auto esc = decoder.next(true);
    ASSERT_TRUE(esc);
    EXPECT_EQ(Show(*esc), "c27");
    EXPECT_FALSE(decoder.pending());
    // What arrives after the pause is new keys, not the rest of a sequence.
    decoder.feed("[A");
    std::string out;
    Drain(decoder, true, out);
    EXPECT_EQ(out, "c91 c65");

    decoder.feed("c");
    EXPECT_FALSE(decoder.next());  // a combining caron may follow
    decoder.feed("\xcc\x8c");
    auto letter = decoder.next();
    ASSERT_TRUE(letter);
    EXPECT_EQ(Show(*letter), "c135");

    decoder.feed("b");
    auto plain = decoder.next();  // takes no accent: no wait
    ASSERT_TRUE(plain);
    EXPECT_EQ(Show(*plain), "c98");
    EXPECT_FALSE(decoder.pending());
}

// Bytes that arrive apart, on a clock the test keeps: a lone ESC is Esc after its short delay,
// while the rest of a sequence begun with "ESC [" is waited for much longer.
TEST(KeyDecoder, WaitsLongerForTheRestOfABegunSequence)
{
    constexpr std::uint64_t kEsc = KeyDecoder::kEscapeDelayMs;
    constexpr std::uint64_t kSequence = KeyDecoder::kSequenceDelayMs;
    static_assert(kSequence >= 10 * kEsc);
    // A step with no bytes only moves the clock, which is how a delay is made to run out.
    struct Step {
        std::uint64_t at;
        std::string bytes;  // fed at that time, before the events are taken
    };
    struct TimedCase {
        const char* name;
        std::vector<Step> steps;
        std::string events;
    };
    const std::vector<TimedCase> cases = {
        {"a lone Esc, before its delay", {{0, "\x1b"}, {kEsc - 1, ""}}, ""},
        {"a lone Esc, at its delay", {{0, "\x1b"}, {kEsc, ""}}, "c27"},
        {"Esc, then keys after its delay", {{0, "\x1b"}, {kEsc, ""}, {kEsc + 1, "[5"}}, "c27 c91 c53"},
        {"ESC [ and the letter 40 ms later", {{0, "\x1b["}, {40, "B"}}, "x80"},
        {"ESC [ and the letter 100 ms later", {{0, "\x1b["}, {100, "B"}}, "x80"},
        {"ESC [ and the letter 500 ms later", {{0, "\x1b["}, {50, ""}, {500, "A"}}, "x72"},
        {"ESC, [ 10 ms later, the letter 300 ms later", {{0, "\x1b"}, {10, "["}, {300, "B"}}, "x80"},
        {"ESC [ 5 ~ in three pieces", {{0, "\x1b["}, {150, "5"}, {400, "~"}}, "x73"},
        {"a mouse report cut after ESC [ <", {{0, "\x1b[<0;5"}, {200, ";3M"}}, "m1@4,2"},
        {"ESC [ whose rest never comes, before the delay", {{0, "\x1b["}, {kSequence - 1, ""}}, ""},
        {"ESC [ whose rest never comes: dropped", {{0, "\x1b["}, {kSequence, ""}, {kSequence + 1, "b"}}, "c98"},
        {"a key, then a lone Esc timed from its own arrival", {{0, "a\x1b"}, {kEsc - 1, ""}, {kEsc, ""}}, "c97 c27"},
    };
    for (const TimedCase& c : cases) {
        KeyDecoder decoder;
        std::string out;
        for (const Step& step : c.steps) {
            // Feeding carries no time, so the decoder learns when bytes came from the nextAt call
            // that follows. The steps must therefore be in time order, each with its own call.
            decoder.feed(step.bytes);
            while (auto e = decoder.nextAt(step.at)) out += (out.empty() ? "" : " ") + Show(*e);
        }
        EXPECT_EQ(out, c.events) << c.name;
    }
}

TEST(KeyDecoder, TerminalDescribedSequencesComeFirst)
{
    KeyDecoder decoder;
    decoder.addSequence("\x1b[Q~", InputEvent::Extended(59));
    // Replaces a built-in meaning: without this entry the same bytes are Home, x71.
    decoder.addSequence("\x1b[1~", InputEvent::Extended(83));
    decoder.addSequence("x", InputEvent::Extended(60));  // not an escape sequence: ignored
    std::string out;
    // The doubled ESC shows that an added sequence takes Alt too, turning 59 into 104. The last
    // three bytes are the start of an added sequence, so they wait.
    decoder.feed("\x1b[Q~\x1b[1~\x1b\x1b[Q~x\x1b[Q");
    Drain(decoder, false, out);
    EXPECT_EQ(out, "x59 x83 x104 c120");
    // With no tilde to come, the leftover "\x1b[Q" falls back to its built-in meaning, F2. The
    // code 60 does not come from the ignored "x" entry.
    Drain(decoder, true, out);
    EXPECT_EQ(out, "x59 x83 x104 c120 x60");
}

}  // namespace

namespace {

// Random byte strings made of the pieces sequences are built from decode the same whole and
// byte by byte.
TEST(KeyDecoder, SplittingTheInputNeverChangesTheEvents)
{
    // The pieces include halves of UTF-8 characters and of accents, so cuts fall inside letters as
    // well as inside escape sequences.
    static const std::string pieces[] = {"\x1b", "[",    "O",    ";", "1", "5",  "2",  "<",    "M",    "m",    "~",
                                         "P",    "A",    "a",    "c", "u", "\r", "\n", "\xcc", "\x81", "\x8c", "\xc4",
                                         "\x8d", "\x7f", "\x03", "$", "^", "Z",  "[",  "3",    " ",    "\xe2", "\x82\xac"};
    // A fixed seed gives the same strings on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the shift by 16 skips the low bits, which repeat with
    // short periods in such a generator.
    unsigned state = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        state = state * 1103515245u + 12345u;
        const int length = 1 + static_cast<int>((state >> 16) % 12);
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            bytes += pieces[(state >> 16) % std::size(pieces)];
        }
        ASSERT_EQ(DecodeWhole(bytes), DecodeByteByByte(bytes)) << testing::PrintToString(bytes);
    }
}

}  // namespace
