// The line editor: layout, the room rule, insert and overwrite modes, the number filter, hidden
// input, deletion at the edges, prompt cutting, the help screen and the mode switch.
#include "plinto/line_editor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/crt.hpp"
#include "console/pc_keys.hpp"
#include "console/test_port.hpp"
#include "plinto/frames.hpp"
#include "plinto/init.hpp"
#include "plinto/keyboard.hpp"
#include "plinto/state.hpp"
#include "plinto/text/kamenicky.hpp"
#include "testing/test_console.hpp"

namespace plinto {
namespace {

using Screen = console::TestPort::Screen;

using console::pc::kBackspace;
using console::pc::kEnter;
using console::pc::kEsc;
// The attribute byte holds the background in its high digit and the foreground in its low one, so
// 2 is green and E is yellow.
constexpr std::uint8_t kStandard = 0x2E;  // yellow on green

// One key: a character byte, or an extended code.
struct Key {
    // For an extended key this is the second code, the one that follows the zero byte when the key
    // is read.
    std::uint8_t code;
    // The default lets a plain Key{'x'} stand for a typed character; Ext() sets the flag.
    bool extended = false;
};
Key Ext(std::uint8_t code) { return Key{code, true}; }

// The cast keeps bytes above 127 intact: char may be signed, and braces refuse the narrowing from
// char to uint8_t.
std::vector<Key> Chars(std::string_view bytes)
{
    std::vector<Key> keys;
    for (char c : bytes) keys.push_back(Key{static_cast<std::uint8_t>(c)});
    return keys;
}

// Lets a test write its keys as text between special keys. The left operand is taken by value, so
// the keys are appended to a copy and the caller's vector stays as it was.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Columns and rows count from 1 here, as on the screen, while the cells lie row after row from 0:
// column 14 of row 10 is cell 9 * 80 + 13 = 733. The rows and the cursor of a Screen count from 0,
// so rows[11] is row 12.
std::uint8_t CellChar(const Screen& s, int x, int y) { return s.cells[(y - 1) * 80 + (x - 1)].Ascii; }
std::uint8_t CellAttr(const Screen& s, int x, int y) { return s.cells[(y - 1) * 80 + (x - 1)].Barva; }

// Both end columns are included. The result holds code page bytes, one for each cell, whereas the
// rows of a Screen are UTF-8 text without trailing blanks.
std::string Bytes(const Screen& s, int x1, int x2, int y)
{
    std::string out;
    for (int x = x1; x <= x2; ++x) out.push_back(static_cast<char>(CellChar(s, x, y)));
    return out;
}

// The letters differ from their neighbours, so a prompt shifted or cut by one column fails the
// comparison. The 54th letter is 'B', since 53 % 26 = 1.
std::string Prompt(std::size_t n)
{
    std::string p;
    for (std::size_t i = 0; i < n; ++i) p.push_back(static_cast<char>('A' + i % 26));
    return p;
}

// A test queues its whole key sequence through Run, which returns when the editor does, and then
// inspects the screens that the port recorded on the way.
class LineEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state outlives a test, so it is replaced whole: a sound or Czech layer switch set by
        // one test must not reach the next. The two switches below are written after InitPlinto so
        // that these values are the last ones set.
        state = Plinto{};
        InitPlinto();
        state.zvuk = false;  // the melodies are looked at where they matter
        state.stav = false;  // keys arrive untranslated unless a test wants the Czech layer
        Nastav();
    }

    // Runs the editor on the keys, which must end it; returns the edited text.
    String255 Run(std::string_view prompt, std::string_view initial, const std::vector<Key>& keys, bool numbers = false,
                  bool hidden = false)
    {
        // The keys are queued before the editor starts because the call below returns only when
        // editing is over; nothing could be typed in between.
        for (const Key& k : keys) {
            if (k.extended)
                console.port.queueExtended(k.code);
            else
                console.port.queueChar(k.code);
        }
        // The same variable carries the initial text in and the edited text out.
        String255 text(initial);
        CtiString3(String255(prompt), numbers, hidden, text);
        // An EXPECT rather than an ASSERT, because a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(console.port.queuedEvents(), 0u) << "the editor ended before all keys were read";
        return text;
    }

