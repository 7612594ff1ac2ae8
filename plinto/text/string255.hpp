// String255: a length-prefixed byte string of at most 255 bytes. Every operation whose result
// would be longer keeps its first 255 bytes. Positions given to the 1-based accessors follow the
// system's own convention; the 0-based ones follow C++'s.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace plinto {

class String255 {
public:
    static constexpr std::size_t kCapacity = 255;

    constexpr String255() = default;
    constexpr String255(std::string_view text) { assign(text); }
    constexpr String255(const char* text) : String255(std::string_view(text)) {}

    constexpr void assign(std::string_view text)
    {
        length_ = static_cast<std::uint8_t>(text.size() < kCapacity ? text.size() : kCapacity);
        if (std::is_constant_evaluated()) {
            for (std::size_t i = 0; i < length_; ++i) bytes_[i] = text[i];
        } else if (length_ > 0) {
            std::memmove(bytes_.data(), text.data(), length_);  // text may be a part of this string
        }
    }

    constexpr std::size_t length() const { return length_; }
    constexpr std::size_t size() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }

    // 0-based byte access.
    constexpr std::uint8_t operator[](std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
    constexpr void set(std::size_t i, std::uint8_t c) { bytes_[i] = static_cast<char>(c); }
    // 1-based byte access, as the toolkit's and the linker's algorithms count.
    constexpr std::uint8_t at1(std::size_t i) const { return (*this)[i - 1]; }

    constexpr std::string_view view() const { return {bytes_.data(), length_}; }
    std::string str() const { return std::string(view()); }

    constexpr void push_back(std::uint8_t c)
    {
        if (length_ < kCapacity) bytes_[length_++] = static_cast<char>(c);
    }
    constexpr void append(std::string_view text)
    {
        for (char c : text) push_back(static_cast<std::uint8_t>(c));
    }
    constexpr void clear() { length_ = 0; }
    // Keeps the first n bytes (n no greater than the length), or grows with the fill byte.
    constexpr void resize(std::size_t n, std::uint8_t fill = ' ')
    {
        if (n > kCapacity) n = kCapacity;
        for (std::size_t i = length_; i < n; ++i) bytes_[i] = static_cast<char>(fill);
        length_ = static_cast<std::uint8_t>(n);
    }
    // Inserts c before 0-based position pos; the last byte falls off a full string.
    constexpr void insert(std::size_t pos, std::uint8_t c)
    {
        if (pos > length_) return;
        std::size_t end = length_ < kCapacity ? length_ : kCapacity - 1;
        for (std::size_t i = end; i > pos; --i) bytes_[i] = bytes_[i - 1];
        if (pos < kCapacity) bytes_[pos] = static_cast<char>(c);
        if (length_ < kCapacity) ++length_;
    }
    // Removes count bytes from 0-based position pos.
    constexpr void erase(std::size_t pos, std::size_t count = 1)
    {
        if (pos >= length_) return;
        if (count > length_ - pos) count = length_ - pos;
        for (std::size_t i = pos; i + count < length_; ++i) bytes_[i] = bytes_[i + count];
        length_ = static_cast<std::uint8_t>(length_ - count);
    }

    friend constexpr bool operator==(const String255& a, const String255& b) { return a.view() == b.view(); }
    friend constexpr String255 operator+(String255 a, const String255& b)
    {
        a.append(b.view());
        return a;
    }

private:
    std::uint8_t length_ = 0;
    std::array<char, kCapacity> bytes_{};
};

}  // namespace plinto
