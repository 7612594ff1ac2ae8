// Generated Czech HTML pages in Windows-1250 for the benchmark, the comparison script and the
// fuzzer's seeds: paragraphs of Czech words with diacritics, inline tags, entities, CR LF line
// ends, links and comments, and about one citation per 300 bytes in the forms the parser knows.
// The same size and seed give the same page on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// A page of exactly `size` bytes (a page head and foot included when they fit).
std::string GeneratePage(std::size_t size, std::uint64_t seed = 1);
// count citations in the forms of GeneratePage, a word between each two: the text between them
// so short that converting the page is mostly the citations' work.
std::string GenerateCitations(std::size_t count, std::uint64_t seed = 1);

}  // namespace bench
