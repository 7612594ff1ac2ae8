// Whole-file reading and replace-on-success writing.
#include "console/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "console/interruption.hpp"
#include "console/processor_slots.hpp"
#include "console/replacement_sync.hpp"
#include "console/signals.hpp"

namespace console {

namespace {

constexpr std::size_t kWriteBlock = 1 << 20;
// Blocks this large go to the file as they are, not through the buffer: a copy would cost the
// writer more than the call it saves.
constexpr std::size_t kWrittenDirectlyFrom = 64 << 10;
// Regular files are read in pieces of this size, so an interruption is seen between them.
constexpr std::size_t kReadPiece = 8 << 20;
// A pipe's first buffer; it doubles as it fills.
constexpr std::size_t kFirstPipeBuffer = 2 << 20;
// A regular file of at least this size is mapped, not read (InputBuffer::MapFile). A smaller one is
// read into memory that the command line's workers keep from one page to the next: a mapping of
// its own would cost a small page more (the mapping, and an unmapping that stops the other
// workers' processors to flush their address caches).
constexpr std::size_t kMappedFrom = 2 << 20;
// A regular file of at least this size is read by several threads at once, each its own range of
// at least kParallelPiece bytes: the copy from the page cache and the faults on fresh pages then
// take a fraction of the time one thread needs.
constexpr std::size_t kParallelReadFrom = 8 << 20;
constexpr std::size_t kParallelPiece = 8 << 20;
// The memory there is is asked for (seven files of /proc and /sys) only for an input of this size
// or more: for a smaller one the asking costs more than the reading, on a site of small pages
// most of the run.
constexpr std::size_t kMemoryCheckedFrom = 1 << 20;
// The most one write call takes.
constexpr std::size_t kWritePiece = 4 << 20;
// As many symbolic links as the kernel follows in one path.
constexpr int kMostLinks = 40;
constexpr std::size_t kLongestName = NAME_MAX;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }
    int get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// A number from a file such as /proc/meminfo's "MemAvailable:  123 kB" (the line's first
// number), or from a file that holds one number alone; 0 when there is none, SIZE_MAX for "max".
std::size_t NumberIn(const char* path, const char* key = nullptr)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (key && line.rfind(key, 0) != 0) continue;
        const std::string value = key ? line.substr(std::strlen(key)) : line;
        if (value.find("max") != std::string::npos) return SIZE_MAX;
        unsigned long long n = 0;
        if (std::sscanf(value.c_str(), " %llu", &n) == 1) return static_cast<std::size_t>(n);
        return 0;
    }
    return 0;
}

// The memory an input may take: what the system has free for us (RAM that may be had without
// swapping out, and free swap), and no more than the control group the program runs in allows.
// The address-space limits are the kernel's to enforce when the buffer is mapped.
std::size_t AvailableMemory()
{
    const std::size_t available = NumberIn("/proc/meminfo", "MemAvailable:");
    if (available == 0) return SIZE_MAX;
    std::size_t budget = (available + NumberIn("/proc/meminfo", "SwapFree:")) * 1024;
    // Control groups v2 and v1.
    std::ifstream own("/proc/self/cgroup");
    std::string line;
    while (std::getline(own, line)) {
        if (line.rfind("0::", 0) == 0) {
            const std::string folder = "/sys/fs/cgroup" + line.substr(3);
            const std::size_t limit = NumberIn((folder + "/memory.max").c_str());
            const std::size_t used = NumberIn((folder + "/memory.current").c_str());
            if (limit != 0 && limit != SIZE_MAX) budget = std::min(budget, limit > used ? limit - used : 0);
        }
    }
    const std::size_t limit = NumberIn("/sys/fs/cgroup/memory/memory.limit_in_bytes");
    const std::size_t used = NumberIn("/sys/fs/cgroup/memory/memory.usage_in_bytes");
    if (limit != 0 && limit < (std::size_t{1} << 60)) budget = std::min(budget, limit > used ? limit - used : 0);
    return budget;
}

