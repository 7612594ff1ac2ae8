// The floor the conversion is measured against in memory: one pass over a page that does the
// least a conversion must do to tell where a book may be named. It copies the page, carries
// whether each byte lies inside a tag by masks ("<" to the next ">"), filters every byte with the
// byte after it on the first two bytes of the house table's forms, and looks up exactly the pairs
// that pass outside tags. Nothing is parsed and nothing is linked: the real conversion cannot be
// faster on the same page, and its time as a ratio to this pass says how far it is from that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "citation/core/odkaz.hpp"

namespace bench {

// The pass with the kernel the conversion chooses (AVX2 where it has AVX2 or AVX-512, else one
// byte at a time): the page copied to out (room for page.size() bytes), and how many of its pairs
// outside tags begin a form.
std::size_t FloorPass(std::span<const std::uint8_t> page, std::uint8_t* out, citation::PageEncoding encoding);

// The same, one byte at a time: the answer every kernel must give.
std::size_t FloorPassByBytes(std::span<const std::uint8_t> page, std::uint8_t* out, citation::PageEncoding encoding);

}  // namespace bench
