// The command line's handlers, each in a fresh process: a noted signal ends the process by itself,
// the first of two stays, an inherited SIG_IGN stays, and SIGPIPE still ends it quietly. The
// signals that end the program remove every guarded temporary, after the held steps of any thread.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Files made in a folder of the test's own, guarded, and what a signal leaves of them.
class FatalSignals : public testing::Test {
protected:
    void SetUp() override
    {
        // Forked, not run anew: the child writes into this process's folder.
        GTEST_FLAG_SET(death_test_style, "fast");
        char pattern[] = "/tmp/odkaz-signals-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        for (const char* name : {"a", "b", "c"}) std::remove((folder_ + "/" + name).c_str());
        ::rmdir(folder_.c_str());
    }
    // Makes the file and guards it; the slot.
    int Guard(int dir, const char* name) const
    {
        const int fd = ::openat(dir, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        return GuardTemporary(dir, name);
    }
    std::string folder_;
};

TEST_F(FatalSignals, EveryGuardedTemporaryGoesAndTheSignalEndsTheProcess)
{
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer takes the faults for its own reports.
    const std::vector<int> signals{SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGRTMIN};
#else
    const std::vector<int> signals{SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGSEGV, SIGBUS, SIGPIPE, SIGRTMIN};
#endif
    for (const int signal : signals) {
        EXPECT_EXIT(
            {
                CatchCommandLineSignals();
                const int dir = ::open(folder_.c_str(), O_PATH | O_DIRECTORY);
                // Each from a thread of its own, as the command line's workers guard theirs.
                std::thread([&] { Guard(dir, "a"); }).join();
                std::thread([&] { Guard(dir, "b"); }).join();
                ReleaseTemporary(Guard(dir, "c"));  // released: stays
                std::raise(signal);
                std::_Exit(0);
            },
            testing::KilledBySignal(signal), "")
            << strsignal(signal);
        EXPECT_FALSE(Exists(folder_ + "/a")) << strsignal(signal);
        EXPECT_FALSE(Exists(folder_ + "/b")) << strsignal(signal);
        EXPECT_TRUE(Exists(folder_ + "/c")) << strsignal(signal);
        std::remove((folder_ + "/c").c_str());
    }
}

TEST_F(CommandLineSignals, AFileSizeLimitIsAFailedWrite)
{
    EXPECT_EXIT(
        {
            CatchCommandLineSignals();
            std::raise(SIGXFSZ);
            std::_Exit(7);
        },
        testing::ExitedWithCode(7), "");
}

TEST_F(FatalSignals, ASignalWaitsForTheStepsHeldOnAnyThread)
{
    EXPECT_EXIT(
        {
            CatchCommandLineSignals();
            const int dir = ::open(folder_.c_str(), O_PATH | O_DIRECTORY);
            Guard(dir, "a");
            std::thread([&] {
                SignalsHeld held;
                // Sent to the process, taken by whichever thread: the step goes on to its end.
                ::kill(::getpid(), SIGQUIT);
                ::usleep(20000);
                std::fputs("the step ended\n", stderr);
            }).join();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGQUIT), "the step ended");
    EXPECT_FALSE(Exists(folder_ + "/a"));
}

TEST_F(FatalSignals, AnAbortOfTheProgramsOwnDoesNotWait)
{
    EXPECT_EXIT(
        {
            CatchCommandLineSignals();
            const int dir = ::open(folder_.c_str(), O_PATH | O_DIRECTORY);
            Guard(dir, "a");
            SignalsHeld held;
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(Exists(folder_ + "/a"));
}

}  // namespace
