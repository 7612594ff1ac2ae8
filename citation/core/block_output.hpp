// Block output: a block of memory of any length written to the output unchanged, in pieces of at
// most 250 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "citation/core/sink.hpp"

namespace citation {

void Zapis(Sink& f, const std::uint8_t* adresa, std::size_t pocet);
void PosunUkazatel(const std::uint8_t*& p, std::ptrdiff_t okolik);

}  // namespace citation
