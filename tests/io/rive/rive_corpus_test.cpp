// Files of the Rive runtime's own tests and of its players: each must open, every
// record read in step (no key of unknown length), every parent named inside its artboard,
// and what we made of it must write and read back.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "rive_support.hpp"
#include "support/corpus.hpp"

using namespace orvanth;

namespace {

std::vector<std::string> corpus_files()
{
    std::vector<std::string> files;
    for ( const QString& path : test::corpus_files(QStringLiteral("rive"), {QStringLiteral("*.riv")}) )
        files.push_back(path.toStdString());
    // A placeholder keeps the suite listed when the corpus is absent.
    if ( files.empty() )
        files.push_back({});
    return files;
}

std::string case_name(const std::string& path)
{
    if ( path.empty() )
        return "absent";
    const QString base = QDir(test::corpus_dir(QStringLiteral("rive"))).relativeFilePath(QString::fromStdString(path));
    std::string name;
    for ( QChar c : base )
        name += c.isLetterOrNumber() ? char(c.toLatin1()) : '_';
    return name;
}

class RiveCorpus : public ::testing::TestWithParam<std::string>
{};

} // namespace

TEST_P(RiveCorpus, OpensWithEveryRecordInStep)
{
    ORVANTH_REQUIRE_CORPUS(QStringLiteral("rive"));
    if ( GetParam().empty() )
        GTEST_SKIP() << "no .riv files in the corpus";
    QFile file(QString::fromStdString(GetParam()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    auto imported = test::import_rive(data);
    EXPECT_TRUE(imported->ok);
    int unknown_types = 0;
    for ( const QString& error : imported->errors )
    {
        // Types newer than our table are skipped whole; anything else means lost data.
        if ( error.startsWith(QLatin1String("Unknown object of type")) )
            unknown_types++;
        else
            ADD_FAILURE() << error.toStdString();
    }
    EXPECT_GE(imported->composition_count(), 2);

    // What we made of it is written and read back whole: each composition an artboard.
    test::RiveExport saved = test::export_rive(imported->main());
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.errors.isEmpty()) << saved.errors.join("; ").toStdString();
    auto again = test::import_rive(saved.bytes);
    EXPECT_TRUE(again->ok);
    EXPECT_TRUE(again->errors.isEmpty()) << again->errors.join("; ").toStdString();
    EXPECT_EQ(again->composition_count(), imported->composition_count() + 1);

    const QJsonArray brief = test::rive_brief(data);
    int invalid = 0;
    // Each artboard's ids, as the dump counts them.
    std::vector<int> artboard_sizes;
    for ( int i = 0; i < brief.size(); i++ )
    {
        if ( test::brief_type(brief[i]) == QLatin1String("Artboard") )
            artboard_sizes.push_back(0);
        if ( !artboard_sizes.empty() && brief[i].toObject().contains(QLatin1String("-id")) )
            artboard_sizes.back() = std::max(artboard_sizes.back(), brief[i].toObject()["-id"].toInt() + 1);
    }
    int artboard = -1;
    for ( int i = 0; i < brief.size(); i++ )
    {
        if ( brief[i].isString() )
        {
            invalid++;
            continue;
        }
        if ( test::brief_type(brief[i]) == QLatin1String("Artboard") )
            artboard++;
        const QJsonObject values = test::brief_values(brief[i]);
        if ( artboard >= 0 && values.contains(QLatin1String("parentId")) && test::brief_type(brief[i]) != QLatin1String("Artboard") )
        {
            const int id = brief[i].toObject()["-id"].toInt();
            const int parent = values["parentId"].toInt();
            EXPECT_LT(parent, artboard_sizes[artboard]) << "record " << i;
            EXPECT_NE(parent, id) << "record " << i;
        }
    }
    // The dump and the import met the same records of unknown types.
    EXPECT_EQ(invalid, unknown_types);
}

INSTANTIATE_TEST_SUITE_P(Files, RiveCorpus, ::testing::ValuesIn(corpus_files()),
                         [](const auto& info) { return case_name(info.param); });
