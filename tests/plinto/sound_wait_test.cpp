// Melodies and their switch, the plain key reader, the waits with and without a countdown on the
// virtual clock, the wait prompt and the cursor shape.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "console/crt.hpp"
#include "plinto/frames.hpp"
#include "plinto/keyboard.hpp"
#include "plinto/sound_wait.hpp"
#include "plinto/state.hpp"
#include "testing/toolkit_fixture.hpp"

namespace plinto {
namespace {

using console::crt;
using console::RowText;

class SoundWaitTest : public testing::ToolkitTest {
protected:
    // The countdown field (three cells from column x of row y) in every screen presented.
    std::vector<std::pair<std::uint64_t, std::string>> CountdownShown(int x, int y) const
    {
        // Pairs of a time and the field's three cells. A screen is entered when its field differs
        // from the one before, so the time is when that value first appeared.
        std::vector<std::pair<std::uint64_t, std::string>> shown;
        for (const auto& screen : port.screens()) {
            std::string field;
            for (int c = x; c < x + 3; ++c)
                field += static_cast<char>(screen.cells[static_cast<std::size_t>((y - 1) * 80 + c - 1)].Ascii);
            if (shown.empty() || shown.back().second != field) shown.emplace_back(screen.atMs, field);
        }
        return shown;
    }
};

TEST_F(SoundWaitTest, PipejPlaysEachMelodyNoteAfterNoteAndStopsTheSpeaker)
{
    struct Case {
        std::span<const zaznam> melody;
        std::uint64_t totalMs;
    };
    const Case cases[] = {{kKlavesa2Z1, 1200}, {kKlavesa2Z2, 200}, {kCtiString3Z1, 600}, {kCtiString3Z2, 200}};
    for (const Case& c : cases) {
        // Tones pile up in the port over the cases, so this is the index of the first note of the
        // present melody.
        const std::size_t before = port.tones().size();
        const std::uint64_t start = port.now();
        Pipej(c.melody);
        // Later cases add tones; this copy holds the ones recorded up to the end of this melody.
        const auto tones = port.tones();
        ASSERT_EQ(tones.size() - before, c.melody.size());
        // Each note must start when the one before it ends, so the durations are added up as the
        // loop goes.
        std::uint64_t at = start;
        for (std::size_t i = 0; i < c.melody.size(); ++i) {
            const auto& tone = tones[before + i];
            EXPECT_EQ(tone.hertz, c.melody[i].f);
            EXPECT_EQ(tone.startMs, at);  // no pause between notes
            EXPECT_EQ(tone.durationMs, c.melody[i].p);
            at += c.melody[i].p;
        }
        // The clock is virtual, so the time spent equals the sum of the notes exactly and no
        // tolerance is needed.
        EXPECT_EQ(port.now() - start, c.totalMs);
        EXPECT_FALSE(port.toneSounding());
        EXPECT_FALSE(crt.toneOn);
    }
}

TEST_F(SoundWaitTest, MelodiesOffTakeNoTimeAndStaySilent)
{
    Vypni_Zvuk();
    EXPECT_FALSE(state.zvuk);
    console::Sound(440);  // something left sounding is stopped anyway
    Pipej(kKlavesa2Z1);
    EXPECT_EQ(port.now(), 0u);
    // The single tone recorded is the 440 Hz one started by hand; the melody added none.
    EXPECT_EQ(port.tones().size(), 1u);
    EXPECT_FALSE(port.toneSounding());
    Zapni_Zvuk();
    EXPECT_TRUE(state.zvuk);
}

// An extended key takes two calls, first 0 and then its code. The code is upper-cased as well:
// Ctrl+F4 has code 97, the same number as 'a', and comes out as 65.
TEST_F(SoundWaitTest, KlavesaUpperCasesKeysAndExtendedCodes)
{
    port.queueChar('a');
    port.queueChar(0x87);  // č
    port.queueChar('7');
    port.queueExtended(CtrlF4);
    EXPECT_EQ(Klavesa(), 'A');
    EXPECT_EQ(Klavesa(), 0x80);  // Č
    EXPECT_EQ(Klavesa(), '7');
    EXPECT_EQ(Klavesa(), 0);
    EXPECT_EQ(Klavesa(), 65);
}

// If the wait took just the leading zero of F1, the next read would return the key's second code
// instead of 'x'.
TEST_F(SoundWaitTest, CekejConsumesAWholeExtendedKey)
{
    port.queueExtended(F1);
    port.queueChar('x');
    Cekej();
    EXPECT_EQ(console::ReadKey(), 'x');
}

TEST_F(SoundWaitTest, CekejWithoutTimeOutEndsOnAKeyOrAReleasedButton)
{
    Nastav();
    console::GotoXY(5, 3);
    // The second argument is the time on the virtual clock at which the key arrives, so the wait
    // has to last 700 ms.
    port.queueExtended(F1, 700);
    port.queueChar('z');
    Cekej2();
    EXPECT_EQ(port.now(), 700u);
    EXPECT_EQ(console::ReadKey(), 'z');  // both codes of F1 were consumed
    EXPECT_FALSE(crt.pointerVisible);

    // A button held ends the wait only at its release.
    port.queueMouse(1, 10, 10, 1000);
    port.queueMouse(0, 10, 10, 4000);
    // Arrives together with the release. It is still unread afterwards, which shows that the
    // button ended the wait and that the key was not swallowed.
    port.queueChar('k', 4000);
    Cekej2();
    EXPECT_EQ(port.now(), 4000u);
    EXPECT_TRUE(console::KeyPressed());
    EXPECT_EQ(console::ReadKey(), 'k');
    // The place set before the first wait still holds after both.
    EXPECT_EQ(console::WhereX(), 5);
    EXPECT_EQ(console::WhereY(), 3);
}

// A setting of 5 gives 5 * 10 + 1 = 51 steps of 100 ms. The first value, 6, lasts a single step;
// the others stay for a second each.
TEST_F(SoundWaitTest, CountdownRunsDobaPlusOneSecondsDownToOneAndIsErased)
{
    Nastav();
    console::GotoXY(10, 5);
    console::Write("abc");
    // Back to the start of "abc", so that the three-cell countdown covers it. Erasing the
    // countdown then leaves the row empty, for the covered text is not restored.
    console::GotoXY(10, 5);
    NastavCekani(5);
    Cekej2();
    EXPECT_EQ(port.now(), 5100u);  // 51 steps of 100 ms
    const std::vector<std::pair<std::uint64_t, std::string>> expected = {
        {0, "  6"}, {100, "  5"}, {1100, "  4"}, {2100, "  3"}, {3100, "  2"}, {4100, "  1"},
    };
    EXPECT_EQ(CountdownShown(10, 5), expected);
    EXPECT_EQ(RowText(5), "");
    EXPECT_EQ(console::WhereX(), 10);
    EXPECT_FALSE(crt.pointerVisible);
}

TEST_F(SoundWaitTest, CountdownEndsEarlyOnAKeyAndStopsWhileAButtonIsHeld)
{
    Nastav();
    NastavCekani(5);
    port.queueChar('q', 2050);
    Cekej2();
    EXPECT_EQ(port.now(), 2100u);  // seen at the next step's key test
    // The key that ends the countdown is consumed by the wait.
    EXPECT_FALSE(console::KeyPressed());

    // Held from 1.0 s to 3.5 s: the countdown stays at 5 until the release ends the wait.
    const std::uint64_t start = port.now();
    port.queueMouse(2, 3, 3, start + 1000);
    port.queueMouse(0, 3, 3, start + 3500);
    // The first wait also showed a 4, so its screens must be left out of the check below.
    const std::size_t screensBefore = port.screens().size();
    // The time-out of 5 set above still applies to this second wait. A 4 would be due at 1.1 s,
    // but the button is already down from 1.0 s.
    Cekej2();
    EXPECT_EQ(port.now(), start + 3500);
    for (std::size_t i = screensBefore; i < port.screens().size(); ++i) {
        const auto& row = port.screens()[i].rows[0];
        EXPECT_TRUE(row == "" || row == "  6" || row == "  5") << row;
    }
}

// Larger values are kept as 25 rather than refused, and the wait with 255 confirms it: 25 * 10 + 1
// steps of 100 ms make 25100 ms.
TEST_F(SoundWaitTest, NastavCekaniClampsAtTwentyFiveSeconds)
{
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 0}, {1, 1}, {25, 25}, {26, 25}, {255, 25}};
    for (auto [given, kept] : cases) {
        NastavCekani(given);
        EXPECT_EQ(state.doba, kept) << int(given);
    }
    Nastav();
    NastavCekani(255);
    Cekej2();
    EXPECT_EQ(port.now(), 25100u);
}

