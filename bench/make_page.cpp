// make_page [--citations] SIZE FILE [SEED]: writes a generated page of SIZE bytes (a number,
// optionally with K or M for 1024 and 1024 * 1024) to FILE. With --citations the page is only
// citations with a word between each two, which takes the conversion longest per byte.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/page_generator.hpp"

namespace {

// SIZE bytes of citations: runs of them, each from the next seed, cut at SIZE.
std::string CitationsPage(std::size_t size, unsigned long long seed)
{
    std::string page;
    page.reserve(size);
    while (page.size() < size) page += bench::GenerateCitations(10000, seed++);
    page.resize(size);
    return page;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool citations = argc > 1 && std::strcmp(argv[1], "--citations") == 0;
    if (citations) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make_page [--citations] SIZE[K|M] FILE [SEED]\n");
        return 2;
    }
    char* unit = nullptr;
    unsigned long long size = std::strtoull(argv[1], &unit, 10);
    if (*unit == 'K' || *unit == 'k')
        size <<= 10;
    else if (*unit == 'M' || *unit == 'm')
        size <<= 20;
    else if (*unit != '\0') {
        std::fprintf(stderr, "make_page: bad size %s\n", argv[1]);
        return 2;
    }
    const unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const std::string page = citations ? CitationsPage(static_cast<std::size_t>(size), seed)
                                       : bench::GeneratePage(static_cast<std::size_t>(size), seed);
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(page.data(), 1, page.size(), f) != page.size() || std::fclose(f) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
