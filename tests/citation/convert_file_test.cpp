// A file converted into another as both faces do it: the output in place when all went well,
// each failing step told with its errno and the old target untouched, a page with nothing to
// link left as it was when asked, the backup, and the links taken out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "citation/convert_file.hpp"
#include "testing/named_case.hpp"

namespace citation {
namespace {

namespace fs = std::filesystem;

class ConvertFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/odkaz-convert-file-XXXXXX";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // empty folder path.
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the conversion opens it.
    static void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // A file that cannot be opened reads as an empty string, not as a failure of its own.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path folder;
};

TEST_F(ConvertFileTest, WritesTheConvertedPageInPlaceOfTheTarget)
{
    Put(folder / "in.htm", "<P>Gn 1,2 a Mt 5</P>");
    Put(folder / "out.htm", "old");
    const FileOutcome outcome = ConvertFile(folder / "in.htm", folder / "out.htm", {});
    EXPECT_EQ(outcome.failed, FileStep::None);
    EXPECT_EQ(outcome.links, 2u);
    // The count is of the input: 3 + 6 + 3 + 4 + 4 = 20 bytes. The output below has 68, with 15
    // bytes of tag for each of two anchors and addresses of 10 and 8.
    EXPECT_EQ(outcome.bytes, 20u);
    EXPECT_EQ(Read(folder / "out.htm"), "<P><A HREF=\"GN.HTM#1:2\">Gn 1,2</A> a <A HREF=\"MT.HTM#5\">Mt 5</A></P>");
    EXPECT_EQ(Read(folder / "in.htm"), "<P>Gn 1,2 a Mt 5</P>");
}

struct FailureCase : odkaz_testing::NamedCase {
    std::string input;  // in the folder; "/..." as it is
    std::string output;
    FileStep step;
    int error;
    bool apartFromKeys = false;  // with the input as the standard input too
};

// The standard input on a file for as long as it lives.
class StandardInputOn {
public:
    // The copy must be taken before dup2 below, which closes whatever the standard input was.
    explicit StandardInputOn(const fs::path& path) : saved_(dup(STDIN_FILENO))
    {
        const int fd = open(path.c_str(), O_RDONLY);
        dup2(fd, STDIN_FILENO);
        close(fd);
    }
    StandardInputOn(const StandardInputOn&) = delete;
    StandardInputOn& operator=(const StandardInputOn&) = delete;
    ~StandardInputOn()
    {
        // saved_ is negative when dup had no open standard input to copy; there is then nothing to
        // put back, and the descriptor is closed instead.
        if (saved_ >= 0) {
            dup2(saved_, STDIN_FILENO);
            close(saved_);
        } else {
            close(STDIN_FILENO);
        }
    }

private:
    int saved_;
};

// The parameters come through WithParamInterface because ConvertFileTest already derives from
// Test; TestWithParam would bring in a second Test base.
class ConvertFileFailure : public ConvertFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFileFailure, IsToldAndTheTargetStays)
{
    const FailureCase& c = GetParam();
    Put(folder / "page.htm", "Gn 1,2");
    // The length is given because the text holds zero bytes: built from the pointer alone, the
    // string would end after the G. FF FE is the byte order mark of little-endian UTF-16.
    Put(folder / "utf16.htm", std::string("\xFF\xFEG\0n\0", 6));
    Put(folder / "out.htm", "old");
    // Names from the root, such as /dev/full, pass unchanged; "." becomes the test's folder
    // itself, which is how a folder is given as input.
    auto at = [this](const std::string& name) { return name[0] == '/' ? name : (folder / name).string(); };
    FileOptions options;
    options.apartFromKeys = c.apartFromKeys;
    std::optional<StandardInputOn> keys;
    if (c.apartFromKeys) keys.emplace(at(c.input));
    const FileOutcome outcome = ConvertFile(at(c.input), at(c.output), options);
    // The real standard input is back before the checks run.
    keys.reset();
    EXPECT_EQ(outcome.failed, c.step);
    EXPECT_EQ(outcome.error, c.error);
    // The links were counted, not written, where the output failed.
    EXPECT_EQ(outcome.links, c.step == FileStep::Write ? 1u : 0u);
    EXPECT_EQ(Read(folder / "out.htm"), "old");
    // This holds for the steps that fail before the page is read too: an outcome without a
    // detected charset must still count as readable.
    EXPECT_EQ(outcome.charset.Readable(), c.step != FileStep::Charset);
    // Nothing is left beside the target.
    std::size_t files = 0;
    // The three files are those put above; a leftover temporary file or a newly made "none" folder
    // would give four.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 3u);
}

