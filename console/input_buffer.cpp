#include "console/input_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace console {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Whole pages below a huge page, whole huge pages from there: a small file is given a few pages,
// not a huge page that the kernel would have to clear whole.
std::size_t RoundUp(std::size_t n)
{
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t unit = n < kHugePage ? page : kHugePage;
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

}  // namespace

InputBuffer::InputBuffer(InputBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

InputBuffer& InputBuffer::operator=(InputBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

InputBuffer::~InputBuffer() { Release(); }

void InputBuffer::Release()
{
    if (data_) munmap(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

int InputBuffer::Reserve(std::size_t capacity)
{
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

}  // namespace console
