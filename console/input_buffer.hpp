// Memory for a whole input file: pages straight from the kernel, which come zeroed, so nothing
// fills them again; 2 MB-aligned, and from 2 MB on marked for huge pages; grown without copying
// (the kernel moves the pages), so reading a pipe of unknown length takes time linear in its
// length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

class InputBuffer {
public:
    InputBuffer() = default;
    InputBuffer(const InputBuffer&) = delete;
    InputBuffer& operator=(const InputBuffer&) = delete;
    InputBuffer(InputBuffer&& other) noexcept;
    InputBuffer& operator=(InputBuffer&& other) noexcept;
    ~InputBuffer();

    // Room for at least capacity bytes, the bytes there kept; ENOMEM when the memory is not to
    // be had.
    int Reserve(std::size_t capacity);
    std::uint8_t* data() { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // At most the capacity.
    void Resize(std::size_t size) { size_ = size <= capacity_ ? size : capacity_; }
    void Clear() { size_ = 0; }
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    void Release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace console
