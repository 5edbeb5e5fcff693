#include <gtest/gtest.h>

#include "trackpull/gps_reading.hpp"
#include "trackpull/path_helpers.hpp"

using namespace trackpull;

namespace {

// exit(-1) reaches the parent as 255.
constexpr int error_status = 255;

class ErrorExit : public ::testing::Test
{
protected:
    // The test process runs a Qt application with threads of its own; the
    // re-run child may print its own start-up lines first, hence no "^".
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(ErrorExit, MessageAndOneLineFeedOnStandardError)
{
    EXPECT_EXIT(exit_with_error("File '%s' does not exist.", "GH010123.MP4"),
                ::testing::ExitedWithCode(error_status), "File 'GH010123.MP4' does not exist.\n$");
}

TEST_F(ErrorExit, NotImplementedEndsWithTwoLineFeeds)
{
    EXPECT_EXIT(exit_not_implemented(), ::testing::ExitedWithCode(error_status),
                "Work in progress. This functionality has not been implemented yet!\n\n$");
    EXPECT_EXIT(get_gpmf_sample_type_size('f'), ::testing::ExitedWithCode(error_status),
                "Work in progress. This functionality has not been implemented yet!\n\n$");
}
