// Toolkit texts are Kamenický bytes. They are written in the source as readable UTF-8 and turned
// into Kamenický bytes at compile time: "Souhlasíte?"_kam. A character the code page lacks stops
// the build (the conversion is then no constant expression).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/glyphs.hpp"
#include "plinto/text/string255.hpp"

namespace plinto {

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

template <std::size_t N>
struct KamenickyText {
    std::array<char, N> bytes{};
    std::size_t length = 0;
    constexpr std::string_view view() const { return {bytes.data(), length}; }
    constexpr operator std::string_view() const { return view(); }
    constexpr operator String255() const { return String255(view()); }
};

namespace detail {
// Stops constant evaluation: reached only for a character the code page lacks.
inline void CharacterMissingFromKamenicky() {}

template <std::size_t N>
constexpr KamenickyText<N> ToKamenicky(const char (&utf8)[N])
{
    KamenickyText<N> out;
    std::size_t i = 0;
    const std::size_t end = N - 1;  // the terminating zero
    while (i < end) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        int extra;
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else {
            cp = b & 0x07;
            extra = 3;
        }
        ++i;
        for (int k = 0; k < extra; ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        int byte = console::KamenickyByteOf(cp);
        if (byte < 0) CharacterMissingFromKamenicky();
        out.bytes[out.length++] = static_cast<char>(byte);
    }
    return out;
}
}  // namespace detail

template <Utf8Literal S>
consteval auto operator""_kam()
{
    return detail::ToKamenicky(S.bytes);
}

}  // namespace plinto
