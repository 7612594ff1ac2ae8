// Group sync: a file that comes to be synced while a sync of its file system is under way waits
// for the next one, and the first of the waiters then syncs the file system once for all of them.
#include "console/replacement_sync.hpp"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace console {

namespace {

// While the system has more than this to write back (all of its file systems), files are synced
// one by one: a sync of the file system would wait for all of it.
constexpr std::size_t kPendingMost = 64 << 20;

// From Linux 5.8 on, syncfs tells of write errors since the opening of the descriptor it is given.
bool SyncfsTellsErrors()
{
    static const bool tells = [] {
        utsname name;
        int major = 0, minor = 0;
        if (::uname(&name) != 0 || std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return false;
        return major > 5 || (major == 5 && minor >= 8);
    }();
    return tells;
}

// The bytes waiting to be written back, from /proc/meminfo's Dirty and Writeback lines; SIZE_MAX
// when it cannot be read.
std::size_t PendingBytes()
{
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SIZE_MAX;
    char text[8192];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return SIZE_MAX;
    text[n] = '\0';
    std::size_t total = 0;
    for (const char* key : {"\nDirty:", "\nWriteback:"}) {
        const char* at = std::strstr(text, key);
        unsigned long long kb = 0;
        if (!at || std::sscanf(at + std::strlen(key), " %llu", &kb) != 1) return SIZE_MAX;
        total += static_cast<std::size_t>(kb) * 1024;
    }
    return total;
}

struct Waiter {
    int fd;
    dev_t device;
    std::condition_variable woken;  // done, or the file system is free for it to sync
    bool done = false;
    bool alone = false;  // to sync itself
    int error = 0;
};

// A file system whose syncs are shared: a descriptor of a folder of it opened before any of the
// files its syncs serve, so that its syncfs tells of every write error that could have struck
// them. After an error the file system is synced file by file (watch -1), as a descriptor tells of
// an error once only.
struct Watched {
    dev_t device;
    int watch;
    int users = 0;
    bool syncing = false;
};

std::mutex mutex;
std::vector<Waiter*> waiting;
std::vector<Watched> watched;

Watched* Find(dev_t device)
{
    for (Watched& w : watched)
        if (w.device == device) return &w;
    return nullptr;
}

// Whether files are to share one sync of its file system by the watch (-1: none).
bool SharesSync(int watch) { return watch >= 0 && SyncfsTellsErrors() && PendingBytes() <= kPendingMost; }

}  // namespace

void WatchWriteErrors(int folder, dev_t device)
{
    std::lock_guard lock(mutex);
    Watched* w = Find(device);
    if (!w) {
        watched.push_back({device, ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)});
        w = &watched.back();
    }
    ++w->users;
}

void StopWatching(dev_t device)
{
    std::lock_guard lock(mutex);
    Watched* w = Find(device);
    if (!w || --w->users > 0 || w->syncing) return;
    if (w->watch >= 0) ::close(w->watch);
    std::erase_if(watched, [&](const Watched& other) { return other.device == device; });
}

int SyncForReplacement(int fd, dev_t device)
{
    Waiter self{fd, device, {}};
    std::unique_lock lock(mutex);
    Watched* group = Find(device);
    if (!group) {
        lock.unlock();
        return ::fsync(fd) != 0 ? errno : 0;
    }
    try {
        waiting.push_back(&self);
    } catch (const std::bad_alloc&) {
        lock.unlock();
        return ::fsync(fd) != 0 ? errno : 0;
    }
    while (!self.done) {
        group = Find(device);
        if (group->syncing) {
            self.woken.wait(lock);
            continue;
        }
        // The first to find its file system free syncs it for every file waiting on it.
        std::vector<Waiter*> batch;
        try {
            batch.reserve(waiting.size());
        } catch (const std::bad_alloc&) {
            std::erase(waiting, &self);
            lock.unlock();
            return ::fsync(fd) != 0 ? errno : 0;
        }
        std::erase_if(waiting, [&](Waiter* w) {
            if (w->device != device) return false;
            batch.push_back(w);
            return true;
        });
        group->syncing = true;
        const int watch = group->watch;
        lock.unlock();
        // A file alone is synced so, while the next files gather to share the sync after it.
        const bool lone = batch.size() == 1;
        const bool shared = !lone && SharesSync(watch);
        int error = 0;
        if (lone)
            error = ::fsync(fd) != 0 ? errno : 0;
        else if (shared && ::syncfs(watch) != 0)
            error = errno;
        lock.lock();
        group = Find(device);
        group->syncing = false;
        if (shared && error != 0) {
            ::close(watch);
            group->watch = -1;
        }
        for (Waiter* w : batch) {
            w->done = true;
            w->alone = !lone && !shared;
            w->error = error;
            if (w != &self) w->woken.notify_one();
        }
        // The first of those that came meanwhile syncs for them all.
        const auto next = std::find_if(waiting.begin(), waiting.end(), [&](const Waiter* w) { return w->device == device; });
        if (next != waiting.end()) (*next)->woken.notify_one();
    }
    lock.unlock();
    // Each of a batch that does not share a sync syncs itself, all of them at once.
    if (self.alone) return ::fsync(fd) != 0 ? errno : 0;
    return self.error;
}

}  // namespace console
