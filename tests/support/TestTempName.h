#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// A name in the temporary folder that belongs to the running test alone: ctest runs the tests
// of one binary side by side, so two tests must never share a file.
inline std::string TestTempName(const std::string& prefix, const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string owner = test == nullptr ? std::string("outside")
                                        : std::string(test->test_suite_name()) + "_" + test->name();
    // Parameterised tests have "/" in their names.
    std::replace(owner.begin(), owner.end(), '/', '_');
    return ::testing::TempDir() + prefix + owner + "_" + name;
}
