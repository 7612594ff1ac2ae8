// The file sink's writer thread: what is written arrives whole and in order, in writes of every
// size around its buffers, small outputs too, copied or kept; a failure is told by Close and
// nothing waits for ever; an output given up is not written; every kept block is let go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "citation/file_sink.hpp"
#include "console/files.hpp"

namespace citation {
namespace {

class FileSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/odkaz-file-sink-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override
    {
        unlink(Target().c_str());
        rmdir(folder_.c_str());
    }
    std::string Target() const { return folder_ + "/out.htm"; }
    std::string Written() const
    {
        std::ifstream in(Target(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string folder_;
};

// The blocks handed to be kept, to see that the sink lets every one go.
using KeptBlocks = std::vector<std::weak_ptr<const void>>;

bool AllLetGo(const KeptBlocks& kept)
{
    return std::all_of(kept.begin(), kept.end(), [](const std::weak_ptr<const void>& k) { return k.expired(); });
}

// Writes of random sizes from 0 to past two buffers, the total given. With kept set, some go
// through WriteKept, around its smallest kept size and larger, a few from the middle of a block.
std::string WriteInPieces(Sink& sink, std::size_t total, std::uint32_t seed, KeptBlocks* kept = nullptr)
{
    std::mt19937 rng(seed);
    std::string sent;
    while (sent.size() < total) {
        const bool keep = kept && rng() % 3 == 0;
        const std::size_t most = keep ? (rng() % 2 ? 2 * FileSink::kKeptFrom : 3 << 20) : rng() % 8 == 0 ? 3 << 20 : 300;
        const std::size_t n = std::min(total - sent.size(), std::uniform_int_distribution<std::size_t>(0, most)(rng));
        const std::size_t before = keep ? rng() % 100 : 0;
        auto piece = std::make_shared<std::string>(before + n, '\0');
        for (char& c : *piece) c = static_cast<char>('a' + rng() % 26);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece->data()) + before;
        if (keep) {
            kept->push_back(piece);
            sink.WriteKept(piece, bytes, n);
        } else {
            sink.Write(bytes, n);
        }
        sent.append(piece->data() + before, n);
    }
    return sent;
}

TEST_F(FileSinkTest, WritesEverythingInOrder)
{
    // Told of a large output (the first bytes leave early, on a writer made at once) or not.
    for (const std::size_t expected : {std::size_t{0}, FileSink::kEarlyFrom})
        for (const bool keep : {false, true})
            for (std::size_t total :
                 {std::size_t{0}, std::size_t{10}, FileSink::kFirstFill, FileSink::kKeptFrom, FileSink::kBufferSize - 1,
                  FileSink::kBufferSize, FileSink::kBufferSize + 1, 9 * FileSink::kBufferSize + 12345}) {
                SCOPED_TRACE(testing::Message() << total << (keep ? " kept" : " copied") << " expecting " << expected);
                console::OutputFile file;
                ASSERT_EQ(file.Create(Target()), 0);
                std::string sent;
                KeptBlocks kept;
                {
                    FileSink sink(file, expected);
                    sent = WriteInPieces(sink, total, static_cast<std::uint32_t>(total), keep ? &kept : nullptr);
                    ASSERT_EQ(sink.Close(), 0);
                    EXPECT_TRUE(AllLetGo(kept));
                }
                ASSERT_EQ(file.Commit(), 0);
                EXPECT_EQ(Written(), sent);
            }
}

// Through a pipe that does not block, as a shell may hand one, the system takes the writes in
// parts; a reader that takes little at a time still gets every byte in order.
TEST_F(FileSinkTest, APipeGetsEverythingInOrder)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    std::string received;
    std::thread reader([&] {
        char piece[1000];
        for (ssize_t n; (n = read(ends[0], piece, sizeof piece)) > 0;) received.append(piece, static_cast<std::size_t>(n));
    });
    std::string sent;
    {
        console::OutputFile file;
        ASSERT_EQ(file.Create("/dev/fd/" + std::to_string(ends[1])), 0);
        close(ends[1]);  // the output has a descriptor of its own
        KeptBlocks kept;
        FileSink sink(file);
        sent = WriteInPieces(sink, 7 * FileSink::kBufferSize + 99, 3, &kept);
        EXPECT_EQ(sink.Close(), 0);
        EXPECT_EQ(file.Commit(), 0);
        EXPECT_TRUE(AllLetGo(kept));
    }
    reader.join();
    close(ends[0]);
    EXPECT_EQ(received, sent);
}

// Told of a large output, the sink hands its first bytes to the writer before a buffer is full:
// they reach the reader while the conversion would still be going on.
TEST_F(FileSinkTest, ALargeOutputBeginsToLeaveAtOnce)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::atomic<std::size_t> received{0};
    std::thread reader([&] {
        char piece[4096];
        for (ssize_t n; (n = read(ends[0], piece, sizeof piece)) > 0;) received += static_cast<std::size_t>(n);
    });
    {
        console::OutputFile file;
        ASSERT_EQ(file.Create("/dev/fd/" + std::to_string(ends[1])), 0);
        close(ends[1]);
        FileSink sink(file, FileSink::kEarlyFrom);
        const std::string first(FileSink::kFirstFill + 1, 'x');
        sink.Write(reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
        for (int waited = 0; received < FileSink::kFirstFill && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(received, FileSink::kFirstFill);
        EXPECT_EQ(sink.Close(), 0);
        EXPECT_EQ(file.Commit(), 0);
    }
    reader.join();
    close(ends[0]);
    EXPECT_EQ(received, FileSink::kFirstFill + 1);
}

TEST_F(FileSinkTest, AFailureIsToldAndNothingWaits)
{
    console::OutputFile file;
    ASSERT_EQ(file.Create("/dev/full"), 0);
    FileSink sink(file);
    // Far more than the buffers hold: the conversion goes on to its end after the failure.
    KeptBlocks kept;
    WriteInPieces(sink, 12 * FileSink::kBufferSize, 5, &kept);
    EXPECT_EQ(sink.Close(), ENOSPC);
    EXPECT_EQ(sink.error(), ENOSPC);
    EXPECT_TRUE(AllLetGo(kept));
}

TEST_F(FileSinkTest, AnOutputGivenUpIsNotWritten)
{
    console::OutputFile file;
    ASSERT_EQ(file.Create(Target()), 0);
    KeptBlocks kept;
    {
        FileSink sink(file);
        WriteInPieces(sink, 6 * FileSink::kBufferSize, 9, &kept);
    }
    EXPECT_TRUE(AllLetGo(kept));
    file.Discard();
    EXPECT_NE(access(Target().c_str(), F_OK), 0);
}

}  // namespace
}  // namespace citation