    // The last screen presented while the editor's field was shown (it waited for the last key).
    const Screen& Editing() const
    {
        const auto& screens = console.port.screens();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it)
            if (it->rows[11].find("─>F1<=nápověda") != std::string::npos) return *it;
        // This failure is not fatal; the newest screen is returned so that the caller still has
        // something to compare.
        ADD_FAILURE() << "no screen showed the field";
        return screens.back();
    }

    // Built anew for each test, but shared by the Runs inside one test, so screens, tones and
    // bells add up there.
    console::TestConsole console;
};

// The prompt's length sets the width: 54 columns, centred, begin at (80 - 54) / 2 + 1 = 14 and end
// at 67. The text may have one character less, 53, because the last column is kept for the cursor.
TEST_F(LineEditor, FiftyFourCharacterPromptLayoutAndLimit)
{
    const std::string prompt = Prompt(54);
    // Seven of the sixty letters find no room; they are dropped and editing goes on until Enter.
    const String255 text = Run(prompt, "", Chars(std::string(60, 'a')) + std::vector<Key>{{kEnter}});
    EXPECT_EQ(text.str(), std::string(53, 'a'));

    const Screen& s = Editing();
    // Frame corners at columns 13 and 68; the prompt replaces the top edge between them.
    EXPECT_EQ(CellChar(s, 13, 10), 0xDA);
    EXPECT_EQ(Bytes(s, 14, 67, 10), prompt);
    EXPECT_EQ(CellChar(s, 68, 10), 0xBF);
    EXPECT_EQ(CellChar(s, 13, 11), 0xB3);
    EXPECT_EQ(Bytes(s, 14, 66, 11), std::string(53, 'a'));
    EXPECT_EQ(CellChar(s, 67, 11), ' ');  // the 54th column stays empty, with the cursor
    EXPECT_EQ(CellChar(s, 68, 11), 0xB3);
    EXPECT_EQ(s.cursorX + 1, 67);
    EXPECT_EQ(s.cursorY + 1, 11);
    EXPECT_EQ(CellChar(s, 13, 12), 0xC0);
    // The mode text takes 17 columns and the help hint 14, so together they fill columns 14 to 44.
    // The _kam suffix gives one byte for each accented letter, which makes the cell counts come
    // out right.
    EXPECT_EQ(Bytes(s, 14, 44, 12), std::string("Vkládací režim───"_kam) + std::string("─>F1<=nápověda"_kam));
    EXPECT_EQ(Bytes(s, 45, 67, 12), std::string(23, '\xC4'));
    EXPECT_EQ(CellChar(s, 68, 12), 0xD9);
    EXPECT_EQ(CellAttr(s, 14, 11), kStandard);

    // At the end the screen is cleared in the standard colours and the cursor is the underline.
    EXPECT_EQ(console::RowText(10), "");
    // The console:: functions read the live screen as the editor left it, while s is the earlier
    // picture with the field still on it.
    EXPECT_EQ(console::CellAttr(40, 11), kStandard);
    EXPECT_EQ(console::crt.cursorStartLine, 30);
    EXPECT_EQ(console::crt.cursorEndLine, 31);
}

// Overwriting past the last character appends, so the room rule has to hold in this mode as well.
TEST_F(LineEditor, OverwriteModeStopsAtTheSameLimit)
{
    const String255 text =
        Run(Prompt(54), "", std::vector<Key>{Ext(Insert)} + Chars(std::string(60, 'b')) + std::vector<Key>{{kEnter}});
    EXPECT_EQ(text.str(), std::string(53, 'b'));
}

// Inserting into 53 characters would make 54 and is refused, even with the cursor at the start.
// Replacing a character leaves the length at 53 and is accepted.
TEST_F(LineEditor, FullFieldTakesNoInsertionButOverwrites)
{
    const std::string full(53, 'c');
    EXPECT_EQ(Run(Prompt(54), full, {Ext(Home), Key{'x'}, Key{kEnter}}).str(), full);
    EXPECT_EQ(Run(Prompt(54), full, {Ext(Insert), Ext(Home), Key{'x'}, Key{kEnter}}).str(), "x" + full.substr(1));
}

