// What the environment sets for both faces of the program, the screens and the command line.
#pragma once

#include <cstdlib>
#include <string_view>

#include "citation/core/link_writer.hpp"

namespace citation {

// The host of absolute addresses: ODKAZ_HOST when it is set and not empty, else the build's.
inline std::string_view HostFromEnvironment()
{
    const char* host = std::getenv("ODKAZ_HOST");
    return host != nullptr && *host != '\0' ? std::string_view(host) : BuiltInHost();
}

// The families of book forms: ODKAZ_BOOKS when it is set and not empty, else otherwise (each face
// of the program has its own default).
inline std::string_view BooksFromEnvironment(std::string_view otherwise)
{
    const char* books = std::getenv("ODKAZ_BOOKS");
    return books != nullptr && *books != '\0' ? std::string_view(books) : otherwise;
}

}  // namespace citation
