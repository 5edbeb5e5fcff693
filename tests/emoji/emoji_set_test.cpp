/*
 * Checks how a JSON description becomes an EmojiSet and what is derived from it: slugs, image
 * paths, preview addresses and the name of the install folder. The JSON is written inline, so no
 * test needs a network or a file on disk. Many checks read download.paths, a map from image size
 * to folder in which -1 stands for the scalable svg folder. The parameterised suites splice a
 * row's fragment into a larger JSON text, load it and compare the result with the row's other
 * columns.
 */
#include "emoji/emoji_set.hpp"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace orvanth::emoji;

namespace {

// A syntax error in the text yields a null document and so an empty object. A typing slip in a
// test therefore shows up as default values, not as a parse error.
EmojiSet load(const char* json)
{
    return EmojiSet::load(QJsonDocument::fromJson(json).object());
}

} // namespace

TEST(EmojiSet, ReadsEveryKey)
{
    // In "A_" the upper-case first character asks for upper-case digits and the second one is the
    // separator.
    EmojiSet set = load(R"({
        "name": "Pack", "url": "https://example.org/pack", "license": "CC-BY 4.0",
        "preview": "https://example.org/p/%1.svg", "slug_format": "A_", "slug_prefix": "u",
        "download": {"url": "https://example.org/pack.tar.gz", "paths": [
            {"path": "pack/svg", "format": "svg", "size": 5},
            {"path": "pack/72", "format": "png", "size": 72}
        ]}
    })");
    EXPECT_EQ(set.name, "Pack");
    EXPECT_EQ(set.url, QUrl("https://example.org/pack"));
    EXPECT_EQ(set.license, "CC-BY 4.0");
    EXPECT_TRUE(set.slug_format.upper_case);
    EXPECT_EQ(set.slug_format.separator, QLatin1Char('_'));
    EXPECT_EQ(set.slug_format.prefix, "u");
    EXPECT_EQ(set.download.url, QUrl("https://example.org/pack.tar.gz"));
    ASSERT_EQ(set.download.paths.size(), 2u);
    // The svg entry is found under -1 although its JSON gives size 5.
    EXPECT_EQ(set.download.paths.at(-1).path, "pack/svg");
    EXPECT_EQ(set.download.paths.at(72).format, "png");

    // The slug's digits are upper-cased and its '-' replaced, giving 1F1EA_1F1FA; the prefix "u"
    // is then put in front with its own case kept.
    EXPECT_EQ(set.slug_format.slug("1f1ea-1f1fa"), "u1F1EA_1F1FA");
    EXPECT_EQ(set.preview_url("1f1ea-1f1fa"), QUrl("https://example.org/p/u1F1EA_1F1FA.svg"));

    // Image paths are built on this folder: set path, then the size's folder, then the slug with
    // the format as extension.
    set.path = QDir("/data/emoji/Pack");
    EXPECT_EQ(set.image_path(72).absolutePath(), "/data/emoji/Pack/pack/72");
    EXPECT_EQ(set.image_path(-1, "2764"), "/data/emoji/Pack/pack/svg/u2764.svg");
    // No folder of size 36 was listed, so the answer is empty; the 72 pixel folder is not offered
    // in its place.
    EXPECT_EQ(set.image_path(36, "2764"), "");
    EXPECT_FALSE(set.has_size(36));
}

TEST(EmojiSet, MissingOrMistypedKeysGiveEmptyValues)
{
    // A number or an array where text is expected reads as empty text, and a folder entry without
    // path or size is still kept, under size 0.
    EmojiSet set = load(R"({"name": 3, "license": ["x"], "download": {"paths": [{"format": "png"}]}})");
    EXPECT_EQ(set.name, "");
    EXPECT_EQ(set.license, "");
    EXPECT_TRUE(set.url.isEmpty());
    EXPECT_FALSE(set.slug_format.upper_case);
    EXPECT_EQ(set.slug_format.separator, QLatin1Char('-'));
    ASSERT_EQ(set.download.paths.size(), 1u);
    EXPECT_EQ(set.download.paths.begin()->first, 0);
    // Without a slug_format the defaults are lower case, '-' and no prefix, which leave a slug as
    // it was.
    EXPECT_EQ(set.slug_format.slug("2764"), "2764");
}

