/*
 * Checks how one file name of a split recording leads to the list of its chapters. Every
 * parameterised case creates its files in a fresh temporary directory, passes one path to
 * get_related_filenames and compares the resulting list, the position of the given file and the
 * ownership of its string. Two further tests call the building of a name and of a single list node
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "trackpull/chapter_discovery.hpp"

using namespace trackpull;

// One directory and the list expected from it. The given file is created besides those in present
// and has its own place in expected; index is that place counted from 0, so GH030123.MP4 after
// chapters 1 and 2 gives 2.
struct ChapterCase
{
    const char* name;
    std::vector<std::string> present;
    std::string given;
    std::vector<std::string> expected;
    int index;
    int single_file = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ChapterCase& c, std::ostream* os) { *os << c.name; }

class ChapterDiscovery : public ::testing::TestWithParam<ChapterCase> {};

TEST_P(ChapterDiscovery, ListsTheExistingChaptersInOrder)
{
    const ChapterCase& c = GetParam();
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    for ( const std::string& name : c.present )
        std::ofstream(base + name) << "x";
    std::ofstream(base + c.given) << "x";

    std::string given = base + c.given;
    // The function takes a writable char*, so the path is copied into a buffer with its own
    // terminator. The buffer has to outlive the list, whose entry for the given file points into
    // it.
    std::vector<char> path(given.begin(), given.end());
    path.push_back('\0');
    // -1 is no valid position, so an index left unset can't pass for 0.
    int index = -1;
    node* list = get_related_filenames(path.data(), c.single_file, &index);

    std::vector<std::string> found;
    for ( node* n = list; n; n = n->next )
        found.push_back(std::string(static_cast<char*>(n->data)).substr(base.size()));
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(index, c.index);
    // The given file's entry is the caller's own string; the others are new.
    node* own = list_element_at_index(index, list);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->data, path.data());
    int position = 0;
    // The given file's string lies in the vector and must not go to free. The other names are
    // freed before list_free, as the nodes are still needed to reach them.
    for ( node* n = list; n; n = n->next, position++ )
        if ( position != index )
            std::free(n->data);
    list_free(&list);
}

// The walk stops at the first absent chapter: with 5 given and 1 to 3 present, 4 is missing and 5
// stands alone. The cases that expect a single name have another file present, so they show that
// it was not taken up.
INSTANTIATE_TEST_SUITE_P(
    Recordings, ChapterDiscovery,
    ::testing::Values(
        ChapterCase{"HeroChaptersAroundTheGivenOne", {"GH010123.MP4", "GH020123.MP4", "GH040123.MP4", "GH060123.MP4"},
                    "GH030123.MP4", {"GH010123.MP4", "GH020123.MP4", "GH030123.MP4", "GH040123.MP4"}, 2},
        ChapterCase{"HevcChapters", {"GX020007.MP4"}, "GX010007.MP4", {"GX010007.MP4", "GX020007.MP4"}, 0},
        ChapterCase{"GapBeforeTheGivenChapter", {"GH010123.MP4", "GH020123.MP4", "GH030123.MP4"}, "GH050123.MP4",
                    {"GH050123.MP4"}, 0},
        ChapterCase{"OldNamesFromTheFirstChapter", {"GP010123.MP4", "GP020123.MP4"}, "GOPR0123.MP4",
                    {"GOPR0123.MP4", "GP010123.MP4", "GP020123.MP4"}, 0},
        ChapterCase{"OldNamesFromALaterChapter", {"GOPR0123.MP4", "GP010123.MP4"}, "GP020123.MP4",
                    {"GOPR0123.MP4", "GP010123.MP4", "GP020123.MP4"}, 2},
        ChapterCase{"FrontLens", {"GF010042.MP4", "GF020042.MP4"}, "GPFR0042.MP4",
                    {"GPFR0042.MP4", "GF010042.MP4", "GF020042.MP4"}, 0},
        ChapterCase{"BackLens", {"GPBK0042.MP4"}, "GB010042.MP4", {"GPBK0042.MP4", "GB010042.MP4"}, 1},
        ChapterCase{"OtherFileNumbersDoNotBelong", {"GH020124.MP4"}, "GH010123.MP4", {"GH010123.MP4"}, 0},
        ChapterCase{"LastChapterFieldHasNoSuccessor", {"GH010123.MP4"}, "GH990123.MP4", {"GH990123.MP4"}, 0},
        ChapterCase{"SingleFileOption", {"GH020123.MP4"}, "GH010123.MP4", {"GH010123.MP4"}, 0, 1},
        ChapterCase{"ChapterFieldZero", {"GH010123.MP4"}, "GH000123.MP4", {"GH000123.MP4"}, 0},
        ChapterCase{"FileNumberZero", {"GH020000.MP4"}, "GH010000.MP4", {"GH010000.MP4"}, 0},
        ChapterCase{"FileNumberUnreadable", {"GH02A123.MP4"}, "GH01A123.MP4", {"GH01A123.MP4"}, 0},
        ChapterCase{"UnknownPrefix", {"GO020123.MP4"}, "GO010123.MP4", {"GO010123.MP4"}, 0},
        ChapterCase{"UnknownFirstChapterWord", {"GP010123.MP4"}, "GPXX0123.MP4", {"GPXX0123.MP4"}, 0},
        ChapterCase{"NotAnMp4", {"GF020123.MOV"}, "GF010123.MOV", {"GF010123.MOV"}, 0},
        ChapterCase{"LongerName", {"GH020123.MP4"}, "GH0101234.MP4", {"GH0101234.MP4"}, 0},
        // Chapters are looked for in the letter case of the given file, since
        // case-sensitive file systems keep a lower-case copy apart.
        ChapterCase{"LowerCaseRecording", {"gh010123.mp4", "GH030123.MP4"}, "gh020123.mp4",
                    {"gh010123.mp4", "gh020123.mp4"}, 1},
        ChapterCase{"UpperCaseNameLowerCaseExtension", {"GH020123.mp4", "GH020123.MP4"}, "GH010123.mp4",
                    {"GH010123.mp4", "GH020123.mp4"}, 0},
        ChapterCase{"LowerCaseOldNames", {"gopr0123.mp4"}, "gp010123.mp4", {"gopr0123.mp4", "gp010123.mp4"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChapterNames, EachFamilyNamesItsChapters)
{
    struct Case
    {
        int chapter, kind;
        const char* expected;
    };
    // Chapters count from 0 here: in the GH and GX families 0 gives 01 and 97 gives 98. The other
    // families spend chapter 0 on a word such as GOPR, so their 3 is written 03. Kind 17 comes out
    // as a GH name.
    for ( const Case& c : {Case{0, kind_gh, "GH010123.MP4"}, Case{97, kind_gx, "GX980123.MP4"},
                           Case{0, kind_gf, "GPFR0123.MP4"}, Case{3, kind_gf, "GF030123.MP4"},
                           Case{0, kind_gb, "GPBK0123.MP4"}, Case{0, kind_gp, "GOPR0123.MP4"},
                           Case{12, kind_gp, "GP120123.MP4"}, Case{4, 17, "GH050123.MP4"}} )
    {
        char* name = make_gopro_mp4_name(c.chapter, 123, c.kind);
        EXPECT_STREQ(name, c.expected);
        std::free(name);
    }
}

TEST(ChapterNames, CandidateIsTheDirectoryAndNameJoinedWhenItExists)
{
    QTemporaryDir dir;
    node* found = make_node_if_exists(123, dir.path().toStdString().c_str(), 1, kind_gh);
    // Chapter 1 is the second one, hence GH02 below; the same call gives null until that file
    // exists.
    EXPECT_EQ(found, nullptr);
    std::ofstream(dir.filePath("GH020123.MP4").toStdString()) << "x";
    found = make_node_if_exists(123, dir.path().toStdString().c_str(), 1, kind_gh);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(found->data)), dir.filePath("GH020123.MP4").toStdString());
    std::free(found->data);
    list_free(&found);
}