std::vector<std::string> Components(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        parts.emplace_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return parts;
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

// The folder and name that a path for writing finally names, found as the kernel walks a path:
// symbolic links followed (at most kMostLinks), each step from the folder reached before, so no
// name can be swapped in between. A link that the protected-symlinks rule forbids to follow
// (in a sticky world-writable folder, and owned neither by the user nor by the folder's owner) is
// refused as the kernel refuses it when the rule is on, here whether it is on or not.
struct Resolved {
    Descriptor folder;
    std::string name;
    bool exists = false;
    struct stat st {};
};

// The folder of a path whose folder part has no symbolic link, opened by the kernel in one call
// (no link to follow, so the same folder as the walk reaches, step by step); -1 where there is a
// link, or the kernel cannot tell (before Linux 5.6): the walk then finds the folder.
int FolderWithoutLinks(const std::string& path, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return -1;
    name = path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return -1;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how));
}

int Resolve(const std::string& path, Resolved& out)
{
    std::vector<std::string> todo;
    std::string name;
    Descriptor folder(FolderWithoutLinks(path, name));
    if (folder.get() >= 0) {
        todo.push_back(std::move(name));
    } else {
        todo = Components(path);
        std::reverse(todo.begin(), todo.end());
        folder.Reset(::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (folder.get() < 0) return errno;
    int links = 0;
    while (!todo.empty()) {
        std::string part = std::move(todo.back());
        todo.pop_back();
        const bool last = todo.empty();
        if (part.empty()) {
            if (!last) continue;
            part.push_back('.');  // a path that ends in "/" names a folder
        }
        struct stat st;
        if (::fstatat(folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last) return errno;
            out.folder.Reset(folder.Release());
            out.name = part;
            return 0;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) return ELOOP;
            struct stat there;
            if (::fstat(folder.get(), &there) != 0) return errno;
            const mode_t shared = S_ISVTX | S_IWOTH;
            if ((there.st_mode & shared) == shared && st.st_uid != ::geteuid() && st.st_uid != there.st_uid) return EACCES;
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(folder.get(), part.c_str(), target, sizeof target);
            if (n < 0) return errno;
            if (static_cast<std::size_t>(n) >= sizeof target) return ENAMETOOLONG;
            const std::string_view text(target, static_cast<std::size_t>(n));
            if (text.empty()) return ENOENT;
            std::vector<std::string> more = Components(text);
            todo.insert(todo.end(), more.rbegin(), more.rend());
            if (text[0] == '/') {
                folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (folder.get() < 0) return errno;
            }
            continue;
        }
        if (last) {
            if (S_ISDIR(st.st_mode)) return EISDIR;
            out.folder.Reset(folder.Release());
            out.name = part;
            out.exists = true;
            out.st = st;
            return 0;
        }
        if (!S_ISDIR(st.st_mode)) return ENOTDIR;
        const int next = ::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return errno;
        folder.Reset(next);
    }
    return EISDIR;
}

// Opens a FIFO for writing, waiting for its reader; other files as they are.
int OpenForWriting(int folder, const std::string& name, bool fifo)
{
    for (;;) {
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO || !fifo) return fd;
        if (WaitReady(-1, 0, 50) != 0) {
            errno = EINTR;
            return -1;
        }
    }
}

// ".TARGET.odkaz-PID-" parsed back: the process, when name is a temporary of target.
bool IsTemporaryOf(std::string_view name, const std::string& target, pid_t& pid)
{
    constexpr std::string_view kMark = ".odkaz-";
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || name.size() < mark + kMark.size() + 8) return false;
    const std::string_view number = name.substr(mark + kMark.size(), name.size() - mark - kMark.size() - 7);
    if (name[name.size() - 7] != '-' || number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    pid = static_cast<pid_t>(std::stol(std::string(number)));
    return name.substr(0, name.size() - 6) == TemporaryPrefix(target, pid);
}

// The temporaries of processes that are gone (killed, or the machine went down) in one folder,
// the user's own regular files, as a listing of the folder found them.
struct StaleInFolder {
    dev_t device;
    ino_t inode;
    timespec listed;
    std::vector<std::string> names;
};

