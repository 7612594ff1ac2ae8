// Which charset a page is written in, and whether the conversion reads it: UTF-8, Windows-1250,
// ISO-8859-2 and US-ASCII, each under the names pages give them.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "citation/core/odkaz.hpp"

namespace citation {

struct PageCharset {
    Charset charset = Charset::Windows1250;
    // Empty for a page the conversion reads; else the charset it cannot read, as the page names it
    // ("koi8-r") or as its byte-order mark tells ("UTF-16LE").
    std::string unreadable;
    bool Readable() const { return unreadable.empty(); }
};

// A byte-order mark decides: UTF-8, or UTF-16 or UTF-32, which are not read. Else the first
// charset declared in the page's first 2,048 bytes: UTF-8; Windows-1250 or US-ASCII (read as
// Windows-1250); ISO-8859-2; ISO-8859-1 or Windows-1252 only for a page all of ASCII, where every
// reading is the same (they cannot write Czech letters, so another byte is in a code page the
// declaration does not tell); any other is not read. A page that declares none is UTF-8 when it
// is valid UTF-8 throughout and holds at least one character of more than one byte, else
// Windows-1250.
PageCharset DetectPageCharset(std::span<const std::uint8_t> input);

// A page whose charset the conversion cannot read.
class CharsetError : public std::runtime_error {
public:
    explicit CharsetError(const std::string& charset) : std::runtime_error("cannot read charset " + charset) {}
};

// The page's charset, which the conversion reads; throws CharsetError for one it cannot read.
Charset ReadableCharset(std::span<const std::uint8_t> input);

}  // namespace citation
