/*
 * Loads libarchive at run time, from its usual place or from a given name, and checks that a
 * failure comes back as an error text naming the library or function.
 */
#include "utils/tar/archive_library.hpp"

#include <gtest/gtest.h>

using orvanth::utils::tar::load_archive_library;
using orvanth::utils::tar::load_archive_library_from;

namespace {

TEST(ArchiveLibrary, InstalledOneHasEveryFunction)
{
    QString error;
    const auto* library = load_archive_library(&error);
    ASSERT_TRUE(library) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
#define ORVANTH_EXPECT_FOUND(name) EXPECT_TRUE(library->name) << #name;
    // The list macro applies the check to each name it holds, so a function added there is tested
    // without a change here.
    ORVANTH_ARCHIVE_FUNCTIONS(ORVANTH_EXPECT_FOUND)
#undef ORVANTH_EXPECT_FOUND
}

// Without libarchive, opening an archive says what is missing instead of ending the program.
TEST(ArchiveLibrary, AbsentOneIsNamed)
{
    const auto loaded = load_archive_library_from("libarchive-absent.so.0");
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("Could not load the archive library libarchive-absent.so.0")))
        << loaded.error.toStdString();
    EXPECT_FALSE(loaded.library.archive_read_new);
}

TEST(ArchiveLibrary, AnotherLibraryNamesTheMissingFunction)
{
    // zlib opens without trouble but has no archive_ functions, so this fails at the lookup and
    // not at loading.
    const auto loaded = load_archive_library_from("libz.so.1");
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("libz.so.1 has no function archive_"))) << loaded.error.toStdString();
}

} // namespace
