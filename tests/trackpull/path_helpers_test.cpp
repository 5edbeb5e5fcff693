/*
 * Checks the helpers that derive an output name, find the file name within a path and test whether
 * a path exists. New names are allocated and freed by the test, whereas file_name() returns a
 * pointer into its argument.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <QTemporaryDir>

#include "trackpull/path_helpers.hpp"

using namespace trackpull;

struct RenameCase
{
    const char* name;
    const char* input;
    const char* expected; // null: no new name
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class OutputName : public ::testing::TestWithParam<RenameCase> {};

TEST_P(OutputName, ReplacesAnMp4ExtensionInAnyCase)
{
    // The old extension matches in any case, while the new one appears exactly as passed.
    char* result = filename_from_filename(GetParam().input, "mp4", "gpx");
    if ( GetParam().expected )
    {
        ASSERT_NE(result, nullptr);
        EXPECT_STREQ(result, GetParam().expected);
    }
    else
    {
        EXPECT_EQ(result, nullptr);
    }
    // Freeing null does nothing, so both branches can share this call.
    std::free(result);
}

// Only the text after the last dot of the file name counts: "a.b.MP4" keeps "a.b",
// "GH010123.MP4.bak" is refused, and the dot in "clips.old/" is no extension.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputName,
    ::testing::Values(RenameCase{"UpperCase", "GH010123.MP4", "GH010123.gpx"},
                      RenameCase{"LowerCase", "GH010123.mp4", "GH010123.gpx"},
                      RenameCase{"MixedCase", "dir/clip.Mp4", "dir/clip.gpx"},
                      RenameCase{"SeveralDots", "a.b.MP4", "a.b.gpx"},
                      RenameCase{"OnlyTheExtension", ".mp4", ".gpx"},
                      RenameCase{"AnotherExtensionAfter", "GH010123.MP4.bak", nullptr},
                      RenameCase{"NoDot", "GH010123", nullptr},
                      RenameCase{"EndsInADot", "GH010123.", nullptr},
                      RenameCase{"DotOnlyInTheDirectory", "clips.old/GH010123", nullptr},
                      RenameCase{"Mov", "GH010123.MOV", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathHelpers, FileNameIsTheTextAfterTheLastSlash)
{
    const char* nested = "videos/GH010123.MP4";
    // Compares addresses, not text: "videos/" has 7 characters, so the result must point 7 into
    // the argument.
    EXPECT_EQ(file_name(nested), nested + 7);
    const char* bare = "GH010123.MP4";
    EXPECT_EQ(file_name(bare), bare);
    EXPECT_STREQ(file_name("videos/"), "");
    const char* backslashes = "videos\\GH010123.MP4";
    // A backslash is no separator, so the whole string comes back.
    EXPECT_EQ(file_name(backslashes), backslashes);
    EXPECT_EQ(file_name(nullptr), nullptr);
}

TEST(PathHelpers, FileExistsForFilesAndDirectories)
{
    QTemporaryDir dir;
    // The temporary string behind c_str() lives until the end of the full expression, long enough
    // for the call.
    EXPECT_EQ(file_exists(dir.path().toStdString().c_str()), 1);
    EXPECT_EQ(file_exists(dir.filePath("missing").toStdString().c_str()), 0);
}