// A folder is listed again only this long after its last listing: a run over a folder of many
// pages would otherwise read the whole folder once for each of them.
constexpr long kListedFor = 1;  // seconds

std::vector<std::string> ListStale(int folder)
{
    std::vector<std::string> stale;
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return stale;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return stale;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        constexpr std::string_view kMark = ".odkaz-";
        const std::size_t mark = name.rfind(kMark);
        if (name[0] != '.' || mark == std::string_view::npos || name.size() < mark + kMark.size() + 8) continue;
        pid_t pid = 0;
        const char* digits = name.data() + mark + kMark.size();
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), pid);
        if (error != std::errc() || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        stale.emplace_back(name);
    }
    ::closedir(entries);
    return stale;
}

// Leftovers of earlier runs into the same target whose process is gone. Only the user's own files
// are removed. folder is the target's folder, st its status.
void RemoveStaleTemporaries(int folder, const struct stat& st, const std::string& target)
{
    static std::mutex mutex;
    static std::vector<StaleInFolder> folders;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::lock_guard lock(mutex);
    auto known = std::find_if(folders.begin(), folders.end(),
                              [&](const StaleInFolder& f) { return f.device == st.st_dev && f.inode == st.st_ino; });
    if (known == folders.end() || now.tv_sec - known->listed.tv_sec >= kListedFor) {
        std::vector<std::string> names = ListStale(folder);
        if (known == folders.end()) {
            folders.push_back({st.st_dev, st.st_ino, now, std::move(names)});
            known = folders.end() - 1;
        } else {
            known->listed = now;
            known->names = std::move(names);
        }
    }
    std::erase_if(known->names, [&](const std::string& name) {
        pid_t pid;
        if (!IsTemporaryOf(name, target, pid)) return false;
        ::unlinkat(folder, name.c_str(), 0);
        return true;
    });
}

constexpr int kNameAttempts = 100;

// A temporary's name: the prefix and six random characters.
std::string RandomName(const std::string& prefix, int attempt)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6];
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        const unsigned long long seed = static_cast<unsigned long long>(std::time(nullptr)) * 2654435761u + ::getpid() + attempt;
        for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 7));
    }
    std::string name = prefix;
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    return name;
}

int CreateTemporary(int folder, const std::string& prefix, std::string& name)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = RandomName(prefix, attempt);
        const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A second name for the open file fd, a temporary of prefix in folder (through /proc, which lets
// a user link a file open for writing without the privilege of linking by descriptor).
int LinkTemporary(int fd, int folder, const std::string& prefix, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = RandomName(prefix, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != EEXIST) {
            const int error = errno;
            name.clear();
            return error;
        }
    }
    name.clear();
    return EEXIST;
}

// Copies the first size bytes of from into to, from the start of both, by the file systems where
// they can, else through buffer.
int CopyBytes(int from, int to, off_t size, std::vector<std::uint8_t>& buffer)
{
    off_t in = 0, out = 0;
    while (in < size) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(size - in), 0);
        if (n > 0) continue;
        if (n == 0) return EIO;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
        // The file systems cannot copy for us: through memory.
        buffer.resize(kWriteBlock);
        while (in < size) {
            const ssize_t got =
                ::pread(from, buffer.data(), std::min<std::size_t>(kWriteBlock, static_cast<std::size_t>(size - in)), in);
            if (got <= 0) return got < 0 ? errno : EIO;
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), out);
                if (put < 0 && errno == EINTR) continue;
                if (put < 0) return errno;
                done += put;
                out += put;
            }
            in += got;
        }
        buffer.clear();
    }
    return 0;
}

}  // namespace

void EnsureStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

std::string ErrorText(int error)
{
    if (error == kChangedWhileRead) return "file changed while it was read";
    return std::strerror(error);
}

