// Opens every Lottie and sticker file of the corpus beside the checkout: no file may
// crash or hang the import, a file that does not open must say why, and the files a
// conformance set marks as valid must open. A first frame is drawn from each result
// so that the imported document is exercised too.

#include <gtest/gtest.h>

#include <QFile>

#include "io/lottie/tgs_format.hpp"
#include "lottie_import_helpers.hpp"
#include "support/corpus.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

constexpr int shard_count = 8;
constexpr int thumbnail_side = 32;

QStringList sample_files()
{
    QStringList files;
    for ( const QString& set : {QStringLiteral("lottie"), QStringLiteral("telegram")} )
        files += orvanth::test::corpus_files(set, {"*.json", "*.lot", "*.tgs"});
    files.sort();
    return files;
}

/// What went wrong with one file; empty when it behaved.
QString check_file(const QString& path)
{
    io::lottie::LottieFormat lottie;
    io::lottie::TgsFormat sticker;
    io::ImportExport& format = path.endsWith(QLatin1String(".tgs")) ? static_cast<io::ImportExport&>(sticker) : lottie;

    model::Document document(path);
    QFile file(path);
    bool ok = false;
    const auto messages = record_messages(format, [&] { ok = format.open(file, path, &document, {}); });

    bool reported = false;
    for ( const auto& [text, severity] : messages )
        reported = reported || severity >= app::log::Warning;

    if ( path.contains(QLatin1String("/tests/valid/")) && !ok )
        return QStringLiteral("a valid file did not open");
    if ( path.contains(QLatin1String("/tests/invalid/")) && ok && !reported )
        return QStringLiteral("an invalid file opened without a warning");
    if ( !ok )
    {
        bool has_error = false;
        for ( const auto& [text, severity] : messages )
            has_error = has_error || (severity == app::log::Error && !text.isEmpty());
        return has_error ? QString() : QStringLiteral("failed without an error message");
    }

    auto& comps = document.assets()->compositions->values;
    if ( comps.size() == 0 )
        return QStringLiteral("opened without a composition");
    model::Composition* main = comps[0];
    const QImage frame = main->render_image(main->animation->first_frame.get(), QSize(thumbnail_side, thumbnail_side));
    if ( frame.size() != QSize(thumbnail_side, thumbnail_side) )
        return QStringLiteral("could not draw the first frame");
    return {};
}

class LottieImportCorpus : public ::testing::TestWithParam<int>
{};

TEST_P(LottieImportCorpus, EveryFileOpensOrSaysWhy)
{
    ORVANTH_REQUIRE_CORPUS("lottie");

    const QStringList files = sample_files();
    ASSERT_FALSE(files.isEmpty());

    QStringList failures;
    for ( int i = GetParam(); i < files.size(); i += shard_count )
    {
        const QString problem = check_file(files[i]);
        if ( !problem.isEmpty() )
            failures.push_back(files[i] + ": " + problem);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shards, LottieImportCorpus, ::testing::Range(0, shard_count),
                         [](const auto& info) { return "shard_" + std::to_string(info.param); });

} // namespace