struct FolderCase
{
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.label; }
    const char* label;
    const char* paths;
    std::vector<std::pair<int, const char*>> expected;
};

class EmojiSetFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(EmojiSetFolders, SizesAndPaths)
{
    QByteArray json = QByteArray(R"({"download": {"paths": )") + GetParam().paths + "}}";
    EmojiSet set = load(json.constData());
    std::vector<std::pair<int, QString>> got;
    // The map is walked in its own order and compared as a sequence, so the rows also check that
    // sizes ascend.
    for ( const auto& [size, folder] : set.download.paths )
        got.emplace_back(size, folder.path);
    std::vector<std::pair<int, QString>> expected;
    for ( const auto& [size, path] : GetParam().expected )
        expected.emplace_back(size, QString::fromLatin1(path));
    EXPECT_EQ(got, expected);
}

// The format is matched with regard to case: "svg" goes under -1 whatever its size, while "SVG" is
// filed under its size, 10. A size of 7.5 is not a whole number and becomes 0. When two entries
// share a key, the earlier one stays.
INSTANTIATE_TEST_SUITE_P(Paths, EmojiSetFolders, ::testing::Values(
    FolderCase{"svg_ignores_size", R"([{"path": "s", "format": "svg", "size": 10}])", {{-1, "s"}}},
    FolderCase{"upper_case_svg_is_raster", R"([{"path": "s", "format": "SVG", "size": 10}])", {{10, "s"}}},
    FolderCase{"first_of_a_size_wins", R"([{"path": "a", "format": "png", "size": 72},
                                           {"path": "b", "format": "png", "size": 72}])", {{72, "a"}}},
    FolderCase{"first_svg_wins", R"([{"path": "a", "format": "svg"}, {"path": "b", "format": "svg"}])", {{-1, "a"}}},
    FolderCase{"fractional_size_is_zero", R"([{"path": "a", "format": "png", "size": 7.5}])", {{0, "a"}}},
    FolderCase{"ascending_by_size", R"([{"path": "b", "format": "png", "size": 72},
                                        {"path": "a", "format": "svg"}, {"path": "c", "format": "png", "size": 36}])",
               {{-1, "a"}, {36, "c"}, {72, "b"}}}
), [](const auto& info) { return std::string(info.param.label); });

struct TemplateCase
{
    friend void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.label; }
    const char* label;
    const char* template_json;
    const char* archive;
    const char* preview;
    const char* svg_folder;
    const char* raster_folder;
};

class EmojiSetTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(EmojiSetTemplates, DerivedAddresses)
{
    const TemplateCase& c = GetParam();
    // The preview and archive address given here are placeholders that the template has to
    // replace; the folders are kept and get a prefix.
    QByteArray json = QByteArray(R"({"preview": "as written", "download": {"url": "x", "paths": [
        {"path": "svg/", "format": "svg"}, {"path": "png/72/", "format": "png", "size": 72}]}, "template": )")
        + c.template_json + "}";
    EmojiSet set = load(json.constData());
    EXPECT_EQ(set.url, QUrl("https://github.com/owner/pack"));
    EXPECT_EQ(set.download.url.toString(), QString::fromLatin1(c.archive));
    EXPECT_EQ(set.preview, QString::fromLatin1(c.preview));
    EXPECT_EQ(set.download.paths.at(-1).path, QString::fromLatin1(c.svg_folder));
    EXPECT_EQ(set.download.paths.at(72).path, QString::fromLatin1(c.raster_folder));
}

