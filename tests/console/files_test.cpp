// The file services' pieces that no end-to-end run shows alone: the input buffer that grows
// without copying, a pipe read whole in uneven pieces, a large file read on several threads, a file
// that changes after it was opened, a mapped file that changes while it is used, the temporary's
// name, and the backup's name and failure.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/files.hpp"
#include "console/input_buffer.hpp"

namespace console {
namespace {

TEST(InputBuffer, GrowsKeepingItsBytesOnHugePageBoundaries)
{
    InputBuffer buffer;
    ASSERT_EQ(buffer.Reserve(1000), 0);
    EXPECT_GE(buffer.capacity(), 1000u);
    EXPECT_LT(buffer.capacity(), std::size_t{2} << 20);  // a few pages, not a huge page
    for (std::size_t i = 0; i < buffer.capacity(); ++i) buffer.data()[i] = static_cast<std::uint8_t>(i * 7);
    const std::size_t first = buffer.capacity();
    buffer.Resize(first);
    ASSERT_EQ(buffer.Reserve(5 * first + 3), 0);
    EXPECT_GE(buffer.capacity(), 5 * first + 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % (2 << 20), 0u);
    ASSERT_EQ(buffer.size(), first);
    for (std::size_t i = 0; i < first; ++i) ASSERT_EQ(buffer.data()[i], static_cast<std::uint8_t>(i * 7)) << i;
    // The new part is zeroed memory, usable at once.
    EXPECT_EQ(buffer.data()[buffer.capacity() - 1], 0);
    buffer.Resize(buffer.capacity() + 10);
    EXPECT_EQ(buffer.size(), buffer.capacity());
    InputBuffer moved = std::move(buffer);
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(moved.data()[7], static_cast<std::uint8_t>(49));
}

TEST(InputBuffer, MoreThanThereIsIsRefused)
{
    InputBuffer buffer;
    EXPECT_EQ(buffer.Reserve(SIZE_MAX - 4096), ENOMEM);
    EXPECT_EQ(buffer.data(), nullptr);
}

TEST(InputFile, ReadsAPipeWholeWhateverItsPieces)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string sent;
    for (std::size_t i = 0; sent.size() < (5 << 20) + 12345; ++i) sent += std::to_string(i) + (i % 97 == 0 ? "\n" : " ");
    std::thread writer([&] {
        // Pieces of every size, some larger than the pipe holds.
        std::size_t at = 0, piece = 1;
        while (at < sent.size()) {
            const std::size_t n = std::min(piece, sent.size() - at);
            ASSERT_EQ(write(fds[1], sent.data() + at, n), static_cast<ssize_t>(n));
            at += n;
            piece = piece * 3 % 300007 + 1;
        }
        close(fds[1]);
    });
    InputFile file;
    ASSERT_EQ(file.Open("/proc/self/fd/" + std::to_string(fds[0])), 0);
    close(fds[0]);
    InputBuffer page;
    EXPECT_EQ(file.ReadAll(page), 0);
    writer.join();
    ASSERT_EQ(page.size(), sent.size());
    EXPECT_EQ(std::memcmp(page.data(), sent.data(), sent.size()), 0);
}

// A large file read by several threads, each its own range: the bytes in order, from where the
// descriptor stood, whatever the number of threads and however the ranges fall.
TEST(InputFile, ReadsALargeFileWholeOnSeveralThreads)
{
    char path[] = "/tmp/odkaz-files-test-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string sent;
    for (std::size_t i = 0; sent.size() < (19 << 20) + 4321; ++i) sent += std::to_string(i * 2654435761u) + ' ';
    ASSERT_EQ(write(fd, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    for (const off_t from : {off_t{0}, off_t{12345}}) {
        for (const unsigned threads : {1u, 2u, 3u, 8u, 64u}) {
            ASSERT_EQ(lseek(fd, from, SEEK_SET), from);
            InputFile file;
            ASSERT_EQ(file.Open("/proc/self/fd/" + std::to_string(fd)), 0);
            InputBuffer page;
            ASSERT_EQ(file.ReadAll(page, SIZE_MAX, threads), 0) << threads;
            ASSERT_EQ(page.size(), sent.size() - static_cast<std::size_t>(from)) << threads;
            EXPECT_EQ(std::memcmp(page.data(), sent.data() + from, page.size()), 0) << threads << " threads from " << from;
        }
    }
    close(fd);
    unlink(path);
}

// A file whose size or time moves between its opening and the end of its reading is no one version
// of it: each change, on a small file read by one thread and a large one read by several.
TEST(InputFile, AFileThatChangesAfterItsOpeningIsNotRead)
{
    struct Case {
        const char* change;
        std::function<void(int fd, std::size_t size)> make;
        int error;
    };
    const std::vector<Case> cases = {
        {"none", [](int, std::size_t) {}, 0},
        {"cut short", [](int fd, std::size_t size) { ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size / 3)), 0); },
         kChangedWhileRead},
        {"cut to nothing", [](int fd, std::size_t) { ASSERT_EQ(ftruncate(fd, 0), 0); }, kChangedWhileRead},
        {"grown", [](int fd, std::size_t size) { ASSERT_EQ(pwrite(fd, "more", 4, static_cast<off_t>(size)), 4); },
         kChangedWhileRead},
        {"same size, another time",
         [](int fd, std::size_t) {
             const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
             ASSERT_EQ(futimens(fd, old), 0);
         },
         kChangedWhileRead},
    };
    for (const std::size_t size : {std::size_t{5000}, std::size_t{(17 << 20) + 99}}) {
        for (const Case& c : cases) {
            char path[] = "/tmp/odkaz-files-test-XXXXXX";
            const int fd = mkstemp(path);
            ASSERT_GE(fd, 0);
            const std::string sent(size, 'x');
            ASSERT_EQ(write(fd, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
            InputFile file;
            ASSERT_EQ(file.Open(path), 0);
            c.make(fd, size);
            InputBuffer page;
            EXPECT_EQ(file.ReadAll(page, SIZE_MAX, 8), c.error) << c.change << ", " << size << " bytes";
            close(fd);
            unlink(path);
        }
    }
    EXPECT_EQ(ErrorText(kChangedWhileRead), "file changed while it was read");
    EXPECT_EQ(ErrorText(ENOENT), std::strerror(ENOENT));
}

// A large file is mapped and read as it is used: one cut short under it reads as zeros past its
// new end (no SIGBUS ends the program) and fails, as does one changed in place; one left alone
// keeps its bytes. So for one reader, whose pages are put in the page tables at once, and for
// several, who fault them in as they read.
TEST(InputFile, AMappedFileThatChangesWhileItIsUsedFails)
{
    struct Case {
        const char* change;
        std::function<void(int fd, std::size_t size)> make;
        std::size_t kept;  // the bytes read as they were; zeros after them
        int error;
    };
    constexpr std::size_t kSize = (6 << 20) + 123;
    const std::vector<Case> cases = {
        {"none", [](int, std::size_t) {}, kSize, 0},
        {"cut short", [](int fd, std::size_t) { ASSERT_EQ(ftruncate(fd, 1 << 20), 0); }, 1 << 20, kChangedWhileRead},
        {"cut to nothing", [](int fd, std::size_t) { ASSERT_EQ(ftruncate(fd, 0), 0); }, 0, kChangedWhileRead},
        {"rewritten in place",
         [](int fd, std::size_t) {
             const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
             ASSERT_EQ(futimens(fd, old), 0);
         },
         kSize, kChangedWhileRead},
    };
    for (const unsigned readers : {1u, 4u})
        for (const Case& c : cases) {
            char path[] = "/tmp/odkaz-files-test-XXXXXX";
            const int fd = mkstemp(path);
            ASSERT_GE(fd, 0);
            std::string sent;
            for (std::size_t i = 0; sent.size() < kSize; ++i) sent += std::to_string(i) + ' ';
            sent.resize(kSize);
            ASSERT_EQ(write(fd, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
            InputFile file;
            ASSERT_EQ(file.Open(path), 0);
            InputBuffer page;
            ASSERT_EQ(file.ReadAll(page, SIZE_MAX, readers), 0) << c.change;
            ASSERT_TRUE(page.mapped()) << c.change;
            ASSERT_EQ(page.size(), kSize);
            c.make(fd, kSize);
            const std::uint8_t* bytes = page.data();
            std::size_t same = 0, zeros = 0;
            for (std::size_t i = 0; i < kSize; ++i) {
                same += bytes[i] == static_cast<std::uint8_t>(sent[i]);
                zeros += i >= c.kept && bytes[i] == 0;
            }
            EXPECT_EQ(same, c.kept) << c.change;
            EXPECT_EQ(zeros, kSize - c.kept) << c.change;
            EXPECT_EQ(page.Verify(), c.error) << c.change;
            page.Clear();
            EXPECT_FALSE(page.mapped());
            EXPECT_EQ(page.Verify(), 0) << c.change;
            close(fd);
            unlink(path);
        }
}

TEST(TemporaryPrefix, NamesTheTargetAndFitsInAFileName)
{
    EXPECT_EQ(TemporaryPrefix("out.htm", 4242), ".out.htm.odkaz-4242-");
    // A long name is shortened so that the prefix and six random characters fit in 255 bytes,
    // and never in the middle of a UTF-8 character.
    std::string longName;
    while (longName.size() < 254) longName += "\xC4\x8D";  // č
    const std::string prefix = TemporaryPrefix(longName, 4194303);
    EXPECT_LE(prefix.size() + 6, 255u);
    EXPECT_EQ(prefix.substr(prefix.size() - 15), ".odkaz-4194303-");
    const std::string kept = prefix.substr(1, prefix.size() - 16);
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(longName.compare(0, kept.size(), kept), 0);
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Replace(const std::string& path, const std::string& text, std::string_view suffix, bool& backupFailed)
{
    OutputFile out;
    if (const int error = out.Create(path)) return "Create: " + std::string(std::strerror(error));
    if (const int error = out.KeepBackup(suffix)) return "KeepBackup: " + std::string(std::strerror(error));
    out.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const int error = out.Commit();
    backupFailed = out.backupFailed();
    return error ? "Commit: " + std::string(std::strerror(error)) : "";
}

TEST(OutputFileBackup, KeptBeforeTheReplacementAndNeverLost)
{
    char folder[] = "/tmp/odkaz-backup-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string target = std::string(folder) + "/page.htm";
    bool failed = true;
    // A new target has nothing to keep.
    EXPECT_EQ(Replace(target, "first", "~", failed), "");
    EXPECT_FALSE(failed);
    EXPECT_NE(access((target + "~").c_str(), F_OK), 0);
    // An existing one is kept under its name and the suffix; an older backup is replaced.
    Put(target + ".orig", "older");
    EXPECT_EQ(Replace(target, "second", ".orig", failed), "");
    EXPECT_EQ(Contents(target), "second");
    EXPECT_EQ(Contents(target + ".orig"), "first");
    // A backup that cannot be made leaves the target as it was, and no temporary.
    ASSERT_EQ(mkdir((target + "~").c_str(), 0700), 0);
    EXPECT_EQ(Replace(target, "third", "~", failed).rfind("Commit: ", 0), 0u);
    EXPECT_TRUE(failed);
    EXPECT_EQ(Contents(target), "second");
    // A name too long for the folder is found before anything is written.
    EXPECT_EQ(Replace(target, "fourth", std::string(255, 'x'), failed),
              "KeepBackup: " + std::string(std::strerror(ENAMETOOLONG)));
    EXPECT_EQ(Contents(target), "second");
    EXPECT_EQ(std::system(("test $(ls -A " + std::string(folder) + " | wc -l) -eq 3 && rm -r " + folder).c_str()), 0)
        << "a temporary was left";
}

}  // namespace
}  // namespace console
