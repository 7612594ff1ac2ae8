// What the conversion tests share: a named case of a page and its expected output, the output
// of the reference path, a random piece for the generated pages.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "citation/core/conversion.hpp"
#include "testing/named_case.hpp"

namespace citation::testing {

struct ConversionCase : odkaz_testing::NamedCase {
    std::string input;
    std::string expected;
};

// The dash Windows-1250 pages write in ranges.
inline const std::string kEnDash = "\x96";

// The output of the path that parses every item with the String255 token tests.
inline std::string ReferenceOutput(std::string_view page, ConversionOptions options = {})
{
    options.tests = TokenTests::Reference;
    return ConvertToString(page, options);
}

inline const std::string& Pick(std::mt19937& rng, const std::vector<std::string>& pieces)
{
    return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
}

}  // namespace citation::testing