// Tag "v2.0" stays whole in both addresses, but the folder prefix loses the v: "svg/" becomes
// "pack-2.0/svg/". A branch keeps its v, as in "pack-v-next/svg/". The tag's presence decides, not
// its content, so an empty tag still leads to refs/tags.
INSTANTIATE_TEST_SUITE_P(GitHub, EmojiSetTemplates, ::testing::Values(
    TemplateCase{"tag_drops_v_in_folders", R"({"org": "owner", "repo": "pack", "tag": "v2.0"})",
        "https://github.com/owner/pack/archive/refs/tags/v2.0.tar.gz",
        "https://raw.githubusercontent.com/owner/pack/v2.0/svg/%1.svg", "pack-2.0/svg/", "pack-2.0/png/72/"},
    TemplateCase{"tag_wins_over_branch", R"({"org": "owner", "repo": "pack", "tag": "v15.0", "branch": "main"})",
        "https://github.com/owner/pack/archive/refs/tags/v15.0.tar.gz",
        "https://raw.githubusercontent.com/owner/pack/v15.0/svg/%1.svg", "pack-15.0/svg/", "pack-15.0/png/72/"},
    TemplateCase{"branch_keeps_v", R"({"org": "owner", "repo": "pack", "branch": "v-next"})",
        "https://github.com/owner/pack/archive/refs/heads/v-next.tar.gz",
        "https://raw.githubusercontent.com/owner/pack/v-next/svg/%1.svg", "pack-v-next/svg/", "pack-v-next/png/72/"},
    TemplateCase{"empty_tag_still_a_tag", R"({"org": "owner", "repo": "pack", "tag": ""})",
        "https://github.com/owner/pack/archive/refs/tags/.tar.gz",
        "https://raw.githubusercontent.com/owner/pack//svg/%1.svg", "pack-/svg/", "pack-/png/72/"}
), [](const auto& info) { return std::string(info.param.label); });

TEST(EmojiSet, TemplateWithoutScalableFolderKeepsPreview)
{
    // The template builds a preview address from the svg folder. With only a raster folder listed
    // the written preview stays, while the archive address and the folder prefix are still filled
    // in.
    EmojiSet set = load(R"({"preview": "as written", "download": {"paths": [{"path": "72/", "format": "png", "size": 72}]},
        "template": {"org": "owner", "repo": "pack", "branch": "main"}})");
    EXPECT_EQ(set.preview, "as written");
    EXPECT_EQ(set.download.paths.at(72).path, "pack-main/72/");
    EXPECT_EQ(set.download.url, QUrl("https://github.com/owner/pack/archive/refs/heads/main.tar.gz"));
}

TEST(EmojiSet, SlugFormatCaseFromFirstCharacter)
{
    // Case is judged beyond ASCII, so "Ä" counts as upper case. A digit has no case and means
    // lower. A single "_" serves as the separator, and an empty format falls back to '-'.
    EXPECT_TRUE(load(R"({"slug_format": "Ä."})").slug_format.upper_case);
    EXPECT_EQ(load(R"({"slug_format": "Ä."})").slug_format.separator, QLatin1Char('.'));
    EXPECT_FALSE(load(R"({"slug_format": "a-"})").slug_format.upper_case);
    EXPECT_FALSE(load(R"({"slug_format": "1_"})").slug_format.upper_case);
    EXPECT_EQ(load(R"({"slug_format": "_"})").slug_format.separator, QLatin1Char('_'));
    EXPECT_EQ(load(R"({"slug_format": ""})").slug_format.separator, QLatin1Char('-'));
}

struct FolderNameCase
{
    friend void PrintTo(const FolderNameCase& c, std::ostream* os) { *os << c.label; }
    const char* label;
    const char* name;
    const char* folder;
};

class EmojiSetFolderNames : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(EmojiSetFolderNames, StaysInsideTheEmojiFolder)
{
    EXPECT_EQ(install_folder_name(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().folder));
}

// Separators, colons and control characters turn into '_', and dots and blanks at either end are
// removed. "../../outside" thus becomes ".._.._outside" and then "_.._outside". A name with
// nothing left, such as "..", gets the fixed name "emoji-set".
INSTANTIATE_TEST_SUITE_P(Names, EmojiSetFolderNames, ::testing::Values(
    FolderNameCase{"plain_name_kept", "Noto Emoji (Color)", "Noto Emoji (Color)"},
    FolderNameCase{"parent", "..", "emoji-set"},
    FolderNameCase{"parent_path", "../../outside", "_.._outside"},
    FolderNameCase{"absolute", "/etc", "_etc"},
    FolderNameCase{"backslashes", "..\\x", "_x"},
    FolderNameCase{"drive", "C:x", "C_x"},
    FolderNameCase{"control_characters", "a\nb\tc", "a_b_c"},
    FolderNameCase{"empty", "", "emoji-set"},
    FolderNameCase{"trailing_dots_and_blanks", " set. ", "set"},
    FolderNameCase{"non_ascii_kept", "Émoji ✨", "Émoji ✨"}
), [](const auto& info) { return std::string(info.param.label); });
