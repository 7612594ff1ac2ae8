// The command line's handlers, each in a fresh process: a noted signal ends the process by itself,
// the first of two stays, an inherited SIG_IGN stays, and SIGPIPE keeps its default.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "console/exit_status.hpp"
#include "console/signals.hpp"

using namespace console;

namespace {

class CommandLineSignals : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CommandLineSignals, ANotedSignalEndsTheProcessByItself)
{
    EXPECT_EXIT(
        {
            CatchCommandLineSignals();
            std::raise(SIGTERM);
            // Noted, and no wake descriptor: the waits look at the note themselves.
            if (TerminationStatus() != kExitTerminated || SignalDescriptor() != -1) std::_Exit(1);
            EndByTermination();
        },
        testing::KilledBySignal(SIGTERM), "");
}

TEST_F(CommandLineSignals, TheFirstSignalStays)
{
    EXPECT_EXIT(
        {
            CatchCommandLineSignals();
            std::raise(SIGINT);
            std::raise(SIGHUP);
            EndByTermination();
        },
        testing::KilledBySignal(SIGINT), "");
}

TEST_F(CommandLineSignals, AnInheritedIgnoreStays)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            CatchCommandLineSignals();
            std::raise(SIGHUP);
            std::_Exit(TerminationStatus());
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(CommandLineSignals, AClosedPipeEndsTheProcessQuietly)
{
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            CatchCommandLineSignals();
            std::raise(SIGPIPE);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
