#include "console/input_buffer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <utility>

namespace console {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageSize()
{
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// Whole pages below a huge page, whole huge pages from there: a small file is given a few pages,
// not a huge page that the kernel would have to clear whole.
std::size_t RoundUp(std::size_t n)
{
    const std::size_t unit = n < kHugePage ? PageSize() : kHugePage;
    return (n + unit - 1) / unit * unit;
}

// An address range of length bytes that begins on a huge-page boundary, reserved without access
// (and without counting against the memory the system may hand out), or nullptr.
std::uint8_t* ReserveAligned(std::size_t length)
{
    void* raw = mmap(nullptr, length + kHugePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::uint8_t*>(raw);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t skip = (kHugePage - address % kHugePage) % kHugePage;
    if (skip > 0) munmap(start, skip);
    if (kHugePage - skip > 0) munmap(start + skip + length, kHugePage - skip);
    return start + skip;
}

// The mapped inputs, for the SIGBUS handler: a slot for each, claimed and given back without a
// lock, so that a handler on any thread reads whole ranges only.
enum SlotState : int { kFree, kFilling, kWatched };
struct WatchedMapping {
    std::atomic<int> state{kFree};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
constexpr int kWatchedMappings = 1040;
WatchedMapping watched[kWatchedMappings];

int ClaimSlot(std::uint8_t* begin, std::size_t length)
{
    for (int i = 0; i < kWatchedMappings; ++i) {
        int expected = kFree;
        if (!watched[i].state.compare_exchange_strong(expected, kFilling)) continue;
        watched[i].begin.store(reinterpret_cast<std::uintptr_t>(begin));
        watched[i].end.store(reinterpret_cast<std::uintptr_t>(begin) + length);
        watched[i].cut.store(false);
        watched[i].state.store(kWatched);
        return i;
    }
    return -1;
}

void FreeSlot(int slot)
{
    watched[slot].state.store(kFilling);
    watched[slot].begin.store(0);
    watched[slot].end.store(0);
    watched[slot].state.store(kFree);
}

struct sigaction previousBus {};

void OnBus(int signal, siginfo_t* info, void* context)
{
    const int saved = errno;
    if (info->si_code > 0 && RepairInputFault(info->si_addr)) {
        errno = saved;
        return;
    }
    // Not ours: as the handler before would have had it.
    if ((previousBus.sa_flags & SA_SIGINFO) && previousBus.sa_sigaction) {
        previousBus.sa_sigaction(signal, info, context);
    } else if (previousBus.sa_handler != SIG_DFL && previousBus.sa_handler != SIG_IGN) {
        previousBus.sa_handler(signal);
    } else {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGBUS, &fallback, nullptr);  // the fault comes back at once, and ends the program
    }
    errno = saved;
}

void CatchBus()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBus;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousBus);
    });
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool RepairInputFault(void* address)
{
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
    for (WatchedMapping& w : watched) {
        if (w.state.load() != kWatched) continue;
        const std::uintptr_t begin = w.begin.load(), end = w.end.load();
        if (at < begin || at >= end) continue;
        const std::uintptr_t page = at / PageSize() * PageSize();
        void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) return false;
        w.cut.store(true);
        return true;
    }
    return false;
}

InputBuffer::InputBuffer(InputBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      map_(std::exchange(other.map_, nullptr)),
      mapLength_(std::exchange(other.mapLength_, 0)),
      slot_(std::exchange(other.slot_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      opened_(other.opened_)
{
}

InputBuffer& InputBuffer::operator=(InputBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        map_ = std::exchange(other.map_, nullptr);
        mapLength_ = std::exchange(other.mapLength_, 0);
        slot_ = std::exchange(other.slot_, -1);
        fd_ = std::exchange(other.fd_, -1);
        opened_ = other.opened_;
    }
    return *this;
}

InputBuffer::~InputBuffer() { Release(); }

void InputBuffer::Release()
{
    Unmap();
    if (data_) munmap(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

void InputBuffer::Unmap()
{
    if (!map_) return;
    // The slot first: no other mapping made at these addresses afterwards is taken for this one.
    if (slot_ >= 0) FreeSlot(slot_);
    munmap(map_, mapLength_);
    if (fd_ >= 0) ::close(fd_);
    map_ = nullptr;
    mapLength_ = 0;
    slot_ = fd_ = -1;
    size_ = 0;
}

void InputBuffer::Clear()
{
    Unmap();
    size_ = 0;
}

int InputBuffer::Reserve(std::size_t capacity)
{
    Unmap();
    if (capacity <= capacity_) return 0;
    if (capacity > SIZE_MAX / 2) return ENOMEM;
    const std::size_t length = RoundUp(capacity);
    std::uint8_t* at = ReserveAligned(length);
    if (!at) return ENOMEM;
    void* placed;
    if (data_) {
        // The pages move to the new place; the rest of it is new, zeroed memory.
        placed = mremap(data_, capacity_, length, MREMAP_MAYMOVE | MREMAP_FIXED, at);
    } else {
        placed = mmap(at, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    }
    if (placed == MAP_FAILED) {
        const int error = errno == EAGAIN ? ENOMEM : errno;
        munmap(at, length);
        return error;
    }
    if (length >= kHugePage) madvise(at, length, MADV_HUGEPAGE);
    data_ = at;
    capacity_ = length;
    return 0;
}

int InputBuffer::MapFile(int fd, std::size_t length, const struct stat& opened, unsigned readers)
{
    Clear();
    if (length == 0 || length > SIZE_MAX / 2) return EINVAL;
    // The file's pages, and one page of zeros past them: the bytes past the end read as zeros,
    // as in memory of its own.
    const std::size_t filePages = (length + PageSize() - 1) / PageSize() * PageSize();
    const std::size_t total = filePages + PageSize();
    void* room = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return errno == EAGAIN ? ENOMEM : errno;
    auto* at = static_cast<std::uint8_t*>(room);
    const int slot = ClaimSlot(at, filePages);
    const int copy = slot >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (slot < 0 || copy < 0) {
        const int error = slot < 0 ? EMFILE : errno;
        if (slot >= 0) FreeSlot(slot);
        munmap(at, total);
        return error;
    }
    CatchBus();
    if (mmap(at, filePages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
        const int error = errno;
        FreeSlot(slot);
        ::close(copy);
        munmap(at, total);
        return error;
    }
    // For one reader the page-table entries in one call, not a fault for each page (an older
    // kernel faults them in as they are read); several readers fault their parts in at once,
    // sooner than one call makes them all. A file cut short meanwhile fails it: Verify tells.
#ifdef MADV_POPULATE_READ
    if (readers <= 1) madvise(at, filePages, MADV_POPULATE_READ);
#endif
    map_ = at;
    mapLength_ = total;
    slot_ = slot;
    fd_ = copy;
    opened_ = opened;
    size_ = length;
    return 0;
}

int InputBuffer::Verify() const
{
    if (!map_) return 0;
    if (watched[slot_].cut.load()) return kChangedWhileRead;
    struct stat now;
    if (::fstat(fd_, &now) != 0) return errno;
    const bool same =
        now.st_size == opened_.st_size && SameTime(now.st_mtim, opened_.st_mtim) && SameTime(now.st_ctim, opened_.st_ctim);
    return same ? 0 : kChangedWhileRead;
}

}  // namespace console
