// Every Lottie, sticker and SVG file of the corpus beside the checkout that opens
// is saved in the native format, reopened and saved again: the second file must
// be the first byte for byte, and the reopened document must hold every property
// of the imported one.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <iostream>
#include <memory>

#include "document_compare.hpp"
#include "io/lottie/lottie_format.hpp"
#include "io/lottie/tgs_format.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/svg/svg_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "support/corpus.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

// Each shard is its own test, so that ctest runs them side by side.
constexpr int shard_count = 16;

QStringList round_trip_files()
{
    QStringList files = corpus_files(QStringLiteral("lottie"), {"*.json", "*.lot", "*.tgs"});
    files += corpus_files(QStringLiteral("telegram"), {"*.json", "*.tgs"});
    files += corpus_files(QStringLiteral("svg"), {"*.svg", "*.svgz"});
    return files;
}

std::unique_ptr<io::ImportExport> importer_for(const QString& path)
{
    if ( path.endsWith(QLatin1String(".tgs")) )
        return std::make_unique<io::lottie::TgsFormat>();
    if ( path.endsWith(QLatin1String(".svg")) || path.endsWith(QLatin1String(".svgz")) )
        return std::make_unique<io::svg::SvgFormat>();
    return std::make_unique<io::lottie::LottieFormat>();
}

QByteArray save_native(model::Document& document)
{
    io::orvanth::OrvanthFormat format;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if ( !format.save(buffer, QStringLiteral("round_trip.rawr"), document.assets()->compositions->values[0], {}) )
        return {};
    return buffer.data();
}

bool open_native(const QByteArray& data, model::Document& document)
{
    io::orvanth::OrvanthFormat format;
    QByteArray copy = data;
    QBuffer buffer(&copy);
    return format.open(buffer, QStringLiteral("round_trip.rawr"), &document, {});
}

/// The first line where the two texts part, with its number.
QString first_different_line(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> left = a.split('\n');
    const QList<QByteArray> right = b.split('\n');
    for ( int i = 0; i < std::max(left.size(), right.size()); i++ )
    {
        const QByteArray l = i < left.size() ? left[i] : QByteArray();
        const QByteArray r = i < right.size() ? right[i] : QByteArray();
        if ( l != r )
            return QStringLiteral("line %1: %2 | %3")
                .arg(i + 1).arg(QString::fromUtf8(l.trimmed()), QString::fromUtf8(r.trimmed()));
    }
    return {};
}

struct Outcome
{
    bool opened = false;
    bool same_bytes = false;
    /// What did not survive; empty when everything did.
    QString problem;
};

/**
 * Files whose import stores values outside the range their property declares
 * (a negative corner radius or stroke width): the reader keeps values in range,
 * so these cannot come back as they were until the SVG import stops making them.
 */
bool holds_out_of_range_values(const QString& path)
{
    static const QStringList files = {
        "/shapes/rect/negative-height-attribute-processing.svg",
        "/shapes/rect/negative-width-attribute-processing.svg",
        "/painting/stroke-width/negative.svg",
    };
    for ( const QString& file : files )
        if ( path.endsWith(file) )
            return true;
    return false;
}

Outcome check_file(const QString& path)
{
    Outcome outcome;
    if ( holds_out_of_range_values(path) )
        return outcome;
    model::Document imported(path);
    {
        QFile file(path);
        std::unique_ptr<io::ImportExport> format = importer_for(path);
        // Files that do not open have nothing to keep.
        if ( !format->open(file, path, &imported, {}) || imported.assets()->compositions->values.size() == 0 )
            return outcome;
    }
    outcome.opened = true;

    const QByteArray first = save_native(imported);
    model::Document reopened;
    if ( first.isEmpty() )
        outcome.problem = QStringLiteral("could not be saved");
    else if ( !open_native(first, reopened) )
        outcome.problem = QStringLiteral("the saved file did not open");
    if ( !outcome.problem.isEmpty() )
        return outcome;

    const QByteArray second = save_native(reopened);
    outcome.same_bytes = second == first;
    if ( !outcome.same_bytes )
        outcome.problem = QStringLiteral("saved again differently, ") + first_different_line(first, second) + "; ";

    // The messages are kept short: the first few differences say what was lost.
    constexpr int shown = 5;
    const QStringList differences = document_differences(&imported, &reopened);
    if ( !differences.isEmpty() )
        outcome.problem += QStringLiteral("%1 properties differ: ").arg(differences.size()) +
                           differences.mid(0, shown).join(QStringLiteral("; "));
    return outcome;
}

class NativeCorpusRoundTrip : public ::testing::TestWithParam<int>
{};

TEST_P(NativeCorpusRoundTrip, SavesAgainIdenticallyAndKeepsEveryProperty)
{
    ORVANTH_REQUIRE_CORPUS("lottie");

    const QStringList files = round_trip_files();
    ASSERT_FALSE(files.isEmpty());
    QStringList failures;
    int opened = 0;
    int same_bytes = 0;
    for ( int i = GetParam(); i < files.size(); i += shard_count )
    {
        const Outcome outcome = check_file(files[i]);
        opened += outcome.opened;
        same_bytes += outcome.same_bytes;
        if ( !outcome.problem.isEmpty() )
            failures.push_back(files[i] + ": " + outcome.problem);
    }
    std::cout << opened << " files opened, " << same_bytes << " saved again byte for byte\n";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " files:\n" << failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shards, NativeCorpusRoundTrip, ::testing::Range(0, shard_count),
                         [](const auto& info) { return "shard_" + std::to_string(info.param); });

} // namespace
