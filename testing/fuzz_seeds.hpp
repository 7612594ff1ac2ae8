// The inputs of the case tables as seeds of the fuzz target: when ODKAZ_WRITE_SEEDS names a
// folder, each case writes its input there, in a file named after its test. fuzz/seeds.sh
// fills fuzz/seeds/ so, and a test checks that the folder is in step with the tables.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace odkaz_testing {

inline void WriteSeed(std::string_view input)
{
    const char* folder = std::getenv("ODKAZ_WRITE_SEEDS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (folder == nullptr || *folder == '\0' || test == nullptr) return;
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '.';
    std::ofstream(std::string(folder) + "/" + name + ".htm", std::ios::binary)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
}

}  // namespace odkaz_testing