std::string TemporaryPrefix(const std::string& target, pid_t pid)
{
    const std::string tail = ".odkaz-" + std::to_string(pid) + "-";
    const std::size_t room = kLongestName - 1 - tail.size() - 6;
    std::string kept = target.substr(0, room);
    if (kept.size() < target.size()) {
        // Not in the middle of a UTF-8 character.
        while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
        if (!kept.empty() && static_cast<unsigned char>(kept.back()) >= 0xC0) kept.pop_back();
    }
    return "." + kept + tail;
}

InputFile::~InputFile() { Close(); }

int InputFile::Open(const std::string& path)
{
    Close();
    if (path.empty()) return ENOENT;
    if (const int named = DescriptorNamed(path); named >= 0) {
        // Standard input may be a socket, which cannot be opened again by its name.
        if (const int error = CopyDescriptor(named, O_RDONLY, fd_)) return error;
    } else {
        // Without blocking: a FIFO is opened before its writer comes, and waited for in ReadAll.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        fromStart_ = true;
    }
    if (fd_ < 0) return errno;
    if (::fstat(fd_, &opened_) != 0) {
        const int error = errno;
        Close();
        return error;
    }
    if (S_ISDIR(opened_.st_mode)) {
        Close();
        return EISDIR;
    }
    return 0;
}

bool InputFile::IsTerminal() const { return fd_ >= 0 && ::isatty(fd_); }

bool InputFile::IsSameFileAs(int fd) const
{
    struct stat mine, other;
    return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::fstat(fd, &other) == 0 && mine.st_dev == other.st_dev &&
        mine.st_ino == other.st_ino;
}

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The same version of a file: its size and its times of change alike. A file that tells no size
// (those of /proc) has no version to compare but its times.
bool SameVersion(const struct stat& before, const struct stat& after)
{
    return before.st_size == after.st_size && SameTime(before.st_mtim, after.st_mtim) && SameTime(before.st_ctim, after.st_ctim);
}

