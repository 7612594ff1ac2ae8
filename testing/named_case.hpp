// Cases of a parameterised test that carry their own name: the name becomes the test's, and
// the printer shows it where GoogleTest would otherwise dump the case's bytes (heap addresses
// among them, so the names in ctest would change with every build).
#pragma once

#include <concepts>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace odkaz_testing {

// The base of a case struct, its first member: Case{"Name", ...} still initialises it.
struct NamedCase {
    const char* name;
};

template <std::derived_from<NamedCase> C>
std::ostream& operator<<(std::ostream& os, const C& c)
{
    return os << c.name;
}

// For INSTANTIATE_TEST_SUITE_P: the case's name as the test's.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        return info.param.name;
    }
};

}  // namespace odkaz_testing