// Esc does not bring the initial text back. The cursor starts behind the text, so Backspace turns
// "abc" into "ab" and the typed letters make "abxy".
TEST_F(LineEditor, EnterAndEscBothHandBackTheEditedText)
{
    for (std::uint8_t end : {kEnter, kEsc}) {
        const String255 text = Run("Soubor:", "abc", std::vector<Key>{{kBackspace}} + Chars("xy") + std::vector<Key>{{end}});
        EXPECT_EQ(text.str(), "abxy") << int(end);
    }
}

TEST_F(LineEditor, CursorKeysAndEditing)
{
    struct Case {
        const char* name;
        std::string initial;
        std::vector<Key> keys;
        std::string expected;
    };
    // The cases without Home also rely on the cursor starting at the end. The two overwrite cases
    // follow each other and both press Insert: had the mode survived the first Run, the second
    // would be back in insert mode and give "aXbc" instead of "aXc".
    const Case cases[] = {
        {"insert in the middle", "ac", {Ext(Left), Key{'b'}}, "abc"},
        {"left stops at the start", "abc", {Ext(Home), Ext(Left), Key{'x'}}, "xabc"},
        {"right stops at the end", "abc", {Ext(Home), Ext(KlavesaEnd), Ext(Right), Key{'y'}}, "abcy"},
        {"right moves one", "abc", {Ext(Home), Ext(Right), Key{'-'}}, "a-bc"},
        {"delete at the end does nothing", "abc", {Ext(Delete)}, "abc"},
        {"backspace at the start does nothing", "abc", {Ext(Home), Key{kBackspace}}, "abc"},
        {"delete under the cursor", "abc", {Ext(Home), Ext(Delete)}, "bc"},
        {"backspace left of the cursor", "abc", {Ext(Left), Key{kBackspace}}, "ac"},
        {"overwrite at the end appends", "abc", {Ext(Insert), Key{'d'}}, "abcd"},
        {"overwrite in the middle replaces", "abc", {Ext(Insert), Ext(Home), Ext(Right), Key{'X'}}, "aXc"},
        {"control codes and other extended keys do nothing",
         "abc",
         {Key{1}, Key{9}, Key{31}, Ext(Up), Ext(PageDown), Ext(F2)},
         "abc"},
        {"bytes above 127 are typed", "", {Key{0xA0}, Key{0xFE}}, "\xA0\xFE"},
    };
    for (const Case& c : cases) {
        // This prompt has 22 characters, which leaves room for 21, so the room rule plays no part
        // in these cases.
        const String255 text = Run("Prompt of twenty chars", c.initial, c.keys + std::vector<Key>{{kEnter}});
        EXPECT_EQ(text.str(), c.expected) << c.name;
    }
}

// The shorter text covers one cell less than before, so the redraw must blank the cell behind it;
// otherwise the old 'c' would remain and the field would read "bcc".
TEST_F(LineEditor, DeletionRedrawErasesTheFreedPlace)
{
    Run("Soubor:", "abc", {Ext(Home), Ext(Delete), Key{kEnter}});
    const Screen& s = Editing();
    // Gives 73 / 2 + 1 = 37. The cursor is expected there too, because Delete does not move it
    // from the place Home chose.
    const int xmin = (80 - 7) / 2 + 1;
    EXPECT_EQ(Bytes(s, xmin, xmin + 2, 11), "bc ");
    EXPECT_EQ(s.cursorX + 1, xmin);
}

