// The file sink's writer thread: what is written arrives whole and in order, in writes of every
// size around its buffers, small outputs too; a failure is told by Close and nothing waits for
// ever; an output given up is not written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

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

// Writes of random sizes from 0 to past two buffers, the total given.
std::string WriteInPieces(Sink& sink, std::size_t total, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::string sent;
    while (sent.size() < total) {
        const std::size_t n =
            std::min(total - sent.size(), std::uniform_int_distribution<std::size_t>(0, rng() % 8 == 0 ? 3 << 20 : 300)(rng));
        std::string piece(n, '\0');
        for (char& c : piece) c = static_cast<char>('a' + rng() % 26);
        sink.Write(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
        sent += piece;
    }
    return sent;
}

TEST_F(FileSinkTest, WritesEverythingInOrder)
{
    for (std::size_t total : {std::size_t{0}, std::size_t{10}, FileSink::kBufferSize - 1, FileSink::kBufferSize,
                              FileSink::kBufferSize + 1, 9 * FileSink::kBufferSize + 12345}) {
        SCOPED_TRACE(total);
        console::OutputFile file;
        ASSERT_EQ(file.Create(Target()), 0);
        std::string sent;
        {
            FileSink sink(file);
            sent = WriteInPieces(sink, total, static_cast<std::uint32_t>(total));
            ASSERT_EQ(sink.Close(), 0);
        }
        ASSERT_EQ(file.Commit(), 0);
        EXPECT_EQ(Written(), sent);
    }
}

TEST_F(FileSinkTest, AFailureIsToldAndNothingWaits)
{
    console::OutputFile file;
    ASSERT_EQ(file.Create("/dev/full"), 0);
    FileSink sink(file);
    // Far more than the buffers hold: the conversion goes on to its end after the failure.
    WriteInPieces(sink, 12 * FileSink::kBufferSize, 5);
    EXPECT_EQ(sink.Close(), ENOSPC);
    EXPECT_EQ(sink.error(), ENOSPC);
}

TEST_F(FileSinkTest, AnOutputGivenUpIsNotWritten)
{
    console::OutputFile file;
    ASSERT_EQ(file.Create(Target()), 0);
    {
        FileSink sink(file);
        WriteInPieces(sink, 6 * FileSink::kBufferSize, 9);
    }
    file.Discard();
    EXPECT_NE(access(Target().c_str(), F_OK), 0);
}

}  // namespace
}  // namespace citation
