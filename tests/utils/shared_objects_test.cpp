/*
 * Opens installed system libraries by name and looks functions up in them; a library or function
 * that is absent is recorded in the object and read back through unopened(), reason() and
 * missing().
 */
#include "utils/shared_objects.hpp"

#include <gtest/gtest.h>

using orvanth::utils::SharedObjects;

namespace {

// A function is taken from whichever opened object has it, as FFmpeg's four libraries need.
TEST(SharedObjects, FindsEachFunctionInTheObjectThatHasIt)
{
    SharedObjects objects{"libz.so.1", "libarchive.so.13"};
    ASSERT_FALSE(objects.unopened());
    EXPECT_TRUE(objects.find("zlibVersion"));
    EXPECT_TRUE(objects.find("archive_read_new"));
    EXPECT_FALSE(objects.missing());
}

TEST(SharedObjects, RemembersTheFirstMissingFunction)
{
    SharedObjects objects{"libz.so.1"};
    EXPECT_FALSE(objects.find("orvanth_absent_one"));
    EXPECT_FALSE(objects.find("orvanth_absent_two"));
    // A failed lookup does not block later ones.
    EXPECT_TRUE(objects.find("zlibVersion"));
    EXPECT_STREQ(objects.missing(), "orvanth_absent_one");
}

TEST(SharedObjects, StopsAtTheFirstObjectThatCannotBeOpened)
{
    SharedObjects objects{"libz.so.1", "liborvanth-absent.so.0", "libarchive.so.13"};
    EXPECT_STREQ(objects.unopened(), "liborvanth-absent.so.0");
    EXPECT_TRUE(objects.reason().contains(QStringLiteral("liborvanth-absent.so.0"))) << objects.reason().toStdString();
    // libarchive is listed after the object that failed, so it was not opened and its function
    // cannot be found.
    EXPECT_FALSE(objects.find("archive_read_new"));
}

} // namespace