// A refused key rings the bell and leaves the text alone, and the keys after it are still taken.
// In ".5" the point is refused with one bell and the digit is then accepted, giving "5".
TEST_F(LineEditor, NumberFilter)
{
    struct Case {
        std::string initial;
        std::vector<Key> keys;
        std::string expected;
        // Bells this case alone should add. A character dropped for want of room is silent, so in
        // the last case the '5' adds none and the 'x' adds one.
        std::size_t bells;
    };
    // The filter judges a key by the cursor's place in the text: '-' is accepted after Home even
    // before another '-', yet refused behind the "1".
    const Case cases[] = {
        {"", Chars("1.5"), "1.5", 0},
        {"", Chars("-1.5"), "-1.5", 0},
        {"", Chars("1-"), "1", 1},  // a minus only in the first column
        {"5", {Ext(Home), Key{'-'}}, "-5", 0},
        {"-5", {Ext(Home), Key{'-'}}, "--5", 0},  // another minus does not matter
        {"", Chars("1.5."), "1.5", 1},  // a second decimal point
        {"", Chars(".5"), "5", 1},  // a decimal point in the first column
        {"", Chars("-.5"), "-5", 1},  // a decimal point after a minus
        {"12", {Ext(Home), Ext(Right), Key{'.'}}, "1.2", 0},
        {"", Chars("a 1"), "1", 2},  // a letter and a space
        {"", {Key{0xA0}, Key{0x87}, Key{'7'}}, "7", 2},  // Czech letters
        {"", Chars("12345") + std::vector<Key>{{'x'}}, "1234", 1},  // refused before the room rule
    };
    for (const Case& c : cases) {
        // The port keeps counting through the whole table, so each case compares with the count at
        // its start.
        const std::size_t before = console.port.bells().size();
        // A five-character prompt: the field holds four characters.
        const String255 text = Run("Cislo", c.initial, c.keys + std::vector<Key>{{kEnter}}, true);
        EXPECT_EQ(text.str(), c.expected);
        EXPECT_EQ(console.port.bells().size() - before, c.bells) << c.expected;
    }
}

// The text handed back holds the real characters; the echo character stands for them on the screen
// alone.
TEST_F(LineEditor, HiddenInputShowsTheEchoCharacter)
{
    const String255 text = Run("Heslo:", "", Chars("abc") + std::vector<Key>{{kEnter}}, false, true);
    EXPECT_EQ(text.str(), "abc");
    const int xmin = (80 - 6) / 2 + 1;
    // The fourth cell is blank, so there is exactly one echo character for each typed one.
    EXPECT_EQ(Bytes(Editing(), xmin, xmin + 3, 11), "*** ");

    NastavTajnyZnak('#');
    // Deleting 'x' leaves "y", shown as a single '#'. The blank after it shows that deletion
    // erases the freed place in hidden input too.
    Run("Heslo:", "xy", {Ext(Home), Ext(Delete), Key{kEnter}}, false, true);
    EXPECT_EQ(Bytes(Editing(), xmin, xmin + 1, 11), "# ");
}

// The frame needs one column on either side, so 78 of the 80 columns are left for the prompt and,
// less the cursor's place, 77 for the text.
TEST_F(LineEditor, EightyCharacterPromptIsCutTo78)
{
    const std::string prompt = Prompt(80);
    const String255 text = Run(prompt, "", Chars(std::string(80, 'z')) + std::vector<Key>{{kEnter}});
    EXPECT_EQ(text.str(), std::string(77, 'z'));
    const Screen& s = Editing();
    EXPECT_EQ(CellChar(s, 1, 10), 0xDA);
    // Columns 2 to 79 hold the first 78 letters; the last two letters of the prompt are dropped.
    EXPECT_EQ(Bytes(s, 2, 79, 10), prompt.substr(0, 78));
    EXPECT_EQ(CellChar(s, 80, 10), 0xBF);
    EXPECT_EQ(CellChar(s, 1, 12), 0xC0);
    EXPECT_EQ(CellChar(s, 80, 12), 0xD9);
    EXPECT_EQ(s.rows[12], "");  // nothing scrolled or wrapped below the frame
    EXPECT_EQ(s.rows[8], "");
}

// The status line takes 31 columns whatever the prompt's length. Under a seven-column prompt it
// covers the place of the lower right corner, column 44, and runs on to column 67.
TEST_F(LineEditor, ShortPromptStatusRunsPastTheFrame)
{
    Run("Soubor:", "", {Key{kEnter}});
    const Screen& s = Editing();
    const int xmin = 37;  // (80 - 7) div 2 + 1
    EXPECT_EQ(CellChar(s, xmin - 1, 12), 0xC0);
    EXPECT_EQ(Bytes(s, xmin, xmin + 30, 12), std::string("Vkládací režim───"_kam) + std::string("─>F1<=nápověda"_kam));
    EXPECT_EQ(CellChar(s, xmin + 31, 12), ' ');
}

