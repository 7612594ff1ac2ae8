// The whole run in-process with the test backend: the start-up question, the file names from the
// command line or the line editor, the outcome message, the closing screen and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "citation/driver.hpp"
#include "console/crt.hpp"
#include "console/exit_status.hpp"
#include "console/test_port.hpp"
#include "plinto/keyboard.hpp"
#include "testing/test_console.hpp"

namespace citation {
namespace {

namespace fs = std::filesystem;

// Runs RunOdkaz in-process against a test console and checks the exit status, the screens and the
// files written. A test queues its keys before the run, in the order the program asks: the http
// question, the names missing from the command line with input first, then the outcome message.
// The program ends by throwing ProgramEnd, which is turned into a status here. Pages live in a
// temporary folder that each test creates and removes.
class DriverTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    DriverTest() : folder(fs::temp_directory_path() / ("odkaz-driver-" + std::to_string(::getpid())))
    {
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~DriverTest() override { fs::remove_all(folder); }

    // Binary mode keeps the bytes as given, with no line-end translation.
    static void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string ReadFile(const fs::path& p)
    {
        // A file that cannot be opened reads as an empty string, so a missing output fails the
        // comparison with its expected text.
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Runs the program with the arguments; returns its exit status.
    int Run(std::vector<std::string> arguments)
    {
        console::crt.arguments = std::move(arguments);
        try {
            RunOdkaz();
        } catch (const console::ProgramEnd& end) {
            return end.exitStatus;
        }
        // Reached only when RunOdkaz returns without throwing; -1 keeps that apart from the
        // statuses the tests expect.
        return -1;
    }
    // True when some presented screen shows the text on some row.
    bool Shown(const std::string& text) const
    {
        // Goes through the earlier screens as well, since the closing screen follows the messages.
        // Text split over two rows is not found.
        for (const auto& screen : console_.port.screens())
            for (const auto& row : screen.rows)
                if (row.find(text) != std::string::npos) return true;
        return false;
    }

    console::TestConsole console_;
    // Refers into console_, so it must stay declared after it: members are initialized in
    // declaration order.
    console::TestPort& port = console_.port;
    fs::path folder;
};

TEST_F(DriverTest, NamesFromTheCommandLine)
{
    WriteFile(folder / "in.htm", "x Gn 1,2 x");
    port.queueChar(13);  // "Ne"
    port.queueChar(13);  // the outcome
    EXPECT_EQ(Run({(folder / "in.htm").string(), (folder / "out.htm").string()}), console::kExitSuccess);
    EXPECT_EQ(ReadFile(folder / "out.htm"), "x <A HREF=\"GN.HTM#1:2\">Gn 1,2</A> x");
    EXPECT_TRUE(Shown("Chcete vlozit do odkazu i cestu http?"));
    EXPECT_TRUE(Shown("Vsechno probehlo v poradku."));
    EXPECT_EQ(console::RowText(2), "Konec programu:");
}

TEST_F(DriverTest, AnoGivesAbsoluteLinks)
{
    WriteFile(folder / "in.htm", "Mt 5");
    // Down moves from the preselected "Ne" to "Ano"; the two Enters then confirm it and dismiss
    // the outcome.
    port.queueExtended(plinto::Down);
    port.queueChar(13);
    port.queueChar(13);
    EXPECT_EQ(Run({(folder / "in.htm").string(), (folder / "out.htm").string()}), console::kExitSuccess);
    EXPECT_NE(ReadFile(folder / "out.htm").find("<A HREF=\"http://"), std::string::npos);
}

TEST_F(DriverTest, MissingOutputNameIsAskedForWithItsDefault)
{
    WriteFile(folder / "in.htm", "Mt 5");
    port.queueChar(13);
    // The editor offers the default; End, erase it, type the name (with a Czech letter).
    for (int k = 0; k < 17; ++k) port.queueChar(8);
    // The 17 erasures match the length of the default h:\tmp\odkazy.htm, so the path starts on an
    // empty line. A longer default would leave its beginning in front of the name.
    port.queueBytes((folder / "v").string());
    port.queueChar(0x98);  // ý in Kamenický
    port.queueBytes("stup.htm");
    port.queueChar(13);
    port.queueChar(13);
    EXPECT_EQ(Run({(folder / "in.htm").string()}), console::kExitSuccess);
    EXPECT_TRUE(Shown("Zadejte jmeno a pripadne i cestu k vystupnimu souboru:"));
    EXPECT_TRUE(Shown("h:\\tmp\\odkazy.htm"));
    // The typed byte 0x98 must arrive in the file name as the same letter this literal spells.
    EXPECT_EQ(ReadFile(folder / "výstup.htm"), "<A HREF=\"MT.HTM#5\">Mt 5</A>");
}

TEST_F(DriverTest, WithoutArgumentsBothNamesAreAskedForInputFirst)
{
    WriteFile(folder / "a.htm", "Gn 1,2");
    port.queueChar(13);
    // The input default, h:\www\lesto\odkazy.htm, has 23 characters; the output default further
    // down has 17.
    for (int k = 0; k < 23; ++k) port.queueChar(8);
    port.queueBytes((folder / "a.htm").string());
    port.queueChar(27);  // Esc hands the text back like Enter
    for (int k = 0; k < 17; ++k) port.queueChar(8);
    port.queueBytes((folder / "b.htm").string());
    port.queueChar(13);
    port.queueChar(13);
    EXPECT_EQ(Run({}), console::kExitSuccess);
    EXPECT_TRUE(Shown("h:\\www\\lesto\\odkazy.htm"));
    EXPECT_EQ(ReadFile(folder / "b.htm"), "<A HREF=\"GN.HTM#1:2\">Gn 1,2</A>");
}

TEST_F(DriverTest, FailuresReportAndExitWithOne)
{
    struct Case {
        std::string input, output, message;
    };
    WriteFile(folder / "in.htm", "Gn 1,2");
    // The rows fail at different points: an input that does not exist, a folder given as input, an
    // output in a folder that does not exist, and /dev/full, which opens but refuses the write.
    const Case cases[] = {
        {(folder / "missing.htm").string(), (folder / "o1.htm").string(), "Chyba pri otevreni souboru pro cteni."},
        {folder.string(), (folder / "o2.htm").string(), "Chyba pri otevreni souboru pro cteni."},
        {(folder / "in.htm").string(), (folder / "none" / "o3.htm").string(), "Chyba pri otevreni souboru pro zapis."},
        {(folder / "in.htm").string(), "/dev/full", "Chyba pri zapisu do souboru."},
    };
    for (const auto& c : cases) {
        // A new console for each row gives it its own keys and screens, so a message from an
        // earlier row cannot satisfy a later one.
        console::TestConsole fresh;
        fresh.port.queueChar(13);
        fresh.port.queueChar(13);
        console::crt.arguments = {c.input, c.output};
        int status = -1;
        try {
            RunOdkaz();
        } catch (const console::ProgramEnd& end) {
            status = end.exitStatus;
        }
        EXPECT_EQ(status, console::kExitFailure) << c.message;
        // Searched by hand because Shown looks only at the fixture's own console.
        bool shown = false;
        for (const auto& screen : fresh.port.screens())
            for (const auto& row : screen.rows) shown = shown || row.find(c.message) != std::string::npos;
        EXPECT_TRUE(shown) << c.message;
    }
    EXPECT_FALSE(fs::exists(folder / "o1.htm"));
    EXPECT_FALSE(fs::exists(folder / "o2.htm"));
    // rfind with position 0 returns 0 only for a name that begins with ".odkaz-", so no such file
    // may remain after the failures.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind(".odkaz-", 0), 0u) << entry.path();
}

TEST_F(DriverTest, InputEndingAtTheQuestionLeavesNoOutput)
{
    WriteFile(folder / "in.htm", "Gn 1,2");
    // No key is queued, so the input ends at the http question, before any choice is made.
    EXPECT_EQ(Run({(folder / "in.htm").string(), (folder / "out.htm").string()}), 3);
    EXPECT_FALSE(fs::exists(folder / "out.htm"));
}

}  // namespace
}  // namespace citation
