// SVG import against rsvg-convert loading the same file: the largest file of the SVG
// corpus, and generated drawings of 1 and 10 MiB (paths, groups, gradients, classes).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

#include "io/svg/svg_format.hpp"
#include "model/document.hpp"

using namespace orvanth;

namespace {

// Walks the corpus once and keeps the largest size seen. Starting at -1 lets even a zero-byte file
// be chosen, so the result is empty only when no SVG was found; between equal sizes the first one
// met stays.
QString largest_corpus_file()
{
    QString best;
    qint64 best_size = -1;
    QDirIterator it(QDir(QStringLiteral(ORVANTH_CORPUS_DIR)).absoluteFilePath(QStringLiteral("svg")),
                    {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while ( it.hasNext() )
    {
        QFileInfo info(it.next());
        if ( info.size() > best_size )
        {
            best_size = info.size();
            best = info.absoluteFilePath();
        }
    }
    return best;
}

// Builds the text from counters alone, so a given target yields the same drawing each time. The
// size is tested before each group, so the result passes the target by less than one group plus
// the closing tag.
QByteArray generated_drawing(qint64 target_bytes)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                     "viewBox=\"0 0 1000 1000\"><style>.a{fill:#3a6}.b{stroke:#135;stroke-width:2}</style><defs>";
    // Defines g0 to g49, the ids that the `i % 50` fills below refer to.
    for ( int i = 0; i < 50; i++ )
        svg += "<linearGradient id=\"g" + QByteArray::number(i) + "\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
               "<stop offset=\"0\" stop-color=\"#f80\"/><stop offset=\"1\" stop-color=\"#08f\"/></linearGradient>";
    svg += "</defs>";
    for ( int i = 0; svg.size() < target_bytes; i++ )
    {
        // 1000 and 997 share no factor, so the pair of offsets repeats only after 997000 groups.
        // Group 1000, for example, gets translate(0 3) rotate(280).
        QByteArray n = QByteArray::number(i % 1000);
        svg += "<g transform=\"translate(" + n + " " + QByteArray::number(i % 997) + ") rotate(" +
               QByteArray::number(i % 360) + ")\"><path class=\"a b\" d=\"M 0 0 C 10 20 30 40 50 0 S 80 -30 100 0 "
               "Q 120 30 140 0 A 20 20 0 0 1 180 0 L 180 60 Z\"/><rect x=\"" + n + "\" y=\"5\" width=\"20\" "
               "height=\"10\" rx=\"2\" fill=\"url(#g" + QByteArray::number(i % 50) + ")\"/></g>";
    }
    return svg + "</svg>";
}

// Times imports from memory, so no disk access is counted. Each pass gets an empty document and a
// new buffer, and their construction and destruction are part of the time; only the format object
// is reused.
void import_bytes(benchmark::State& state, const QByteArray& data)
{
    io::svg::SvgFormat format;
    for ( auto _ : state )
    {
        model::Document document;
        QBuffer buffer;
        buffer.setData(data);
        bool ok = format.open(buffer, QStringLiteral("bench.svg"), &document, {});
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

/// rsvg-convert reads and renders the file; a 1-pixel output keeps the rendering negligible.
void rsvg_file(benchmark::State& state, const QString& path, qint64 size)
{
    // Looked up before the loop so that the search of PATH stays out of the figure.
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if ( rsvg.isEmpty() )
    {
        state.SkipWithError("rsvg-convert is not installed (scripts/setup.sh adds librsvg2-bin)");
        return;
    }
    for ( auto _ : state )
    {
        // The clock spans the child's start, run and exit. The work happens in another process,
        // which this process's CPU time would not show, so the benchmarks calling this are
        // registered with UseManualTime().
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(rsvg, {QStringLiteral("-w"), QStringLiteral("1"), QStringLiteral("-h"), QStringLiteral("1"),
                             QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
        // -1 removes the default limit of 30 seconds, which a large file could exceed.
        process.waitForFinished(-1);
        // The library expects seconds: 25000000 ns is reported as 0.025.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    if ( !file.open(QIODevice::ReadOnly) )
        return {};
    return file.readAll();
}

// The folder is made on first use and removed with its files when the static is destroyed at
// program exit.
const QTemporaryDir& temp_dir()
{
    static QTemporaryDir dir;
    return dir;
}

/// The generated drawing of @p mebibytes, written once per size.
QString generated_file(int mebibytes)
{
    // The library may call a benchmark function several times, and the import and rsvg-convert
    // benchmarks ask for the same sizes; the map lets them share one file.
    static std::map<int, QString> paths;
    auto found = paths.find(mebibytes);
    if ( found != paths.end() )
        return found->second;

    QString path = temp_dir().filePath(QStringLiteral("generated-%1.svg").arg(mebibytes));
    QFile file(path);
    // `file` is closed, and its buffer flushed, on leaving this function, before a caller can open
    // the path.
    if ( file.open(QIODevice::WriteOnly) )
        file.write(generated_drawing(qint64(mebibytes) * 1024 * 1024));
    paths.emplace(mebibytes, path);
    return path;
}

void BM_ImportLargestCorpusFile(benchmark::State& state)
{
    // Static, so repeated calls of this function search the corpus, and below read the file, just
    // once.
    static const QString path = largest_corpus_file();
    if ( path.isEmpty() )
    {
        state.SkipWithError("the SVG corpus is absent (it lives beside the checkout)");
        return;
    }
    static const QByteArray data = read_file(path);
    state.SetLabel(QFileInfo(path).fileName().toStdString());
    import_bytes(state, data);
}
BENCHMARK(BM_ImportLargestCorpusFile)->Unit(benchmark::kMillisecond);

void BM_RsvgLargestCorpusFile(benchmark::State& state)
{
    static const QString path = largest_corpus_file();
    if ( path.isEmpty() )
    {
        state.SkipWithError("the SVG corpus is absent (it lives beside the checkout)");
        return;
    }
    rsvg_file(state, path, QFileInfo(path).size());
}
BENCHMARK(BM_RsvgLargestCorpusFile)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Sizes in MiB: the small one shows how the time grows with the size.
void BM_ImportGenerated(benchmark::State& state)
{
    const QByteArray data = read_file(generated_file(int(state.range(0))));
    import_bytes(state, data);
}
// Iterations(3) replaces the library's own search for an iteration count, which keeps the 10 MiB
// run bounded.
BENCHMARK(BM_ImportGenerated)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RsvgGenerated(benchmark::State& state)
{
    const QString path = generated_file(int(state.range(0)));
    rsvg_file(state, path, QFileInfo(path).size());
}
BENCHMARK(BM_RsvgGenerated)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
