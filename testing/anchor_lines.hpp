// The anchors a conversion writes as its listener is told of them, one line each: where the
// visible text stands, the book as the page writes it, chapter and verse, address, OSIS code.
#pragma once

#include <string>

#include "citation/core/link_writer.hpp"

namespace citation::testing {

class AnchorLines : public AnchorListener {
public:
    void Anchor(const AnchorRecord& a) override
    {
        lines += std::to_string(a.offset) + ' ' + std::to_string(a.length) + ' ' + std::string(a.book) + ' ' +
            std::to_string(a.chapter) + ':' + std::to_string(a.verse) + ' ' + std::string(a.href) + ' ' + std::string(a.osis) +
            '\n';
    }
    std::string lines;
};

}  // namespace citation::testing
