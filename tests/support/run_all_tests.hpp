#pragma once
// The end of every test main: CTest runs a whole suite in one process, so a suite whose
// every case skipped (a corpus or a tool that is absent) exits with the code CTest is
// told means "skipped", instead of passing without having tested anything.

#include <gtest/gtest.h>

namespace orvanth::test {

/// The exit code the test registration gives CTest as SKIP_RETURN_CODE.
constexpr int skipped_exit_code = 77;

inline int run_all_tests()
{
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    if ( result == 0 && unit->test_to_run_count() > 0 && unit->skipped_test_count() == unit->test_to_run_count() )
        return skipped_exit_code;
    return result;
}

} // namespace orvanth::test