// Reads the length bytes at the file's offset from into `at` with `threads` threads, each a range of
// its own. Returns how many bytes from `at` on were read without a gap (fewer than length when the
// file shrank meanwhile), or -errno.
ssize_t ReadInParallel(int fd, off_t from, std::uint8_t* at, std::size_t length, unsigned threads)
{
    const std::size_t pieces = std::max<std::size_t>(1, std::min<std::size_t>(threads, length / kParallelPiece));
    const std::size_t piece = (length + pieces - 1) / pieces;
    struct Range {
        std::size_t got = 0;
        int error = 0;
    };
    std::vector<Range> ranges(pieces);
    auto readRange = [&](std::size_t k) {
        const std::size_t begin = k * piece, end = std::min(length, begin + piece);
        Range& r = ranges[k];
        while (begin + r.got < end) {
            if (Interruption() != 0) {
                r.error = EINTR;
                return;
            }
            const std::size_t want = std::min(end - begin - r.got, kReadPiece);
            const ssize_t n = ::pread(fd, at + begin + r.got, want, from + static_cast<off_t>(begin + r.got));
            if (n > 0) {
                r.got += static_cast<std::size_t>(n);
            } else if (n == 0) {
                return;  // the file ends sooner than it did
            } else if (errno != EINTR && errno != EAGAIN) {
                r.error = errno;
                return;
            }
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(pieces - 1);  // so that only the making of a thread can fail among them
    try {
        for (std::size_t k = 1; k < pieces; ++k) workers.emplace_back(readRange, k);
    } catch (const std::system_error&) {
        // No thread to be had: this one reads what is left over.
    }
    readRange(0);
    for (std::size_t k = workers.size() + 1; k < pieces; ++k) readRange(k);
    for (std::thread& t : workers) t.join();
    std::size_t read = 0;
    for (const Range& r : ranges) {
        if (r.error != 0) return -r.error;
        read += r.got;
        if (r.got < piece) break;
    }
    return static_cast<ssize_t>(std::min(read, length));
}

}  // namespace

int InputFile::ReadAll(InputBuffer& into, std::size_t most, unsigned threads)
{
    into.Clear();
    if (fd_ < 0) return EBADF;
    // The file as it was opened: one that changed since shows so at the end, against it.
    const struct stat& st = opened_;
    const std::size_t cap = most == SIZE_MAX ? SIZE_MAX : most + 1;
    std::size_t available = 0;  // AvailableMemory()'s, once asked
    // The most the input may take where it is to be given `wanted` bytes.
    auto budgetFor = [&](std::size_t wanted) {
        if (wanted < kMemoryCheckedFrom) return cap;
        if (available == 0) available = std::max<std::size_t>(AvailableMemory(), 1);
        return std::min(available, cap);
    };
    const bool regular = S_ISREG(st.st_mode);
    std::size_t expected = kFirstPipeBuffer;
    if (regular) {
        const off_t at = fromStart_ ? 0 : ::lseek(fd_, 0, SEEK_CUR);
        const off_t left = st.st_size - std::max<off_t>(at, 0);
        if (left > 0 && static_cast<std::uintmax_t>(left) > most) return EFBIG;
        if (left > 0 && static_cast<std::uintmax_t>(left) >= budgetFor(static_cast<std::size_t>(left))) return ENOMEM;
        // One byte more than the size, so the end is seen without growing the buffer.
        expected = static_cast<std::size_t>(std::max<off_t>(left, 0)) + 1;
    } else {
        // Fewer, larger reads from a pipe (where it is no pipe, nothing changes).
        ::fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
    }
    if (regular && expected - 1 >= kMappedFrom && (fromStart_ || ::lseek(fd_, 0, SEEK_CUR) == 0) &&
        into.MapFile(fd_, expected - 1, opened_, threads) == 0)
        return into.Verify();
    if (int error = into.Reserve(expected)) return error;
    const std::size_t seen = expected - 1;  // a regular file's bytes from the offset on
    // Whether the whole of what was read is one version of a regular file.
    auto ended = [&]() -> int {
        if (!regular || opened_.st_size == 0) return 0;
        struct stat now;
        if (::fstat(fd_, &now) != 0) return errno;
        return into.size() == seen && SameVersion(opened_, now) ? 0 : kChangedWhileRead;
    };
    if (regular && threads > 1 && expected - 1 >= kParallelReadFrom) {
        const off_t from = fromStart_ ? 0 : std::max<off_t>(::lseek(fd_, 0, SEEK_CUR), 0);
        const ssize_t read = ReadInParallel(fd_, from, into.data(), expected - 1, threads);
        if (read < 0) return static_cast<int>(-read);
        into.Resize(static_cast<std::size_t>(read));
        // On from there, in order: the end is seen there, and a file that grew is read to its end.
        if (::lseek(fd_, from + read, SEEK_SET) < 0) return errno;
    }
    for (;;) {
        if (into.size() == into.capacity()) {
            // A pipe, or a file that grew while it was read.
            if (into.size() > most) return EFBIG;
            const std::size_t budget = budgetFor(into.capacity() * 2);
            if (into.size() >= budget) return ENOMEM;
            if (int error = into.Reserve(std::min(into.capacity() * 2, std::max(budget, into.size() + 1)))) return error;
        }
        if (Interruption() != 0) return EINTR;
        // A FIFO that no writer has opened yet reads as ended: poll tells when it has.
        if (!regular && WaitReady(fd_, POLLIN) != 0) return EINTR;
        const std::size_t room = std::min(into.capacity() - into.size(), kReadPiece);
        const ssize_t n = ::read(fd_, into.data() + into.size(), room);
        if (n > 0) {
            into.Resize(into.size() + static_cast<std::size_t>(n));
            // All the bytes it had: whether it still has no more, its status tells without a read.
            if (regular && into.size() == seen && seen > 0 && into.size() <= most) return ended();
            continue;
        }
        if (n == 0) return into.size() > most ? EFBIG : ended();
        if (errno != EINTR && errno != EAGAIN) return errno;
    }
}

void InputFile::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    fromStart_ = false;
}

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Create(const std::string& path)
{
    Discard();
    backupFailed_ = false;
    if (path.empty()) return ENOENT;
    // One of the program's own descriptors is written through it, whatever it is: a pipe or a
    // socket cannot be opened again by its name, and a file the shell opened (perhaps to append to
    // it) is not the program's to replace.
    if (const int named = DescriptorNamed(path); named >= 0) {
        if (const int error = CopyDescriptor(named, O_WRONLY, fd_)) return error;
        direct_ = true;
        return 0;
    }
    Resolved target;
    if (int error = Resolve(path, target)) return error;
    dirFd_ = target.folder.Release();
    name_ = target.name;
    struct stat st = target.st;
    if (target.exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe or a socket cannot be replaced: it is written directly.
        fd_ = OpenForWriting(dirFd_, name_, S_ISFIFO(st.st_mode));
        if (fd_ < 0) {
            const int error = errno;
            Discard();
            return error;
        }
        direct_ = true;
        return 0;
    }
    auto fail = [this](int error) {
        Discard();
        return error;
    };
    struct stat folder;
    if (::fstat(dirFd_, &folder) != 0) return fail(errno);
    folderDevice_ = folder.st_dev;
    folderInode_ = folder.st_ino;
    if (target.exists) {
        // Opening it for writing asks the kernel whether the user may write it at all.
        targetFd_ = ::openat(dirFd_, name_.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (targetFd_ < 0 || ::fstat(targetFd_, &st) != 0) return fail(errno);
        if (!S_ISREG(st.st_mode)) return fail(EAGAIN);  // changed under our hands
        existing_ = true;
        inPlace_ = st.st_nlink > 1;
        // A sticky folder lets only the target's owner, the folder's owner (and root) replace it;
        // as the name is not the user's, it is not written in place either.
        const uid_t user = ::geteuid();
        if ((folder.st_mode & S_ISVTX) && user != 0 && st.st_uid != user && folder.st_uid != user) return fail(EPERM);
        if (!inPlace_) {
            // Before the temporary is made, so that a shared sync tells of every error that
            // could strike it.
            WatchWriteErrors(dirFd_, folder.st_dev);
            device_ = folder.st_dev;
            watching_ = true;
        }
    }
    RemoveStaleTemporaries(dirFd_, folder, name_);
    {
        // Never a temporary that a signal ending the program would not remove.
        SignalsHeld held;
        fd_ = CreateTemporary(dirFd_, TemporaryPrefix(name_, ::getpid()), temporaryName_);
        if (fd_ < 0) {
            temporaryName_.clear();
            return fail(errno);
        }
        guard_ = GuardTemporary(dirFd_, temporaryName_);
    }
    if (existing_ && !inPlace_) {
        // The replacement takes the target's owner where that is permitted, and its group; where
        // the group cannot be kept the target is written in place, so no other group gains it.
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0 && ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid) != 0) inPlace_ = true;
    }
    if (existing_ && !inPlace_) {
        if (::fchmod(fd_, st.st_mode & 07777) != 0) return fail(errno);
    } else if (!existing_) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd_, 0666 & ~mask) != 0) return fail(errno);
    }
    buffer_.reserve(kWriteBlock);
    return 0;
}

