// The emoji sets the program ships: each one must be downloadable over https, show its
// previews and find its images under the file names its authors use.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <set>

#include "emoji/emoji_set.hpp"

using orvanth::emoji::EmojiSet;

namespace {

struct ShippedSet
{
    const char* name;
    /// The file name of the EU flag, which shows case, separator and prefix.
    const char* flag_file;
};

std::vector<EmojiSet> shipped_sets()
{
    QFile file(QStringLiteral(ORVANTH_DATA_SOURCE_DIR "/emoji/sets.json"));
    if ( !file.open(QIODevice::ReadOnly) )
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    std::vector<EmojiSet> sets;
    for ( const QJsonValue& value : document.array() )
        sets.push_back(EmojiSet::load(value.toObject()));
    return sets;
}

TEST(ShippedEmojiSets, EachIsCompleteAndNamesItsImagesAsItsAuthorsDo)
{
    const std::vector<ShippedSet> expected{
        {"Twemoji", "1f1ea-1f1fa.svg"},
        {"OpenMoji", "1F1EA-1F1FA.svg"},
        {"Noto Emoji", "emoji_u1f1ea_1f1fa.svg"},
    };
    const std::vector<EmojiSet> sets = shipped_sets();
    ASSERT_EQ(sets.size(), expected.size());
    std::set<QString> names;
    for ( size_t i = 0; i < sets.size(); i++ )
    {
        const EmojiSet& set = sets[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(set.name, expected[i].name);
        EXPECT_TRUE(names.insert(set.name).second);
        EXPECT_FALSE(set.license.isEmpty());
        EXPECT_EQ(set.url.scheme(), "https");
        EXPECT_EQ(set.download.url.scheme(), "https");
        EXPECT_TRUE(set.download.url.path().endsWith(".tar.gz"));
        ASSERT_TRUE(set.has_size(-1));
        EXPECT_TRUE(set.has_size(72));
        EXPECT_EQ(QFileInfo(set.image_path(-1, "1f1ea-1f1fa")).fileName(), expected[i].flag_file);
        const QUrl preview = set.preview_url("1f1ea-1f1fa");
        EXPECT_EQ(preview.scheme(), "https");
        EXPECT_TRUE(preview.path().endsWith(QStringLiteral("/") + expected[i].flag_file)) << preview.toString().toStdString();
    }
}

} // namespace
