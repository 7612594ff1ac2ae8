// Memory for a whole input file. Either pages straight from the kernel, which come zeroed, so
// nothing fills them again; grown without copying (the kernel moves the pages), so reading a pipe
// of unknown length takes time linear in its length; from 2 MB on (in practice a pipe's: a regular
// file that large is mapped) marked for huge pages. Or a large regular file's own pages in the
// kernel's cache, mapped privately (MapFile): nothing is copied and no fresh memory is faulted in,
// which on a virtual machine whose host takes back its guests' free memory costs more than the
// reading. A mapped file that is cut short meanwhile reads as zeros past its new end instead of
// ending the program (SIGBUS), and says so (Verify).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

// The error of an input that changed while it was read: its bytes are no one version of it.
constexpr int kChangedWhileRead = 1 << 16;

class InputBuffer {
public:
    InputBuffer() = default;
    InputBuffer(const InputBuffer&) = delete;
    InputBuffer& operator=(const InputBuffer&) = delete;
    InputBuffer(InputBuffer&& other) noexcept;
    InputBuffer& operator=(InputBuffer&& other) noexcept;
    ~InputBuffer();

    // Room for at least capacity bytes of memory of its own, the bytes there kept (a mapping is
    // let go first); ENOMEM when the memory is not to be had.
    int Reserve(std::size_t capacity);
    // The length first bytes of the regular file fd, whose status as it was opened is opened,
    // mapped privately: the conversion may rewrite them in memory. The file's descriptor is kept
    // (a copy) for Verify; errno when the file cannot be mapped (then read it). For a reader on
    // one thread the page-table entries are made at once; readers on several threads fault their
    // own parts in, each at the same time as the others.
    int MapFile(int fd, std::size_t length, const struct stat& opened, unsigned readers = 1);
    bool mapped() const { return map_ != nullptr; }
    // 0 while the bytes are still the file's: always for memory of its own; for a mapping, when
    // the file was neither cut short under it nor changed since it was opened; else
    // kChangedWhileRead. Call once the bytes have been used, before anything made of them is kept.
    int Verify() const;

    std::uint8_t* data() { return map_ ? map_ : data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // At most the capacity.
    void Resize(std::size_t size) { size_ = size <= capacity_ ? size : capacity_; }
    // Empty; a mapping is let go.
    void Clear();
    std::span<const std::uint8_t> bytes() const { return {map_ ? map_ : data_, size_}; }

private:
    void Release();
    void Unmap();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // A mapped file: its bytes, the length of the mapping, its place among the watched mappings,
    // its descriptor and its status when opened.
    std::uint8_t* map_ = nullptr;
    std::size_t mapLength_ = 0;
    int slot_ = -1;
    int fd_ = -1;
    struct stat opened_ {};
};

// For a SIGBUS handler: when address lies in a mapped input, the rest of that mapping from there
// on is made zeros, the input marked as changed, and true returned (the faulting access is then
// done again); false for any other address. Async-signal-safe.
bool RepairInputFault(void* address);

}  // namespace console