TEST_F(SoundWaitTest, CekaniShowsThePromptWhileWaitingAndErasesIt)
{
    Nastav();
    console::Write("Before:");
    port.queueChar(' ', 500);
    Cekani();
    // The prompt is gone once the call returns, so it is looked for in the screens presented
    // meanwhile; one match is enough.
    bool promptShown = false;
    for (const auto& screen : port.screens())
        promptShown |= screen.rows[0] == "Before:Stiskněte libovolnou klávesu nebo tlačítko na myši...";
    EXPECT_TRUE(promptShown);
    EXPECT_EQ(RowText(1), "Before:");
    // The cursor is back in column 8, right behind the seven characters of "Before:".
    EXPECT_EQ(console::WhereX(), 8);

    // With a time-out the countdown stands right after the prompt.
    console::GotoXY(1, 3);
    // The countdown starts one above the setting, hence the 2 expected behind the prompt.
    NastavCekani(1);
    Cekani();
    bool countdownAfterPrompt = false;
    for (const auto& screen : port.screens())
        countdownAfterPrompt |= screen.rows[2] == "Stiskněte libovolnou klávesu nebo tlačítko na myši...  2";
    EXPECT_TRUE(countdownAfterPrompt);
    // Both the prompt and the countdown are erased from the row.
    EXPECT_EQ(RowText(3), "");
}

TEST_F(SoundWaitTest, TvarKurzoruSetsTheScanLines)
{
    // The first and last scan line of the cursor: 30 to 31 is the underline, 0 to 31 the full
    // block.
    TvarKurzoru(30, 31);
    EXPECT_EQ(crt.cursorStartLine, 30);
    EXPECT_EQ(crt.cursorEndLine, 31);
    TvarKurzoru(0, 31);
    EXPECT_EQ(crt.cursorStartLine, 0);
    EXPECT_EQ(crt.cursorEndLine, 31);
}

}  // namespace
}  // namespace plinto