// With no width there is no room for a character in either mode: "abc" is tried while inserting
// and 'd' after Insert. The two sides of the frame stand next to each other in columns 40 and 41,
// and the cursor rests on the right one.
TEST_F(LineEditor, EmptyPromptTakesNothing)
{
    for (std::uint8_t end : {kEnter, kEsc}) {
        const String255 text = Run("", "", Chars("abc") + std::vector<Key>{Ext(Insert), Key{'d'}, Key{end}});
        EXPECT_TRUE(text.empty());
        const Screen& s = Editing();
        EXPECT_EQ(CellChar(s, 40, 10), 0xDA);
        EXPECT_EQ(CellChar(s, 41, 10), 0xBF);
        EXPECT_EQ(CellChar(s, 40, 11), 0xB3);
        EXPECT_EQ(CellChar(s, 41, 11), 0xB3);
        EXPECT_EQ(s.cursorX + 1, 41);
    }
}

// Ten prompt characters leave room for nine, so the sixteen letters are cut before editing starts,
// and the typed "xyz" then finds the field full.
TEST_F(LineEditor, InitialTextLongerThanTheFieldIsCut)
{
    const String255 text = Run("0123456789", "abcdefghijklmnop", Chars("xyz") + std::vector<Key>{{kEnter}});
    EXPECT_EQ(text.str(), "abcdefghi");
    const Screen& s = Editing();
    EXPECT_EQ(Bytes(s, 36, 45, 11), "abcdefghi ");
    EXPECT_EQ(s.cursorX + 1, 45);  // the field's last column
    EXPECT_EQ(CellChar(s, 46, 11), 0xB3);
}

// Left puts the cursor on 'c'. The space closes the help and is not typed, and 'x' goes in at the
// remembered place, which gives "abxc".
TEST_F(LineEditor, HelpScreenAndTheRedrawAfterIt)
{
    const String255 text = Run("Soubor:", "abc", {Ext(Left), Ext(F1), Key{' '}, Key{'x'}, Key{kEnter}});
    EXPECT_EQ(text.str(), "abxc");

    const auto& screens = console.port.screens();
    // The list's size stands for "not found". The loop has no break, so the last screen with this
    // heading is the one examined.
    std::size_t help = screens.size();
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (screens[i].rows[0] == "Nápověda k editaci řádku:") help = i;
    // Fatal, because the index is used right after it.
    ASSERT_LT(help, screens.size());
    const Screen& h = screens[help];
    EXPECT_EQ(h.rows[1], "Nyní počítač čeká na vstup z klávesnice (pokud ji nemáte, máte smůlu),");
    EXPECT_EQ(h.rows[4], "");
    EXPECT_EQ(h.rows[8], "2. Pohyb kurzoru po již napsaném textu klávesami >←<,>→<.");
    EXPECT_EQ(h.rows[21], "!!! Volby 2,3,4 pouze v případě, že je zapnutá česká klávesa - viz bod 1, jinak");
    EXPECT_EQ(h.rows[22], "se po stisku uvedených kláves napíší normální černé znaky na klávesnici !!!");
    EXPECT_EQ(h.rows[23], "");
    EXPECT_EQ(h.rows[24], "Stiskněte libovolnou klávesu nebo tlačítko na myši...");
    EXPECT_EQ(CellChar(h, 51, 9), 0x1B);  // the arrows are the code page's glyphs
    EXPECT_EQ(CellChar(h, 55, 9), 0x1A);
    // Rows count from 1 here, as CellAttr expects.
    struct RowColour {
        int row;
        std::uint8_t attr;
    };
    // The list takes its type from the first element, which is why that one names RowColour and
    // the others need not. The background is green throughout; the foreground digit alone differs.
    for (const RowColour rc : {RowColour{1, 0x24},
                               {2, 0x21},
                               {3, 0x21},
                               {4, 0x21},
                               {6, 0x2F},
                               {7, 0x2E},
                               {14, 0x2E},
                               {16, 0x2F},
                               {17, 0x2E},
                               {23, 0x2E},
                               {25, 0x2E}})
        EXPECT_EQ(CellAttr(h, 1, rc.row), rc.attr) << "row " << rc.row;

    // After it: a cleared screen in the standard colours with the frame, field and prompt again,
    // and the cursor in the column it had.
    std::size_t redraw = screens.size();
    // Takes the first screen with the field after the help, so the 'x' is not typed yet and the
    // row still reads "abc". Editing() would return a later one.
    for (std::size_t i = help + 1; i < screens.size(); ++i)
        if (screens[i].rows[11].find("─>F1<=nápověda") != std::string::npos) {
            redraw = i;
            break;
        }
    ASSERT_LT(redraw, screens.size());
    const Screen& r = screens[redraw];
    EXPECT_EQ(r.rows[0], "");
    EXPECT_EQ(r.rows[24], "");
    EXPECT_EQ(r.rows[9], "                                   ┌Soubor:┐");
    EXPECT_EQ(r.rows[10], "                                   │abc    │");
    // The text begins in column 37, and the cursor is on its third character.
    EXPECT_EQ(r.cursorX + 1, 39);
    EXPECT_EQ(r.cursorY + 1, 11);
    EXPECT_EQ(CellAttr(r, 1, 1), kStandard);
    EXPECT_EQ(CellAttr(r, 36, 10), kStandard);
}

