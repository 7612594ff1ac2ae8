// The conversion of a large page in chunks on several threads, written byte for byte as the item
// loop writes it alone. Workers convert the chunks from their starts as if nothing came before;
// the item loop itself goes on in order and, where its skip reaches a book that a worker's skip
// reached too with the same copy position, takes that worker's work up to the worker's last such
// book instead of doing it again. It relies on one property of the parser: once no book is in
// force, a book's item puts the same state in force whatever came before it but the bytes and
// the copy position, so both go on alike from there; the property tests compare the two ways
// over random pages and chunkings.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "citation/core/link_writer.hpp"
#include "citation/core/odkaz.hpp"

namespace citation {

// From this size on a page is converted in chunks when more than one thread may work on it.
inline constexpr std::size_t kChunkedFrom = 4 << 20;

// The chunks' starts after the first for a page of size bytes and that many workers: a few
// chunks for each, between 256 KB and 1 MB.
std::vector<std::size_t> ChunkStarts(std::size_t size, unsigned workers);

// Runs what Preved runs (fast token tests) over the input loaded into s, with workers threads
// converting the chunks that begin at starts (increasing, 0-based); the first chunk, from 0, is
// the item loop's own. workers 0 converts the chunks on the calling thread first, one after
// another (for tests). An anchor listener is told of every anchor in order. Returns how many of
// the workers' records it took.
std::size_t ConvertInChunks(Odkaz& s, LinkOutput& out, unsigned workers, std::span<const std::size_t> starts);

}  // namespace citation
