// Klavesa2 with the Czech layer and its dead keys, Alt+F1 with its melodies, the accent lookups
// and the named key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/crt.hpp"
#include "plinto/keyboard.hpp"
#include "plinto/sound_wait.hpp"
#include "plinto/state.hpp"
#include "testing/toolkit_fixture.hpp"

namespace plinto {
namespace {

class KeyboardTest : public testing::ToolkitTest {
protected:
    // Klavesa2 called count times.
    std::vector<int> Read(int count)
    {
        // The order of the results matters: an extended key fills two entries, first 0 and then
        // its code.
        std::vector<int> got;
        for (int i = 0; i < count; ++i) got.push_back(Klavesa2());
        return got;
    }
    std::vector<unsigned> ToneFrequencies() const
    {
        // The port keeps all tones since the test began, so a later comparison has to include the
        // earlier melodies.
        std::vector<unsigned> f;
        for (const auto& tone : port.tones()) f.push_back(tone.hertz);
        return f;
    }
};

TEST_F(KeyboardTest, AccentLookups)
{
    const std::string bezha = "cdenrstuzCDENRSTUZ";
    // Aligned with bezha by position. For u and U the entry is the ring, ů and Ů, not a háček.
    const std::uint8_t hacky[] = {0x87, 0x83, 0x88, 0xA4, 0xA9, 0xA8, 0x9F, 0x96, 0x91,
                                  0x80, 0x85, 0x89, 0xA5, 0x9E, 0x9B, 0x86, 0xA6, 0x92};
    for (std::size_t i = 0; i < bezha.size(); ++i) EXPECT_EQ(Hacek(bezha[i]), hacky[i]) << bezha[i];
    const std::string bezca = "aeiouyAEIOUY";
    const std::uint8_t carky[] = {0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0x98, 0x8F, 0x90, 0x8B, 0x95, 0x97, 0x9D};
    for (std::size_t i = 0; i < bezca.size(); ++i) EXPECT_EQ(Carka(bezca[i]), carky[i]) << bezca[i];
    // 0 means that there is no accented form. That holds for letters this accent does not fit,
    // such as a, and for codes that already carry one, such as 0x87.
    for (int c : {int{'a'}, int{'b'}, int{'x'}, int{'2'}, int{'+'}, 0, 0x87})
        EXPECT_EQ(Hacek(static_cast<std::uint8_t>(c)), 0) << c;
    for (int c : {int{'c'}, int{'b'}, int{'x'}, int{'='}, 0, 0xA0}) EXPECT_EQ(Carka(static_cast<std::uint8_t>(c)), 0) << c;
}

TEST_F(KeyboardTest, LayerTranslatesTheFirstCodeOfAKey)
{
    // The left code is what the keyboard sends, the right one what Klavesa2 returns. Typed = and +
    // are not listed, because they are dead keys that wait for a second code. As results they are
    // ordinary characters: 1 gives + (0x2B) and - gives = (0x3D).
    const std::pair<std::uint8_t, std::uint8_t> layer[] = {
        {0x31, 0x2B},
        {0x32, 0x88},
        {0x33, 0xA8},
        {0x34, 0x87},
        {0x35, 0xA9},
        {0x36, 0x91},
        {0x37, 0x98},
        {0x38, 0xA0},
        {0x39, 0xA1},
        {0x30, 0x82},
        {0x21, 0x31},
        {0x40, 0x32},
        {0x23, 0x33},
        {0x24, 0x34},
        {0x25, 0x35},
        {0x5E, 0x36},
        {0x26, 0x37},
        {0x2A, 0x38},
        {0x28, 0x39},
        {0x29, 0x30},
        {0x2D, 0x3D},
        {0x5F, 0x25},
        {0x5B, 0xA3},
        {0x7B, 0x2F},
        {0x5D, 0x29},
        {0x7D, 0x28},
        {0x3B, 0x96},
        {0x3A, 0x22},
        {0x27, 0xAD},
        {0x22, 0x21},
        {0x3C, 0x3F},
        {0x3E, 0x3A},
        {0x2F, 0x2D},
        {0x3F, 0x5F},
        // Everything else passes unchanged, letters included.
        {'a', 'a'},
        {'Z', 'Z'},
        {' ', ' '},
        {13, 13},
        {27, 27},
        {0x87, 0x87},
        {'\\', '\\'},
        {'`', '`'},
    };
    for (auto [typed, delivered] : layer) {
        port.queueChar(typed);
        EXPECT_EQ(Klavesa2(), delivered) << std::hex << int(typed);
    }
}

TEST_F(KeyboardTest, DeadKeys)
{
    struct Case {
        std::string typed;
        std::uint8_t delivered;
    };
    // = adds the acute accent and + the háček or ring. If the letter has no such form, the accent
    // is dropped and the second code comes back untouched by the layer: "=2" gives 2, not the ě
    // that 2 gives alone.
    const Case cases[] = {
        {"=a", 0xA0}, {"=Y", 0x9D}, {"+u", 0x96}, {"+U", 0xA6}, {"+n", 0xA4}, {"+c", 0x87},
        {"=b", 'b'},  {"==", '='},  {"++", '+'},  {"=2", '2'},  {"+[", '['},  {"=c", 'c'},
    };
    for (const Case& c : cases) {
        port.queueBytes(c.typed);
        EXPECT_EQ(Klavesa2(), c.delivered) << c.typed;
        // One call has used up both codes, so nothing is left waiting.
        EXPECT_FALSE(console::KeyPressed()) << c.typed;
    }
}

TEST_F(KeyboardTest, ExtendedKeysComeInTwoCallsAndADeadKeyBeforeOneIsLost)
{
    port.queueExtended(F1);
    port.queueChar('x');
    // 0 announces an extended key, and state.vrat records that its code is still owed. The next
    // call hands over that code and clears the flag, so a caller that gets 0 must call again
    // before it expects a new key.
    EXPECT_EQ(Klavesa2(), 0);
    EXPECT_TRUE(state.vrat);
    EXPECT_EQ(Klavesa2(), F1);
    EXPECT_FALSE(state.vrat);
    EXPECT_EQ(console::ReadKey(), 'x');  // the second call did not read the keyboard

    port.queueChar('=');
    port.queueExtended(Left);
    port.queueChar('e');
    EXPECT_EQ(Read(3), (std::vector<int>{0, Left, 'e'}));  // not é: the accent was dropped
    EXPECT_FALSE(state.vrat);
}

TEST_F(KeyboardTest, LayerOffPassesEveryKeyUnchanged)
{
    state.stav = vypnuta;
    // The loop starts at 1 because a 0 from the keyboard introduces an extended key.
    for (int c = 1; c < 256; ++c) {
        port.queueChar(static_cast<std::uint8_t>(c));
        ASSERT_EQ(Klavesa2(), c);
    }
    port.queueBytes("=a+u");
    // With the layer off, = and + are no dead keys either, so four codes take four calls.
    EXPECT_EQ(Read(4), (std::vector<int>{'=', 'a', '+', 'u'}));
}

TEST_F(KeyboardTest, AltF1SwitchesTheLayerWithItsMelodyAndIsNotReturned)
{
    // The expected notes come from the melody tables themselves, so a changed tune needs no change
    // here.
    std::vector<unsigned> on, off;
    for (const zaznam& n : kKlavesa2Z1) on.push_back(n.f);
    for (const zaznam& n : kKlavesa2Z2) off.push_back(n.f);

    state.stav = vypnuta;
    port.queueExtended(AltF1);
    port.queueChar('2');
    EXPECT_EQ(Klavesa2(), 0x88);  // switched on, so 2 gives ě
    EXPECT_EQ(state.stav, zapnuta);
    EXPECT_EQ(ToneFrequencies(), on);
    EXPECT_EQ(port.now(), 1200u);

    // Twice in a row: off with three notes, on again with nine, then the third key comes back.
    port.queueExtended(AltF1);
    port.queueExtended(AltF1);
    port.queueChar('3');
    EXPECT_EQ(Klavesa2(), 0xA8);
    EXPECT_EQ(state.stav, zapnuta);
    // The recorded tones add up over the test: the first switch on, then off, then on again.
    std::vector<unsigned> all = on;
    all.insert(all.end(), off.begin(), off.end());
    all.insert(all.end(), on.begin(), on.end());
    EXPECT_EQ(ToneFrequencies(), all);
    EXPECT_FALSE(port.toneSounding());

    // A dead key before Alt+F1 loses its accent; the layer goes off and the next key passes.
    port.queueChar('=');
    port.queueExtended(AltF1);
    port.queueChar('a');
    // The accent would have made this á (0xA0). The plain a shows that it did not survive the
    // switch.
    EXPECT_EQ(Klavesa2(), 'a');
    EXPECT_EQ(state.stav, vypnuta);

    // With melodies off the layer still switches, silently.
    const std::size_t tones = port.tones().size();
    Vypni_Zvuk();
    port.queueExtended(AltF1);
    port.queueChar('1');
    EXPECT_EQ(Klavesa2(), '+');
    EXPECT_EQ(port.tones().size(), tones);
}

TEST(KeyCodes, NamedValues)
{
    // For runs of consecutive codes the two ends are checked, as with F1 to F10 at 59 to 68, so a
    // name missing or added inside a run shifts the last value.
    const std::pair<std::uint8_t, int> codes[] = {
        {NUL, 0},
        {ShiftTab, 15},
        {AltQ, 16},
        {AltP, 25},
        {AltA, 30},
        {AltL, 38},
        {AltZ, 44},
        {AltM, 50},
        {F1, 59},
        {F10, 68},
        {Home, 71},
        {Up, 72},
        {PageUp, 73},
        {Left, 75},
        {Right, 77},
        {KlavesaEnd, 79},
        {Down, 80},
        {PageDown, 81},
        {Insert, 82},
        {Delete, 83},
        {ShiftF1, 84},
        {ShiftF10, 93},
        {CtrlF1, 94},
        {CtrlF10, 103},
        {AltF1, 104},
        {AltF10, 113},
        {CtrlPrintScreen, 114},
        {CtrlLeft, 115},
        {CtrlRigh, 116},
        {CtrlEnd, 117},
        {CtrlPageDown, 118},
        {CtrlHome, 119},
        {Alt1, 120},
        {Alt10, 129},
        {AltMinus, 130},
        {AltRovnase, 131},
        {CtrlPageUp, 132},
    };
    for (auto [code, value] : codes) EXPECT_EQ(code, value);
    // The two names are usable as the truth values of state.stav, and this is settled when the
    // test is compiled.
    static_assert(zapnuta && !vypnuta);
}

}  // namespace
}  // namespace plinto
