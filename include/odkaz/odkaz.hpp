// odkaz as a library: converts a Czech HTML page so that its Bible citations become links, or
// lists the citations it would link. The bytes outside the inserted anchors stay as they were.
//
//     #include <odkaz/odkaz.hpp>
//     std::string page = odkaz::convert(html);                    // relative links, "GN.HTM#1:2"
//     for (const odkaz::Citation& c : odkaz::find_citations(html)) // where they stand
//         std::cout << c.offset << ' ' << c.href << '\n';
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "odkaz/config.hpp"

namespace odkaz {

struct Options {
    // Absolute addresses ("http://HOST/~mirtok/BIBLE/GN.HTM#1:2") instead of relative ones.
    bool absolute = false;
    // The host of absolute addresses.
    std::string host = std::string(kBuiltInHost);
};

// The page with an anchor around every citation: the same bytes the program writes for that
// page and answer.
std::string convert(std::string_view page, const Options& options = {});

// One anchor the conversion inserts.
struct Citation {
    std::size_t offset = 0;  // where the anchor's visible text begins in the page (0-based)
    std::size_t length = 0;  // the visible text's length in bytes
    std::string book;  // the book's abbreviation as the page wrote it, in the page's encoding
    int chapter = 0;  // 0 where the address has no chapter
    int verse = 0;  // 0 where the address has no verse
    std::string href;  // the anchor's address
};

// The anchors convert would insert, in the order of the page.
std::vector<Citation> find_citations(std::string_view page, const Options& options = {});

}  // namespace odkaz
