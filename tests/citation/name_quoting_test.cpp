// File names through every line the command line prints: quoted by one rule (C escapes in double
// quotes, as GNU diff writes names) wherever a byte could act on a terminal or break a record,
// and exact in the JSON list.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "citation/command_line/citation_list.hpp"
#include "citation/command_line/file_task.hpp"
#include "citation/command_line/quoted_name.hpp"
#include "citation/command_line/report.hpp"
#include "citation/command_line/unified_diff.hpp"
#include "testing/named_case.hpp"

namespace citation::command_line {
namespace {

struct NameCase : odkaz_testing::NamedCase {
    std::string file;
    // What QuotedName must give for the bare file name; tests that use a whole path work out the
    // quoted form again.
    std::string quoted;
};

// One space is enough to bring the quotes, while valid Czech letters need none. Tab, newline,
// carriage return and bell have letter escapes; other bytes become three octal digits, so 1B gives
// \033 and FF gives \377. The C1 control is valid UTF-8 (C2 9B) and is escaped all the same. The
// names are used for real files, so a case may hold neither a slash nor a NUL.
const NameCase kNames[] = {
    {"Plain", "p.htm", "p.htm"},
    {"CzechLetters", "čtení_Žalmů.htm", "čtení_Žalmů.htm"},
    {"Space", "a b.htm", "\"a b.htm\""},
    {"CzechWithSpace", "Žalm 23.htm", "\"Žalm 23.htm\""},
    {"Tab", "a\tb.htm", "\"a\\tb.htm\""},
    {"Newline", "a\nodkaz: forged.htm", "\"a\\nodkaz: forged.htm\""},
    {"CarriageReturn", "a\rb.htm", "\"a\\rb.htm\""},
    {"TitleSequence", "x\x1b]2;TITLE\a.htm", "\"x\\033]2;TITLE\\a.htm\""},
    {"Delete", "a\x7f.htm", "\"a\\177.htm\""},
    {"InvalidUtf8", "a\xff.htm", "\"a\\377.htm\""},
    {"CutSequence", "\xc5.htm", "\"\\305.htm\""},
    {"Overlong", "\xc0\xaf.htm", "\"\\300\\257.htm\""},
    {"C1Control", "a\302\2331m.htm", "\"a\\302\\2331m.htm\""},
    {"QuoteAndBackslash", "a\"b\\c.htm", "\"a\\\"b\\\\c.htm\""},
};

class NameQuoting : public ::testing::TestWithParam<NameCase> {};

bool HoldsControl(std::string_view text)
{
    // The byte has to be unsigned: as a signed char, each byte of a Czech letter would be negative
    // and count as below 0x20.
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

TEST_P(NameQuoting, OneRuleForEveryName)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(QuotedName(c.file), c.quoted);
    EXPECT_FALSE(HoldsControl(QuotedName(c.file)));
}

// A folder of its own with one page under the case's name.
class PageFolder {
public:
    PageFolder()
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char path[] = "/tmp/odkaz-names-XXXXXX";
        folder_ = ::mkdtemp(path);
    }
    ~PageFolder()
    {
        // Only the folder's path reaches the shell, so the odd bytes in a page's name need no
        // quoting here.
        std::string command = "rm -rf '" + folder_ + "'";
        [[maybe_unused]] const int status = std::system(command.c_str());
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = folder_ + '/' + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the caller can process the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

FileResult Process(const std::string& path, Action action, ListFormat format = ListFormat::Tsv)
{
    Options options;
    options.action = action;
    options.listFormat = format;
    return ProcessFile({path, {}, false}, options, ConversionOf(options.links));
}

TEST_P(NameQuoting, EveryLineOfTheCommandLineQuotesTheName)
{
    const NameCase& c = GetParam();
    PageFolder folder;
    const std::string path = folder.Write(c.file, "<p>Gn 1,2</p>\n");
    // The rule is applied to the whole path, so an opening quote stands before the folder and not
    // before the file's own name.
    const std::string quoted = QuotedName(path);

    const FileResult count = Process(path, Action::Count);
    EXPECT_EQ(count.report.Text(), quoted + "\t1\n");
    const FileResult list = Process(path, Action::List);
    // The citation starts at byte 3, after "<p>", and is 6 bytes long. Eleven fields make the ten
    // tabs counted below.
    EXPECT_EQ(list.report.Text(), quoted + "\t3\t6\tGn 1,2\tGn\t1\t2\tGN.HTM#1:2\tGen\t1\t4\n");
    const FileResult diff = Process(path, Action::Diff);
    // Compared up to the tab after the name, 4 bytes for "--- " and one for the tab; what follows
    // it is left open.
    EXPECT_EQ(diff.report.Text().substr(0, 4 + quoted.size() + 1), "--- " + quoted + '\t');
    EXPECT_NE(diff.report.Text().find("\n+++ " + quoted + '\t'), std::string::npos);
    // One record a line, its fields apart at the tabs and nothing else.
    for (const auto& [report, tabs] : {std::pair{count.report.Text(), 1}, std::pair{list.report.Text(), 10}}) {
        // The record's own newline is cut off first. A tab let through from the name would then
        // raise the count, and a newline would be caught by HoldsControl.
        std::string fields = report.substr(0, report.size() - 1);
        EXPECT_EQ(std::erase(fields, '\t'), static_cast<std::size_t>(tabs)) << report;
        EXPECT_FALSE(HoldsControl(fields)) << report;
    }

    const FileResult missing = Process(folder.folder() + "/missing-" + c.file, Action::Count);
    EXPECT_EQ(missing.error, QuotedName(folder.folder() + "/missing-" + c.file) + ": No such file or directory");
    EXPECT_FALSE(HoldsControl(missing.error));
}

TEST_P(NameQuoting, TheJsonListKeepsTheNameExactly)
{
    const NameCase& c = GetParam();
    PageFolder folder;
    const std::string path = folder.Write(c.file, "<p>Gn 1,2</p>\n");
    const FileResult list = Process(path, Action::List, ListFormat::Json);
    ASSERT_FALSE(list.report.Text().empty());
    // The first newline found is also the last byte, so a newline in the name must have been
    // escaped and the record stays on one line.
    EXPECT_EQ(list.report.Text().find('\n'), list.report.Text().size() - 1);
    const nlohmann::json line = nlohmann::json::parse(list.report.Text());
    // The extra key stands for a path that is not valid UTF-8, which a JSON string cannot carry
    // exactly; otherwise "file" must equal the path itself.
    if (line.contains("file_base64")) {
        EXPECT_EQ(line["file_base64"], Base64(path));
        // The readable form puts U+FFFD where a byte is no UTF-8.
        EXPECT_NE(line["file"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
    } else {
        EXPECT_EQ(line["file"], path);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NameQuoting, ::testing::ValuesIn(kNames), odkaz_testing::CaseName());

TEST(NameQuoting, OnlyNamesThatAreNoUtf8GetTheirBytesInBase64)
{
    // The lengths cover each padding: one byte left over gives "==", two give "=", and the six
    // bytes of the last name fill eight characters with none. That name also holds FF, which must
    // be encoded as an unsigned byte.
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("a"), "YQ==");
    EXPECT_EQ(Base64("ab"), "YWI=");
    EXPECT_EQ(Base64("a\xff.htm"), "Yf8uaHRt");
}

}  // namespace
}  // namespace citation::command_line
