// Whole-file reading and replace-on-success writing.
#include "console/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace console {

namespace {

constexpr std::size_t kWriteBlock = 1 << 20;

int WriteFully(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a path finally names: symbolic links followed as far as they resolve, so that the
// file they point to is the one replaced (a dangling link's target is created).
std::string ResolveLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[PATH_MAX];
        ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n < 0) return current;
        target[n] = '\0';
        if (target[0] == '/') {
            current = target;
        } else {
            std::string::size_type slash = current.rfind('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
        }
    }
    return current;
}

// The descriptor a name stands for: /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N; -1 for any other name.
int DescriptorNamed(const std::string& path)
{
    if (path == "/dev/stdin") return STDIN_FILENO;
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size()) continue;
        int fd = -1;
        const char* end = path.data() + path.size();
        const auto [last, error] = std::from_chars(path.data() + prefix.size(), end, fd);
        if (error == std::errc() && last == end) return fd;
    }
    return -1;
}

// A copy of that descriptor for the program's own use; it must be open for mode.
int CopyDescriptor(int named, int mode, int& fd)
{
    const int flags = ::fcntl(named, F_GETFL);
    if (flags < 0) return errno;
    if ((flags & O_ACCMODE) != O_RDWR && (flags & O_ACCMODE) != mode) return EBADF;
    fd = ::fcntl(named, F_DUPFD_CLOEXEC, 0);
    return fd < 0 ? errno : 0;
}

std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

InputFile::~InputFile() { Close(); }

int InputFile::Open(const std::string& path)
{
    Close();
    if (path.empty()) return ENOENT;
    // Standard input may be a socket, which cannot be opened again by its name.
    if (const int named = DescriptorNamed(path); named >= 0) {
        if (const int error = CopyDescriptor(named, O_RDONLY, fd_)) return error;
    } else {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) return errno;
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        Close();
        return EISDIR;
    }
    return 0;
}

int InputFile::ReadAll(std::vector<std::uint8_t>& into)
{
    into.clear();
    if (fd_ < 0) return EBADF;
    // A regular file is read straight into a buffer of its size; what a file that grows meanwhile
    // (or one whose size is unknown) brings beyond it is read in chunks and appended.
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) into.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[1 << 16];
    for (;;) {
        std::uint8_t* target = chunk;
        std::size_t room = sizeof chunk;
        const std::size_t used = into.size();
        if (into.capacity() > used) {
            into.resize(into.capacity());
            target = into.data() + used;
            room = into.size() - used;
        }
        ssize_t n = ::read(fd_, target, room);
        if (target != chunk) into.resize(used + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        if (target == chunk) into.insert(into.end(), chunk, chunk + n);
    }
}

void InputFile::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Create(const std::string& path)
{
    Discard();
    if (path.empty()) return ENOENT;
    // One of the program's own descriptors is written through it, whatever it is: a pipe or a
    // socket cannot be opened again by its name, and a file the shell opened (perhaps to append to
    // it) is not the program's to replace.
    if (const int named = DescriptorNamed(path); named >= 0) {
        if (const int error = CopyDescriptor(named, O_WRONLY, fd_)) return error;
        direct_ = true;
        return 0;
    }
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe or a socket, also behind a link, cannot be replaced: it is written directly.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return errno;
        direct_ = true;
        return 0;
    }
    target_ = ResolveLinks(path);
    exists = ::stat(target_.c_str(), &st) == 0;
    std::string pattern = FolderOf(target_) + "/.odkaz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return errno;
    temporary_ = name.data();
    // The new file takes the existing target's permissions; a new target gets the usual ones.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) {
        int error = errno;
        Discard();
        return error;
    }
    buffer_.reserve(kWriteBlock);
    return 0;
}

int OutputFile::Flush()
{
    int error = WriteFully(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    return error;
}

int OutputFile::Write(const std::uint8_t* bytes, std::size_t count)
{
    if (fd_ < 0) return EBADF;
    if (buffer_.size() + count > kWriteBlock) {
        if (int error = Flush()) return error;
        if (count >= kWriteBlock) return WriteFully(fd_, bytes, count);
    }
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    return 0;
}

int OutputFile::Commit()
{
    if (fd_ < 0) return EBADF;
    int error = Flush();
    if (::close(fd_) != 0 && !error) error = errno;
    fd_ = -1;
    if (!error && !direct_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
    if (error) {
        Discard();
        return error;
    }
    temporary_.clear();
    direct_ = false;
    return 0;
}

void OutputFile::Discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.clear();
    direct_ = false;
}

}  // namespace console
