// The main window from construction to its first painted canvas frame, with a new
// document and with a 10 MB native document opened into it; beside them, opening the
// same file headless in-process and `orvanth FILE --export` as a child process.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../support/run_program.hpp"
#include "gui/widgets/canvas.hpp"
#include "gui/window/orvanth_window.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;

// Every benchmark starts with application(), which brings up the one offscreen QApplication and
// registers the file formats before any window or document is used. The two window benchmarks
// share time_window, which stops the clock only while a painted window is closed. The three 10 MB
// benchmarks work on one file that write_large_document generates before their timed loops, on
// first use, inside the directory owned by folder(). The last of them hands that file to a child
// process, so its time includes starting the program.
QApplication& application()
{
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so all three
    // variables must be static rather than local.
    static int argc = 1;
    static char name[] = "orvanth_window_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the windows and formats of the run must not outlive it at exit.
    static QApplication* app = [] {
        // Qt picks its platform plugin while QApplication is constructed, so the variable has to
        // be set first. It replaces a value from the environment, and no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    io::register_builtin_formats();
    return *app;
}

// The list takes ownership of the new shape. The cast back to T holds because the object was just
// created as a T, and it lets callers set properties on the inserted shape.
template<class T>
T* add(model::Document& document, model::ShapeListProperty& list)
{
    return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
}

/// Animated layers until the native file reaches 10 MB.
QString write_large_document(const QTemporaryDir& folder)
{
    static QString path;
    // Later calls return the file made by the first one, so the folder argument matters only then.
    if ( !path.isEmpty() )
        return path;
    model::Document document;
    auto comp = document.assets()->add_comp_no_undo();
    comp->animation->last_frame.set(180);
    QByteArray data;
    // The size is known only after saving, so the whole document is serialised again after every
    // 500 layers. The loop stops at the first batch that reaches 10,485,760 bytes.
    for ( int batch = 0; data.size() < 10 * 1024 * 1024; batch++ )
    {
        for ( int i = 0; i < 500; i++ )
        {
            // Running number of the layer over all batches: batch 2 with i = 3 gives 1003, whose
            // hue goes from 283 to 103.
            int n = batch * 500 + i;
            auto layer = add<model::Layer>(document, comp->shapes);
            layer->animation->last_frame.set(180);
            auto fill = add<model::Fill>(document, layer->shapes);
            fill->color.set_keyframe(0, QColor::fromHsv(n % 360, 200, 250));
            fill->color.set_keyframe(180, QColor::fromHsv((n + 180) % 360, 200, 250));
            add<model::Ellipse>(document, layer->shapes)->size.set(QSizeF(10 + n % 40, 10 + n % 30));
            layer->transform->position.set_keyframe(0, QPointF(n % 512, (n * 7) % 512));
            layer->transform->position.set_keyframe(180, QPointF((n * 3) % 512, n % 512));
        }
        data = io::orvanth::OrvanthFormat().save(comp);
    }
    QFile file(folder.filePath(QStringLiteral("large.rawr")));
    path = file.fileName();
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

QTemporaryDir& folder()
{
    // The directory is deleted with this object at exit, so the files in it last for all the
    // benchmarks.
    static QTemporaryDir dir;
    return dir;
}

/// Shows the window and runs the event loop until the canvas has painted once.
void show_until_painted(gui::OrvanthWindow& window)
{
    bool painted = false;
    auto canvas = window.findChild<gui::Canvas*>(QStringLiteral("canvas"));
    QObject::connect(canvas, &gui::Canvas::frame_painted, canvas, [&painted] { painted = true; });
    // Showing comes after connecting, so that the first frame cannot be painted unnoticed.
    window.show();
    while ( !painted )
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// From the window's construction, with `path` opened when given, to its first paint.
void time_window(benchmark::State& state, const QString& path)
{
    for ( auto _ : state )
    {
        gui::OrvanthWindow window(false, false);
        if ( !path.isEmpty() )
        {
            window.document_open(path);
            // A failed open is recognised by the window's document not carrying the requested file
            // name.
            if ( window.document()->filename() != path )
                state.SkipWithError("the window did not open the file");
        }
        show_until_painted(window);
        // Closing the window and handling the events that follow are kept out of the measured
        // time.
        state.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void window_new_document(benchmark::State& state)
{
    application();
    time_window(state, {});
}

void window_open_10mb(benchmark::State& state)
{
    application();
    QString path = write_large_document(folder());
    state.counters["bytes"] = double(QFileInfo(path).size());
    time_window(state, path);
}

void headless_open_10mb(benchmark::State& state)
{
    application();
    QString path = write_large_document(folder());
    for ( auto _ : state )
    {
        // A fresh document for each pass, so that every open starts from an empty model.
        model::Document document;
        QFile file(path);
        if ( !io::orvanth::OrvanthFormat().open(file, path, &document, {}) )
            state.SkipWithError("could not open the file");
    }
}

void cli_export_10mb(benchmark::State& state)
{
    application();
    QString path = write_large_document(folder());
    std::string output = folder().filePath(QStringLiteral("export.json")).toStdString();
    for ( auto _ : state )
        if ( bench::run_program(ORVANTH_EXECUTABLE, {path.toStdString(), "--export", output}) != 0 )
            state.SkipWithError("the program failed");
}

} // namespace

BENCHMARK(window_new_document)->Unit(benchmark::kMillisecond)->UseRealTime();
// Three fixed passes, instead of letting the library choose how often to repeat.
BENCHMARK(window_open_10mb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(headless_open_10mb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Wall time is what counts here: the work happens in a child process, whose CPU time does not show
// up in this one's.
BENCHMARK(cli_export_10mb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
