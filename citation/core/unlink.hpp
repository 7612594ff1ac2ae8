// The unlinker: takes the anchors the conversion writes out of a page again, so that a page the
// program converted is given back as it was, byte for byte. An anchor is the conversion's when it
// has the link writer's form ('<A HREF="ADDRESS">TEXT</A>') and converting the page without it
// writes the same anchor there again: over the same text, with the same address in one of the
// forms the link writer writes (the table's page, relative or absolute with the host, or the
// template's). Anchors written by people stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "citation/core/conversion.hpp"
#include "citation/core/sink.hpp"

namespace citation {

struct UnlinkOptions {
    // The table's addresses: relative, and absolute with table.host (cesta and address are not
    // read). Its forms, threads and watch serve the conversions that recognise the anchors.
    ConversionOptions table;
    // The template's addresses, when there is one: its address is set, its forms those for it.
    std::optional<ConversionOptions> templated;
};

// Writes the page without the conversion's anchors into sink; returns how many it took out. When
// the watch stops it, nothing is written and 0 returned.
std::size_t Unlink(std::span<const std::uint8_t> page, Sink& sink, const UnlinkOptions& options);
std::string UnlinkToString(std::string_view page, const UnlinkOptions& options);

}  // namespace citation
