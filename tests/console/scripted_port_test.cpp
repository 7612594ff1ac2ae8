// Scripted mode: keys from a pipe decoded as a terminal's bytes, no mouse, end of input, and
// the screens written as text only when they change.
#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/crt.hpp"
#include "console/scripted_port.hpp"

using namespace console;

namespace {

// A pipe holding the given bytes, its writing end closed.
int PipeWith(const std::string& bytes)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fds[1]);
    return fds[0];
}

std::string Contents(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

TEST(ScriptedPort, KeysComeFromStdinAndTheEndIsReportedWhenAKeyIsAwaited)
{
    const int fd = PipeWith("a\x1b[A\r\n\x1b[<0;3;3Mx\xc5\xaf\x1b");
    std::FILE* out = std::tmpfile();
    ScriptedPort port(fd, out);
    EXPECT_FALSE(port.hasMouse());
    std::string seen;
    for (;;) {
        auto event = port.waitForInput(-1, true);
        ASSERT_TRUE(event);
        if (event->kind == InputEvent::Kind::EndOfInput) break;
        ASSERT_EQ(event->kind, InputEvent::Kind::Key);
        for (int i = 0; i < event->codeCount; ++i) seen += std::to_string(event->codes[i]) + " ";
    }
    EXPECT_EQ(seen, "97 0 72 13 120 150 27 ");
    // Only looking, or only letting time pass, is no reason to end the run.
    EXPECT_FALSE(port.waitForInput(0, false));
    auto end = port.waitForInput(0, true);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, InputEvent::Kind::EndOfInput);
    close(fd);
    std::fclose(out);
}

TEST(ScriptedPort, ScreensAreWrittenWhenTheyChange)
{
    std::FILE* out = std::tmpfile();
    ScriptedPort port(PipeWith(""), out);
    Crt screen;
    screen.obraz[0].Ascii = 'H';
    screen.obraz[1].Ascii = 0x87;  // č
    screen.obraz[kScreenColumns * 24 + 79].Ascii = 0xC9;  // ╔ in the last cell
    port.present(screen);
    screen.obraz[5].Barva = 0x1E;  // colours alone do not change the text
    screen.cursorX = 9;
    port.present(screen);
    std::string expected = std::string(kScreenDumpHeader) + "\nHč\n";
    for (int y = 1; y < 24; ++y) expected += "\n";
    expected += std::string(79, ' ') + "╔\n";
    EXPECT_EQ(Contents(out), expected);

    screen.obraz[2].Ascii = '!';
    port.present(screen);
    const std::string all = Contents(out);
    EXPECT_EQ(all.substr(expected.size(), std::string(kScreenDumpHeader).size() + 5), std::string(kScreenDumpHeader) + "\nHč!");
    std::fclose(out);
}

TEST(ScriptedPort, ATerminatingSignalBecomesAnInterrupt)
{
    EXPECT_EXIT(
        {
            int fds[2];
            if (pipe(fds) != 0) std::_Exit(1);
            ScriptedPort port(fds[0], stdout);
            std::raise(SIGTERM);
            auto event = port.waitForInput(-1, true);
            std::_Exit(event && event->kind == InputEvent::Kind::Interrupt ? event->exitStatus : 1);
        },
        testing::ExitedWithCode(143), "");
}

}  // namespace
