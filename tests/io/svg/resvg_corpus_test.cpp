// Reads every file of the resvg regression corpus, renders it and compares the picture
// with the corpus's reference PNG; Qt's own SVG renderer is measured the same way so the
// importer can be judged against a known baseline.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <map>

#include "support/corpus.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;

namespace {

// Both renderers' pictures and the references are brought to this width and height in pixels,
// which makes 90,000 pixels per comparison.
constexpr int side = 300;
/// A pixel differs when one of its channels is off by more than this.
constexpr int channel_tolerance = 48;
/// A picture matches when at most this share of its pixels differ.
constexpr double pixel_share = 0.01;

// Scales the picture to the common size and flattens its transparency. Format_RGB32 has no alpha,
// so see-through pixels turn into white and two pictures can be compared by colour alone. Drawing
// a null image paints nothing, so a null picture comes out plain white.
QImage on_white(const QImage& image)
{
    QImage result(side, side, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(QRect(0, 0, side, side), image);
    return result;
}

bool matches(const QImage& got, const QImage& reference)
{
    // Tested before flattening, since a null picture would otherwise pass for a white one and
    // could match an almost empty reference.
    if ( got.isNull() || reference.isNull() )
        return false;
    QImage a = on_white(got);
    QImage b = on_white(reference);
    int differing = 0;
    for ( int y = 0; y < side; y++ )
    {
        // RGB32 keeps one QRgb per pixel, so a scan line can be read as an array of them.
        auto line_a = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto line_b = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for ( int x = 0; x < side; x++ )
        {
            QRgb pa = line_a[x];
            QRgb pb = line_b[x];
            // The bound itself still passes: 200 against 248 is equal enough, 200 against 249 is
            // not. A pixel counts once however many of its channels are off.
            if ( std::abs(qRed(pa) - qRed(pb)) > channel_tolerance || std::abs(qGreen(pa) - qGreen(pb)) > channel_tolerance ||
                 std::abs(qBlue(pa) - qBlue(pb)) > channel_tolerance )
                differing++;
        }
    }
    // With 300 by 300 pixels and a share of 0.01, 900 differing pixels still match and 901 do not.
    return differing <= side * side * pixel_share;
}

struct FolderScore
{
    int files = 0;
    int ours = 0;
    int qt = 0;
};

// Maps a folder prefix to the reason its pictures may differ. The reasons are printed in the table
// and have no effect on the test's result, so a file that can't be opened just leaves that column
// empty.
std::map<QString, QString> expected_differences()
{
    std::map<QString, QString> reasons;
    QFile file(test::data_dir(QStringLiteral("resvg_expected_differences.txt")));
    if ( !file.open(QIODevice::ReadOnly | QIODevice::Text) )
        return reasons;
    QTextStream stream(&file);
    while ( !stream.atEnd() )
    {
        QString line = stream.readLine().trimmed();
        if ( line.isEmpty() || line.startsWith('#') )
            continue;
        // The first space ends the prefix: "a/b some reason" gives the key "a/b" and the text
        // "some reason". Without a space the index is -1, for which left() returns the whole line,
        // and the reason is empty.
        int tab = line.indexOf(' ');
        reasons[line.left(tab)] = tab < 0 ? QString() : line.mid(tab + 1).trimmed();
    }
    return reasons;
}

TEST(ResvgCorpus, OpensEveryFileAndRendersAtLeastAsWellAsQt)
{
    ORVANTH_REQUIRE_CORPUS("svg/resvg/tests");
    const QDir root(test::corpus_dir(QStringLiteral("svg/resvg/tests")));

    QStringList files;
    QDirIterator it(root.absolutePath(), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while ( it.hasNext() )
        files.push_back(it.next());
    // QDirIterator promises no order, so sorting keeps runs comparable.
    files.sort();
    ASSERT_FALSE(files.empty());

    const QString dump_dir = qEnvironmentVariable("ORVANTH_SVG_MISMATCH_DIR");
    std::map<QString, FolderScore> scores;
    FolderScore total;
    for ( const QString& path : files )
    {
        QString relative = root.relativeFilePath(path);
        // The first two parts of the path name the score's row: "a/b/c.svg" is counted under
        // "a/b".
        QString folder = relative.section('/', 0, 1);
        FolderScore& score = scores[folder];
        score.files++;
        total.files++;

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        QByteArray data = file.readAll();

        // Drops the four characters of ".svg"; the reference lies beside the drawing under the
        // same base name. If it can't be loaded, neither renderer gets a point for the file.
        QString png = path.left(path.size() - 4) + QStringLiteral(".png");
        QImage reference(png);

        auto svg = test::import_svg(data, {{QStringLiteral("forced_size"), QSize(side, side)}}, path);
        // A failed import leaves a null image, which counts as a mismatch and lets the run go on.
        QImage ours = svg->ok ? svg->composition()->render_image(0, QSize(side, side)) : QImage();
        bool our_match = !reference.isNull() && matches(ours, reference);
        if ( our_match )
        {
            score.ours++;
            total.ours++;
        }
        // Set ORVANTH_SVG_MISMATCH_DIR to collect the pictures that differ, beside their references.
        if ( !our_match && !dump_dir.isEmpty() && !ours.isNull() )
        {
            // Slashes become underscores, so "a/b/c.svg" is saved as "a_b_c" and pictures from
            // different folders share one flat directory.
            QString base = relative.left(relative.size() - 4).replace('/', '_');
            on_white(ours).save(QDir(dump_dir).filePath(base + QStringLiteral(".ours.png")));
            on_white(reference).save(QDir(dump_dir).filePath(base + QStringLiteral(".ref.png")));
        }

        QSvgRenderer renderer(data);
        if ( renderer.isValid() && !reference.isNull() )
        {
            QImage qt_image(side, side, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels, so it must be cleared before the renderer
            // draws over it.
            qt_image.fill(Qt::transparent);
            QPainter painter(&qt_image);
            renderer.render(&painter, QRectF(0, 0, side, side));
            painter.end();
            if ( matches(qt_image, reference) )
            {
                score.qt++;
                total.qt++;
            }
        }
    }

    auto reasons = expected_differences();
    std::printf("\n%-40s %6s %6s %6s  %s\n", "folder", "files", "ours", "qt", "expected differences");
    for ( const auto& [folder, score] : scores )
    {
        QString reason;
        // The map is sorted, so "a" comes before "a/b" and the last match, the more specific
        // prefix, wins. The added slash keeps "a/b" from matching a folder named "a/bc".
        for ( const auto& [prefix, text] : reasons )
            if ( folder == prefix || folder.startsWith(prefix + '/') )
                reason = text;
        std::printf("%-40s %6d %6d %6d  %s\n", qPrintable(folder), score.files, score.ours, score.qt, qPrintable(reason));
    }
    std::printf("%-40s %6d %6d %6d\n", "total", total.files, total.ours, total.qt);
    std::printf("matching share: ours %.1f%%, Qt %.1f%%\n", 100.0 * total.ours / total.files, 100.0 * total.qt / total.files);
    std::fflush(stdout);

    // The totals decide, not the single folders: one folder may fall behind Qt if others make up
    // for it, and a tie passes.
    EXPECT_GE(total.ours, total.qt);
}

} // namespace