TEST_F(LineEditor, InsertSwitchesStatusLineAndCursorShape)
{
    // Sound off: every screen presented is one the editor waits on.
    Run("Soubor:", "", {Ext(Insert), Key{'a'}, Ext(Insert), Key{kEnter}});

    // Consecutive screens in the same mode are entered once, so the list shows the switches and
    // not how many screens were presented.
    std::vector<std::string> modes;
    for (const Screen& s : console.port.screens()) {
        // This mode's name is 17 characters long; the shorter insert name is filled up with three
        // line characters, so the help hint keeps its place.
        if (s.rows[11].find("Přepisovací režim─>F1<=nápověda") != std::string::npos) {
            if (modes.empty() || modes.back() != "overwrite") modes.push_back("overwrite");
            EXPECT_EQ(s.cursorStartLine, 0);
            EXPECT_EQ(s.cursorEndLine, 31);
        } else if (s.rows[11].find("Vkládací režim────>F1<=nápověda") != std::string::npos) {
            if (modes.empty() || modes.back() != "insert") modes.push_back("insert");
            EXPECT_EQ(s.cursorStartLine, 30);
            EXPECT_EQ(s.cursorEndLine, 31);
        }
    }
    EXPECT_EQ(modes, (std::vector<std::string>{"insert", "overwrite", "insert"}));
}

TEST_F(LineEditor, MelodiesOfOpeningModesAndEnd)
{
    state.zvuk = true;
    Run("Soubor:", "", {Ext(Insert), Key{'a'}, Ext(Insert), Key{kEnter}});
    // Opening z1, overwrite z1, insert z2, closing z2.
    std::vector<unsigned> heard;
    // Frequencies are enough to tell the melodies and their order apart.
    for (const auto& tone : console.port.tones()) heard.push_back(tone.hertz);
    const std::vector<unsigned> z1 = {150, 300, 50, 400, 500, 1000, 600, 400, 800};
    const std::vector<unsigned> z2 = {500, 250, 400};
    std::vector<unsigned> expected;
    // Insert is pressed twice, so the second z1 belongs to entering overwrite mode and the first
    // z2 to leaving it. The letter between them plays nothing.
    for (const auto* m : {&z1, &z1, &z2, &z2}) expected.insert(expected.end(), m->begin(), m->end());
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(console.port.toneSounding());
}

// The number filter refuses the 'a', and its bell does not depend on the sound switch. The two
// mode changes, the opening and the end stay silent.
TEST_F(LineEditor, WithSoundOffOnlyTheBellIsHeard)
{
    Run("Cislo", "", {Ext(Insert), Key{'a'}, Ext(Insert), Key{kEnter}}, true);
    EXPECT_TRUE(console.port.tones().empty());
    EXPECT_EQ(console.port.bells().size(), 1u);
}

TEST_F(LineEditor, CzechLayerLettersAndAltF1NeverReachTheEditor)
{
    state.stav = true;
    // With the layer on, '2' is ě and '=' then 'a' is á; Alt+F1 switches the layer off.
    const String255 text = Run("Soubor:", "", {Key{'2'}, Key{'='}, Key{'a'}, Ext(AltF1), Key{'2'}, Key{kEnter}});
    // The comparison is made in the code page, where ě and á are one byte each. The second '2'
    // stays a digit because the layer is off by then.
    EXPECT_EQ(text, String255("ěá2"_kam));
    EXPECT_FALSE(state.stav);
}

}  // namespace
}  // namespace plinto
