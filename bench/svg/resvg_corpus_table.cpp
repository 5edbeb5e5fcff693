// Renders every file of the resvg regression corpus with our importer, with Qt's QSvgRenderer
// and with rsvg-convert, compares each picture with the corpus's reference PNG and prints how
// many match per folder. A picture matches when under 5% of its pixels differ by more than 32
// in a channel from the reference scaled to the picture's own size, both over white.
//
// orvanth_resvg_corpus_table [corpus/svg/resvg] [--list results.tsv] [--save folder]
// (--save writes our render of each file there, as its path with '/' turned into '_', .png)

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <map>

#include "io/svg/svg_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"

using namespace orvanth;

namespace {

// The test against this is strict: 200 against 232 still counts as equal, 200 against 233 does
// not, and one such channel is enough to mark the pixel as differing.
constexpr int channel_tolerance = 32;
// The limit itself is already a failure: a 100 x 100 picture allows 499 differing pixels, and 500
// do not match.
constexpr double pixel_share = 0.05;
/// Our renders and Qt's are capped like a viewer would, against hostile sizes.
constexpr int max_side = 4096;

// Scales `image` to `size` without keeping its aspect ratio and flattens it onto opaque white.
// Transparent areas become white, so matches() can compare red, green and blue and ignore alpha.
QImage on_white(const QImage& image, const QSize& size)
{
    QImage result(size, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return result;
}

bool matches(const QImage& got, const QImage& reference)
{
    // A renderer that failed hands over a null image, so its failure is counted here as a mismatch
    // and needs no separate path in main().
    if ( got.isNull() || reference.isNull() || got.width() <= 0 || got.height() <= 0 )
        return false;
    // Both copies take the size of `got`, so one x and y index both in the loop below, and a
    // renderer that picks another output size than the reference is not marked down for that
    // alone.
    QImage a = on_white(got, got.size());
    QImage b = on_white(reference, got.size());
    qint64 differing = 0;
    for ( int y = 0; y < a.height(); y++ )
    {
        // Scan lines are fetched row by row, and the cast to QRgb holds because on_white() returns
        // Format_RGB32, which stores 32 bits per pixel.
        auto line_a = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto line_b = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for ( int x = 0; x < a.width(); x++ )
        {
            if ( std::abs(qRed(line_a[x]) - qRed(line_b[x])) > channel_tolerance ||
                 std::abs(qGreen(line_a[x]) - qGreen(line_b[x])) > channel_tolerance ||
                 std::abs(qBlue(line_a[x]) - qBlue(line_b[x])) > channel_tolerance )
                differing++;
        }
    }
    return differing < qint64(a.width()) * a.height() * pixel_share;
}

// Imports the bytes from memory into a fresh document and renders frame 0 of its first
// composition. A failed import or an empty size gives a null image.
QImage render_ours(const QByteArray& data, const QString& path)
{
    model::Document document;
    io::svg::SvgFormat format;
    QBuffer buffer;
    buffer.setData(data);
    if ( !format.open(buffer, path, &document, {}) )
        return {};
    model::Composition* comp = document.assets()->compositions->values[0];
    // boundedTo() caps each side on its own: 8000 x 2000 becomes 4096 x 2000. The changed
    // proportions do not upset the comparison size, since the reference is stretched to the same
    // one.
    QSize size = comp->size().boundedTo(QSize(max_side, max_side));
    if ( size.isEmpty() )
        return {};
    return comp->render_image(0, size);
}

QImage render_qt(const QByteArray& data)
{
    QSvgRenderer renderer(data);
    if ( !renderer.isValid() )
        return {};
    QSize size = renderer.defaultSize().boundedTo(QSize(max_side, max_side));
    if ( size.isEmpty() )
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the parts the drawing leaves untouched
    // would hold garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The target rectangle stretches the drawing over the whole image, also when the size was
    // capped.
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Runs the converter on the file itself and decodes the PNG it writes to standard output. Unlike
// the two renderers above, it applies no cap to the size.
QImage render_rsvg(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("rsvg-convert"), {path});
    // The limit is one minute per file. This is also false when the process could not start, and
    // the second wait lets a killed child end before `process` is destroyed.
    if ( !process.waitForFinished(60000) )
    {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // The exit code means nothing after a crash, so the exit status is tested first.
    if ( process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 )
        return {};
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

// One row of the table. `files` counts the compared files, and each of the other three the matches
// of one renderer among them, so none exceeds `files`.
struct Score
{
    int files = 0;
    int ours = 0;
    int qt = 0;
    int rsvg = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come
    // first. A platform already set in the environment is kept.
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString root_path = QStringLiteral(ORVANTH_CORPUS_DIR "/svg/resvg");
    QString list_path;
    QString save_path;
    QStringList args = app.arguments().mid(1);
    for ( int i = 0; i < args.size(); i++ )
    {
        // `++i` consumes the value after a flag, so it is not read again as the corpus folder. Of
        // several plain arguments the last one wins.
        if ( args[i] == QLatin1String("--list") && i + 1 < args.size() )
            list_path = args[++i];
        else if ( args[i] == QLatin1String("--save") && i + 1 < args.size() )
            save_path = args[++i];
        else
            root_path = args[i];
    }

    const QDir root(root_path);
    if ( !root.exists() )
    {
        std::fprintf(stderr, "%s: no such folder\n", qPrintable(root_path));
        return 1;
    }
    const bool have_rsvg = !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty();
    if ( !have_rsvg )
        std::fprintf(stderr, "rsvg-convert is not installed (Debian package librsvg2-bin): its column stays 0\n");

    QStringList files;
    QDirIterator it(root.absolutePath(), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while ( it.hasNext() )
        files.push_back(it.next());
    // QDirIterator promises no order; sorting makes the lines of the result list come out the same
    // on each run.
    files.sort();

    QFile list_file(list_path);
    // Declared after `list_file`, the stream is destroyed before it and so flushes its remaining
    // text while the file still exists.
    QTextStream list(&list_file);
    if ( !list_path.isEmpty() )
    {
        list_file.open(QIODevice::WriteOnly | QIODevice::Text);
        list << "file\tours\tqt\trsvg\n";
    }

    std::map<QString, Score> scores;
    Score total;
    for ( const QString& path : files )
    {
        // The name filter guarantees a four-character suffix to cut off. A file without a
        // reference PNG is skipped before any counting, so it does not appear in the "files"
        // column.
        const QString png = path.left(path.size() - 4) + QStringLiteral(".png");
        if ( !QFile::exists(png) )
            continue;
        const QImage reference(png);
        const QString relative = root.relativeFilePath(path);
        // tests/<folder>/... counts under <folder>; other top folders count under their own name.
        QString folder = relative.section('/', 0, 0);
        // So tests/shapes/rect/a.svg counts under "shapes".
        if ( folder == QLatin1String("tests") )
            folder = relative.section('/', 1, 1);

        QFile file(path);
        if ( !file.open(QIODevice::ReadOnly) )
            continue;
        const QByteArray data = file.readAll();

        const QImage our_render = render_ours(data, path);
        const bool ours = matches(our_render, reference);
        // A render is saved whether or not it matched. The copy of `relative` is needed because
        // replace() edits in place and the list below still prints the original path.
        if ( !save_path.isEmpty() )
            our_render.save(QDir(save_path).filePath(QString(relative).replace('/', '_').replace(QStringLiteral(".svg"), QStringLiteral(".png"))));
        const bool qt = matches(render_qt(data), reference);
        const bool rsvg = have_rsvg && matches(render_rsvg(path), reference);

        // The same additions go to the folder's row, which operator[] creates with zeros on first
        // use, and to the total. Each bool adds 0 or 1.
        for ( Score* score : {&scores[folder], &total} )
        {
            score->files++;
            score->ours += ours;
            score->qt += qt;
            score->rsvg += rsvg;
        }
        if ( !list_path.isEmpty() )
            list << relative << '\t' << int(ours) << '\t' << int(qt) << '\t' << int(rsvg) << '\n';
    }

    std::printf("%-16s %6s %6s %6s %6s\n", "folder", "files", "ours", "qt", "rsvg");
    for ( const auto& [folder, score] : scores )
        std::printf("%-16s %6d %6d %6d %6d\n", qPrintable(folder), score.files, score.ours, score.qt, score.rsvg);
    std::printf("%-16s %6d %6d %6d %6d\n", "total", total.files, total.ours, total.qt, total.rsvg);
    return 0;
}
