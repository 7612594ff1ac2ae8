// make_page SIZE FILE [SEED]: writes a generated page of SIZE bytes (a number, optionally with
// K or M for 1024 and 1024 * 1024) to FILE.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/page_generator.hpp"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make_page SIZE[K|M] FILE [SEED]\n");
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
    const std::string page = bench::GeneratePage(static_cast<std::size_t>(size), seed);
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(page.data(), 1, page.size(), f) != page.size() || std::fclose(f) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
