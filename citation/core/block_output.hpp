// Block output: a block of memory of any length written to the output unchanged, in pieces of at
// most 250 bytes, or at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "citation/core/sink.hpp"

namespace citation {

void Zapis(Sink& f, const std::uint8_t* adresa, std::size_t pocet);
void PosunUkazatel(const std::uint8_t*& p, std::ptrdiff_t okolik);

// The bytes Zapis writes, in one write (none for an empty block): every sink takes a write of any
// length, and one call a block is cheaper than one for each 250 bytes.
inline void WriteBlock(Sink& f, const std::uint8_t* bytes, std::size_t count)
{
    if (count > 0) f.Write(bytes, count);
}

}  // namespace citation
