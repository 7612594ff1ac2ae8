/*
 * Collects text by appending and keeps it as two consecutive parts: first the bytes in a file
 * descriptor, then those in a string. Append fills the string until the limit would be passed,
 * then Spill moves the string and the new text to the file. WriteTo and Text replay the file part
 * by explicit offsets, then add the string, so reading moves no file position that a later append
 * depends on.
 */
#include "citation/command_line/spilled_text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace citation::command_line {

namespace {

// A file that no name reaches, removed by the kernel when it is closed.
int AnonymousFile()
{
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder == '\0') folder = "/tmp";
    const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these three errors lead to the named fallback, since they are what open gives where
    // O_TMPFILE is not supported; a missing folder or a full descriptor table, for example,
    // returns -1 at once.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // A file system without O_TMPFILE: a name for a moment.
    std::string name = std::string(folder) + "/odkaz-list-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    // The open descriptor keeps the file alive without its name.
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

bool WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

SpilledText::SpilledText(SpilledText&& other) noexcept
    : held_(std::move(other.held_)), fd_(std::exchange(other.fd_, -1)), spilled_(std::exchange(other.spilled_, 0))
{
    // A moved-from string has an unspecified value; cleared, with spilled_ at 0, it makes
    // other.empty() true.
    other.held_.clear();
}

SpilledText& SpilledText::operator=(SpilledText&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        held_ = std::move(other.held_);
        other.held_.clear();
        fd_ = std::exchange(other.fd_, -1);
        spilled_ = std::exchange(other.spilled_, 0);
    }
    return *this;
}

SpilledText::~SpilledText()
{
    if (fd_ >= 0) ::close(fd_);
}

bool SpilledText::Spill(std::string_view text)
{
    if (fd_ < 0) fd_ = AnonymousFile();
    if (fd_ < 0 || !WriteAll(fd_, held_.data(), held_.size())) return false;
    spilled_ += held_.size();
    held_.clear();
    if (!WriteAll(fd_, text.data(), text.size())) {
        // What was written of it stays; the rest is held from where the file ends.
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        if (end < 0 || static_cast<std::uint64_t>(end) < spilled_) return false;
        // If 4 of 10 bytes got out, the end is spilled_ + 4, done is 4 and the last 6 bytes go to
        // held_. True then keeps Append from adding the text again.
        const std::size_t done = static_cast<std::size_t>(static_cast<std::uint64_t>(end) - spilled_);
        spilled_ += done;
        held_.append(text.substr(done));
        return true;
    }
    spilled_ += text.size();
    return true;
}

void SpilledText::Append(std::string_view text)
{
    if (held_.size() + text.size() <= kHeld || !Spill(text)) {
        held_.append(text);
        // The file is not to be had: the memory is used with no room to spare.
        if (fd_ < 0 && held_.size() > kHeld) held_.shrink_to_fit();
    }
}

bool SpilledText::WriteTo(std::FILE* out) const
{
    std::vector<char> block(spilled_ > 0 ? std::size_t{1} << 20 : 0);
    for (std::uint64_t at = 0; at < spilled_;) {
        const ssize_t n =
            ::pread(fd_, block.data(), std::min<std::uint64_t>(block.size(), spilled_ - at), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The file ended before spilled_ bytes; read sets no errno for that, so one is given
            // here.
            if (n == 0) errno = EIO;
            return false;
        }
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) return false;
        at += static_cast<std::uint64_t>(n);
    }
    return std::fwrite(held_.data(), 1, held_.size(), out) == held_.size();
}

std::string SpilledText::Text() const
{
    std::string text(spilled_, '\0');
    for (std::uint64_t at = 0; at < spilled_;) {
        const ssize_t n = ::pread(fd_, text.data() + at, spilled_ - at, static_cast<off_t>(at));
        if (n <= 0) break;
        at += static_cast<std::uint64_t>(n);
    }
    return text + held_;
}

}  // namespace citation::command_line
