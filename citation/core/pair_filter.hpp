// The skip's two-byte filter for a set of first two bytes: eight buckets of byte pairs, each a
// product of nibble rectangles, that together hold every pair of the set and as few others as
// the greedy cover finds.
#pragma once

#include <cstdint>
#include <span>

#include "citation/core/byte_class_tables.hpp"

namespace citation {

// allowed holds 65,536 entries, one for each pair (first * 256 + second), not 0 where the pair is
// in the set. Every pair of the set passes the filter.
classes::PairLookup PairFilterOf(std::span<const std::uint8_t> allowed);

}  // namespace citation