// On Linux /dev/full can be opened but refuses each write with ENOSPC, so that case gets past
// Create and fails at Write. The charset case carries error 0, since no system call failed there.
INSTANTIATE_TEST_SUITE_P(Steps, ConvertFileFailure,
                         ::testing::Values(FailureCase{{"MissingInput"}, "none.htm", "out.htm", FileStep::Open, ENOENT},
                                           FailureCase{{"TheKeysOwnStream"}, "page.htm", "out.htm", FileStep::Open, EINVAL, true},
                                           FailureCase{{"AFolderForInput"}, ".", "out.htm", FileStep::Open, EISDIR},
                                           FailureCase{{"UnreadableCharset"}, "utf16.htm", "out.htm", FileStep::Charset, 0},
                                           FailureCase{
                                               {"OutputInAMissingFolder"}, "page.htm", "none/out.htm", FileStep::Create, ENOENT},
                                           FailureCase{{"AFullDevice"}, "page.htm", "/dev/full", FileStep::Write, ENOSPC}),
                         odkaz_testing::CaseName());

// Past the first megabytes the writer fails while the conversion goes on: unless asked to stop
// there, it goes on to the page's end and counts every link.
TEST_F(ConvertFileTest, AnOutputThatFailsEarlyStillCountsThePageUnlessItStopsThere)
{
    std::string page;
    while (page.size() < (6 << 20)) page += "<P>Gn 1,2 a Mt 5</P>\n";
    Put(folder / "big.htm", page);
    for (const bool stop : {false, true}) {
        FileOptions options;
        options.stopWhenUnwritable = stop;
        const FileOutcome outcome = ConvertFile(folder / "big.htm", "/dev/full", options);
        EXPECT_EQ(outcome.failed, FileStep::Write) << stop;
        EXPECT_EQ(outcome.error, ENOSPC) << stop;
        if (!stop) {
            // Each repeated line is 21 bytes with its newline and holds two citations: 299,594
            // lines make 6,291,474 bytes and 599,188 links. A run that stops early has no fixed
            // count, so none is checked.
            EXPECT_EQ(outcome.links, 2 * (page.size() / 21));
        }
    }
}

TEST_F(ConvertFileTest, APageWithNothingToLinkStaysAsItIsWithNoBackup)
{
    Put(folder / "page.htm", "<P>nic</P>");
    struct stat before {};
    ASSERT_EQ(stat((folder / "page.htm").c_str(), &before), 0);
    FileOptions options;
    options.unchangedStays = true;
    options.backup = "~";
    const FileOutcome outcome = ConvertFile(folder / "page.htm", folder / "page.htm", options);
    EXPECT_EQ(outcome.failed, FileStep::None);
    EXPECT_EQ(outcome.links, 0u);
    struct stat after {};
    ASSERT_EQ(stat((folder / "page.htm").c_str(), &after), 0);
    // A new file renamed over the page would change the inode, and a write into the old one would
    // change the time, so both are compared; the nanoseconds catch a rewrite within the same
    // second.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(fs::exists(folder / "page.htm~"));
}

TEST_F(ConvertFileTest, ReplacesAPageKeepingItsBackupAndTakesTheLinksOutAgain)
{
    Put(folder / "page.htm", "Sk 1, 8");
    FileOptions options;
    options.unchangedStays = true;
    options.backup = ".orig";
    FileOutcome outcome = ConvertFile(folder / "page.htm", folder / "page.htm", options);
    EXPECT_EQ(outcome.failed, FileStep::None);
    EXPECT_EQ(Read(folder / "page.htm"), "<A HREF=\"SK.HTM#1:8\">Sk 1, 8</A>");
    EXPECT_EQ(Read(folder / "page.htm.orig"), "Sk 1, 8");

    const UnlinkOptions unlink;
    FileOptions back;
    // The options hold only a pointer, so unlink must live until the call returns.
    back.unlink = &unlink;
    outcome = ConvertFile(folder / "page.htm", folder / "back.htm", back);
    EXPECT_EQ(outcome.failed, FileStep::None);
    // With unlink set, the count is of the anchors taken out.
    EXPECT_EQ(outcome.links, 1u);
    EXPECT_EQ(Read(folder / "back.htm"), "Sk 1, 8");
}

}  // namespace
}  // namespace citation