int OutputFile::WriteOut(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        if (Interruption() != 0) return EINTR;
        // A piece at a time: a write that the disk's pace holds back sees no signal until it ends.
        const ssize_t n = ::write(fd, bytes, std::min(count, kWritePiece));
        if (n < 0) {
            if (errno == EINTR) continue;
            // A pipe written without blocking, so that an interruption is seen while it is full.
            if (errno == EAGAIN) {
                if (WaitReady(fd, POLLOUT) != 0) return EINTR;
                continue;
            }
            return errno;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    return 0;
}

int OutputFile::Flush()
{
    int error = WriteOut(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    return error;
}

int OutputFile::Write(const std::uint8_t* bytes, std::size_t count)
{
    if (fd_ < 0) return EBADF;
    if (count >= kWrittenDirectlyFrom || buffer_.size() + count > kWriteBlock) {
        if (int error = Flush()) return error;
        if (count >= kWrittenDirectlyFrom) return WriteOut(fd_, bytes, count);
    }
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    return 0;
}

namespace {

// From this size on the sync waits aside; a smaller file's is short, and a process apiece would
// cost a run over many small files more than their syncs.
constexpr std::uint64_t kSyncedAsideFrom = 8 << 20;
// Below this size the thread lets its processor slot go while the sync waits.
constexpr std::uint64_t kWaitsAsideBelow = 1 << 20;

// Syncs the file in a child process and waits for it: a sync of a large file takes seconds in the
// disk's queue, where no signal reaches the waiting process; so an interruption ends this wait at
// once (EINTR), and the child finishes the sync alone.
int SyncAside(int fd)
{
    const pid_t child = ::fork();
    if (child < 0) return ::fsync(fd) != 0 ? errno : 0;
    if (child == 0) {
        // Nothing else held open, so that no reader of a pipe waits for this process.
        for (int other = 0; other < 1024; ++other)
            if (other != fd) ::close(other);
        ::_exit(::fsync(fd) != 0 ? (errno & 0xff) : 0);
    }
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
        if (ended < 0 && errno != EINTR) return ::fsync(fd) != 0 ? errno : 0;
        if (WaitReady(-1, 0, 10) != 0) return EINTR;
    }
}

}  // namespace

int OutputFile::CopyIntoTarget()
{
    // The room first: a disk too full for the new contents is found before the target changes.
    const off_t size = static_cast<off_t>(written_);
    if (size > 0 && ::fallocate(targetFd_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    SignalsHeld held;
    if (const int error = CopyBytes(fd_, targetFd_, size, buffer_)) return error;
    if (::ftruncate(targetFd_, size) != 0 || ::fsync(targetFd_) != 0) return errno;
    return 0;
}

int OutputFile::KeepBackup(std::string_view suffix)
{
    if (fd_ < 0 || direct_ || !existing_) return 0;
    const std::string name = name_ + std::string(suffix);
    if (name.size() > kLongestName) return ENAMETOOLONG;
    backupName_ = name;
    struct stat folder {};
    folder.st_dev = folderDevice_;
    folder.st_ino = folderInode_;
    RemoveStaleTemporaries(dirFd_, folder, backupName_);
    return 0;
}

int OutputFile::CopyToBackup(std::string& temporary)
{
    // The target's file as it is now, by its name: the same file that was opened for writing.
    Descriptor from(::openat(dirFd_, name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat st, opened;
    if (from.get() < 0 || ::fstat(from.get(), &st) != 0 || ::fstat(targetFd_, &opened) != 0) return errno;
    if (st.st_dev != opened.st_dev || st.st_ino != opened.st_ino) return EAGAIN;  // changed under our hands
    Descriptor to(CreateTemporary(dirFd_, TemporaryPrefix(backupName_, ::getpid()), temporary));
    if (to.get() < 0) {
        temporary.clear();
        return errno;
    }
    mode_t mode = st.st_mode & 07777;
    // Where the group cannot be kept, the user's group may read and write no more than others may.
    if (::fchown(to.get(), st.st_uid, st.st_gid) != 0 && ::fchown(to.get(), static_cast<uid_t>(-1), st.st_gid) != 0)
        mode = (mode & ~mode_t{070}) | (mode & (mode << 3) & 070);
    if (::fchmod(to.get(), mode) != 0) return errno;
    std::vector<std::uint8_t> buffer;
    if (const int error = CopyBytes(from.get(), to.get(), st.st_size, buffer)) return error;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(to.get(), times) != 0 || ::fsync(to.get()) != 0) return errno;
    if (::close(to.Release()) != 0) return errno;
    return 0;
}

int OutputFile::MakeBackup()
{
    // The backup's temporary has no guard of its own: no signal ends the program while it stands.
    SignalsHeld held;
    std::string temporary;
    // A replaced target's file itself under a second name; one written in place needs a copy.
    int error = inPlace_ ? EXDEV : LinkTemporary(targetFd_, dirFd_, TemporaryPrefix(backupName_, ::getpid()), temporary);
    if (error != 0) error = CopyToBackup(temporary);
    if (!error && Interruption() != 0) error = EINTR;
    if (!error && ::renameat(dirFd_, temporary.c_str(), dirFd_, backupName_.c_str()) != 0) error = errno;
    if (error && !temporary.empty()) ::unlinkat(dirFd_, temporary.c_str(), 0);
    return error;
}

int OutputFile::Commit()
{
    if (fd_ < 0) return EBADF;
    int error = Flush();
    if (direct_) {
        if (::close(fd_) != 0 && !error) error = errno;
        fd_ = -1;
        if (error) {
            Discard();
            return error;
        }
        Forget();
        return 0;
    }
    // The new contents are on the disk before they take an existing target's place, so a power
    // cut leaves the old contents or the new, never an empty file. A new target needs no sync.
    if (!error && existing_ && !inPlace_) {
        if (written_ >= kSyncedAsideFrom) {
            error = SyncAside(fd_);
        } else {
            // A small file's memory is little: another may be worked on while it waits.
            std::optional<DiskWait> waiting;
            if (written_ < kWaitsAsideBelow) waiting.emplace();
            error = watching_ ? SyncForReplacement(fd_, device_) : ::fsync(fd_) != 0 ? errno : 0;
        }
    }
    if (!error && Interruption() != 0) error = EINTR;
    if (!error && !backupName_.empty()) {
        error = MakeBackup();
        backupFailed_ = error != 0;
    }
    if (!error && inPlace_) error = CopyIntoTarget();
    if (::close(fd_) != 0 && !error) error = errno;
    fd_ = -1;
    if (!error && !inPlace_) {
        if (Interruption() != 0)
            error = EINTR;
        else if (::renameat(dirFd_, temporaryName_.c_str(), dirFd_, name_.c_str()) != 0)
            error = errno;
        else
            temporaryName_.clear();
    }
    if (error) {
        Discard();
        return error;
    }
    Forget();
    return 0;
}

namespace {

// Removes a large file without waiting for it: the file system's freeing of its blocks (and the
// disk's discard of them) takes seconds for a few GB, and an interrupted program is to end at
// once. A child process holds the file open while its name goes, and lets it go, and so its
// blocks, once this process has ended or moved on.
void RemoveWithoutWaiting(int folder, const char* name)
{
    const int held = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    int gone[2];
    if (held < 0 || ::pipe2(gone, O_CLOEXEC) != 0) {
        if (held >= 0) ::close(held);
        ::unlinkat(folder, name, 0);
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Nothing but the file and the pipe's reading end, so no reader waits for this process.
        for (int fd = 0; fd < 1024; ++fd)
            if (fd != held && fd != gone[0]) ::close(fd);
        char byte;
        while (::read(gone[0], &byte, 1) < 0 && errno == EINTR) {}
        ::close(held);
        ::_exit(0);
    }
    ::unlinkat(folder, name, 0);
    ::close(gone[0]);
    ::close(gone[1]);
    ::close(held);
}

// From this size on a temporary is removed without waiting.
constexpr std::uint64_t kRemovedWithoutWaitingFrom = 256 << 20;

}  // namespace

void OutputFile::Forget()
{
    if (!temporaryName_.empty()) {
        if (written_ >= kRemovedWithoutWaitingFrom)
            RemoveWithoutWaiting(dirFd_, temporaryName_.c_str());
        else
            ::unlinkat(dirFd_, temporaryName_.c_str(), 0);
    }
    temporaryName_.clear();
    ReleaseTemporary(std::exchange(guard_, -1));
    if (std::exchange(watching_, false)) StopWatching(device_);
    for (int* fd : {&fd_, &dirFd_, &targetFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    buffer_.clear();
    direct_ = inPlace_ = existing_ = false;
    name_.clear();
    backupName_.clear();
    written_ = 0;
}

void OutputFile::Discard() { Forget(); }

}  // namespace console
