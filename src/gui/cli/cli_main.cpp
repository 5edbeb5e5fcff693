#include "gui/cli/cli_main.hpp"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "app/log/log_listener.hpp"
#include "app/log/logger.hpp"
#include "gui/cli/cli_plugin_executor.hpp"
#include "gui/cli/open_for_copies.hpp"
#include "gui/cli/frame_files.hpp"
#include "gui/cli/heap_pages.hpp"
#include "gui/cli/terminal_progress.hpp"
#include "gui/font/document_fonts.hpp"
#include "gui/font/font_loader.hpp"
#include "gui/orvanth_app.hpp"
#include "io/first_composition.hpp"
#include "io/frame_range.hpp"
#include "io/io_registry.hpp"
#include "io/output_file.hpp"
#include "io/raster/fast_png.hpp"
#include "io/render_ahead.hpp"
#include "io/sync_files.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

namespace {

using app::cli::ParsedArguments;
using orvanth::io::ImportExport;
using orvanth::io::FrameRange;
using orvanth::io::IoRegistry;
using orvanth::io::OutputFile;
using orvanth::model::Composition;
using orvanth::model::Document;

constexpr int exit_success = 0;
constexpr int exit_failure = 1;

QString tr(const char* text)
{
    return QApplication::translate("QApplication", text);
}

void print_error(const QString& message)
{
    app::cli::show_message(message, true);
}

void print(const QString& message)
{
    app::cli::show_message(message, false);
}

void settle(ParsedArguments& args, int code)
{
    args.return_value = code;
    args.finish = true;
}

QString severity_name(app::log::Severity severity)
{
    switch ( severity )
    {
        case app::log::Info: return QStringLiteral("Info");
        case app::log::Warning: return QStringLiteral("Warning");
        case app::log::Error: return QStringLiteral("Error");
    }
    return QStringLiteral("?");
}

void log_message(const QString& message, app::log::Severity severity)
{
    print(tr("%1: %2").arg(severity_name(severity), message));
}

/// Every declared setting at its default.
QVariantMap io_settings(const std::unique_ptr<app::settings::SettingsGroup>& settings)
{
    QVariantMap values;
    if ( settings )
        for ( const app::settings::Setting& setting : settings->settings )
            values[setting.slug] = setting.default_value;
    return values;
}

/**
 * Keeps a converted document until the process ends. A headless run exits right after its
 * outputs are written and closed, and tearing down a large document (every object, property
 * and connection freed one by one) took over a tenth of a conversion's time; the operating
 * system takes the memory back at once. The list stays reachable, so leak checkers do not
 * count what it holds.
 */
void keep_until_exit(std::unique_ptr<Document> document)
{
    static auto* kept = new std::vector<std::unique_ptr<Document>>();
    kept->push_back(std::move(document));
}

/**
 * Installs the fonts @p document carries itself (bytes and data: addresses), as the window
 * does when it opens a file, so that its texts are drawn and converted in them. Nothing is
 * read from disk or fetched. A document with fonts of its own is not copied to draw frames
 * ahead: its frames are all drawn from this one.
 */
void load_carried_fonts(Document* document)
{
    if ( !font::carries_fonts(document) )
        return;
    QPointer<font::FontLoader> loader = font::load_embedded_fonts(document, false);
    if ( !loader || !loader->loading() )
        return;
    QEventLoop wait;
    QObject::connect(loader, &font::FontLoader::finished, &wait, &QEventLoop::quit);
    QObject::connect(loader, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
}

/**
 * The document of the input file; `executor` runs plugin scripts until the run ends.
 * @p drawn_ahead when its frames will be drawn ahead on copies of it, which then keep
 * what was read: a conversion frees that once the document is loaded.
 */
std::unique_ptr<Document> cli_open(const ParsedArguments& args, std::unique_ptr<CliPluginExecutor>& executor,
                                   bool drawn_ahead)
{
    QString filename = args.values.value(QStringLiteral("file")).toString();
    ImportExport* importer = IoRegistry::instance().from_filename(filename, ImportExport::Import);
    if ( !importer || !importer->can_open() )
    {
        print_error(tr("Unknown importer"));
        return {};
    }

    QFile file(filename);
    if ( !file.open(QIODevice::ReadOnly) )
    {
        print_error(tr("Could not open input file for reading"));
        return {};
    }

    // A document takes up to about a hundred times the size of the file it is read from.
    grow_heap_in_huge_pages(std::size_t(file.size()) * 96);
    auto document = std::make_unique<Document>(filename);
    executor = std::make_unique<CliPluginExecutor>(document.get());
    QVariantMap options = io_settings(importer->open_settings());
    options[QStringLiteral("trace")] = args.values.value(QStringLiteral("trace"));

    auto connection = QObject::connect(importer, &ImportExport::message, &log_message);
    // Tracing a large picture on opening takes minutes: a terminal is shown how far it got.
    TerminalProgress progress(tr("Reading %1").arg(QFileInfo(filename).fileName()));
    auto max_connection = QObject::connect(importer, &ImportExport::progress_max_changed,
                                           [&progress](int max) { progress.set_maximum(max); });
    auto value_connection = QObject::connect(importer, &ImportExport::progress,
                                             [&progress](int value) { progress.set_value(value); });
    bool ok = drawn_ahead ? open_for_copies(importer, file, filename, document.get(), options)
                          : importer->open(file, filename, document.get(), options);
    QObject::disconnect(connection);
    QObject::disconnect(max_connection);
    QObject::disconnect(value_connection);
    if ( !ok )
    {
        print_error(tr("Error loading input file"));
        return {};
    }
    // Every output is drawn from a composition: say so rather than end without a word.
    if ( !orvanth::io::first_composition(document.get()) )
    {
        print_error(tr("The file holds no composition"));
        return {};
    }
    load_carried_fonts(document.get());
    return document;
}

void print_export_formats()
{
    std::vector<std::pair<QString, QString>> formats;
    int width = 0;
    for ( ImportExport* exporter : IoRegistry::instance().exporters() )
    {
        formats.emplace_back(exporter->slug(), exporter->name());
        width = std::max(width, int(exporter->slug().size()));
    }
    for ( const auto& [slug, name] : formats )
        print(slug.leftJustified(width, ' ') + QStringLiteral(" : ") + name);
}

void print_render_formats()
{
    print(QStringLiteral("svg"));
    for ( const QByteArray& format : QImageWriter::supportedImageFormats() )
        print(QString::fromUtf8(format));
}

/// Nothing is left behind unless the whole file was written.
int run_export(const ParsedArguments& args)
{
    if ( !args.defined.contains(QStringLiteral("file")) )
    {
        print_error(tr("You need to specify a file to export"));
        return exit_failure;
    }

    QString format = args.values.value(QStringLiteral("export-format")).toString();
    QString output = args.values.value(QStringLiteral("export")).toString();
    IoRegistry& registry = IoRegistry::instance();
    ImportExport* exporter = format.isEmpty() ? registry.from_filename(output, ImportExport::Export)
                                              : registry.from_slug(format);
    if ( !exporter || !exporter->can_save() )
    {
        print_error(tr("Unknown exporter. use --export-format-list for a list of available formats"));
        return exit_failure;
    }

    std::unique_ptr<CliPluginExecutor> executor;
    // Of the exporters, the video one draws its frames ahead, on copies of the document.
    const bool drawn_ahead = exporter->slug() == QLatin1String("video");
    std::unique_ptr<Document> document = cli_open(args, executor, drawn_ahead);
    if ( !document )
        return exit_failure;
    Composition* composition = orvanth::io::first_composition(document.get());
    if ( !composition )
        return exit_failure;

    OutputFile file(output);
    if ( !file.open() )
    {
        // The reason first: the last line stays the one scripts look for.
        print_error(file.error_string());
        print_error(tr("Could not open output file for writing"));
        return exit_failure;
    }

    auto connection = QObject::connect(exporter, &ImportExport::message, &log_message);
    QVariantMap options = io_settings(exporter->save_settings(composition));
    bool ok = exporter->save(file.device(), output, composition, options);
    QObject::disconnect(connection);
    if ( !ok )
    {
        // A write the system refused (a full disk) is told with the file and the reason;
        // the last line stays the one scripts look for.
        if ( auto device = qobject_cast<QFileDevice*>(&file.device()); device && device->error() != QFileDevice::NoError )
            print_error(tr("Could not write %1: %2").arg(output, device->errorString()));
        file.cancel();
        print_error(tr("Error converting to the output format"));
        return exit_failure;
    }
    if ( !file.commit() )
    {
        print_error(file.error_string());
        return exit_failure;
    }
    keep_until_exit(std::move(document));
    return exit_success;
}

bool render_frame_svg(Composition* composition, float time, QIODevice& file, const QByteArray&)
{
    orvanth::io::svg::SvgRenderer renderer(orvanth::io::svg::AnimationType::NotAnimated,
                                           orvanth::io::svg::CssFontType::FontFace);
    composition->set_time(time);
    renderer.write_main(composition);
    return renderer.write(&file, true);
}

/// A PNG writer takes the premultiplied picture as it is painted and stores it unpremultiplied,
/// as RGBA8888 would be; writers of formats without alpha keep the colours of RGBA8888.
Composition::Pixels frame_pixels(bool png)
{
    return png ? Composition::Pixels::Premultiplied : Composition::Pixels::Straight;
}

/// Whether @p node holds more than @p most nodes, itself included; @p most is what is left to count.
bool has_more_nodes_than(const orvanth::model::DocumentNode* node, int& most)
{
    if ( --most < 0 )
        return true;
    const int children = node->docnode_child_count();
    for ( int i = 0; i < children; i++ )
    {
        const orvanth::model::DocumentNode* child = node->docnode_child(i);
        if ( child && has_more_nodes_than(child, most) )
            return true;
    }
    return false;
}

/**
 * Threads to draw a single frame of @p composition on. The recording that bands are drawn
 * from holds every path and painter state of the frame until the end: for a drawing of many
 * thousands of shapes that was a fifth of the run's memory, and as such shapes are mostly
 * small, the bands drew them no faster. The pixels are the same either way.
 */
int single_frame_threads(const Composition* composition)
{
    constexpr int most_nodes_banded = 4096;
    int most = most_nodes_banded;
    return has_more_nodes_than(composition, most) ? 1 : 0;
}

QImage frame_image(Composition* composition, float time, bool png)
{
    // A single frame: nothing painted for it serves a next one.
    return composition->render_frame(frame_pixels(png), time, {}, {}, single_frame_threads(composition),
                                     Composition::FrameCaches::Released);
}

/**
 * Encodes @p image into @p device as @p format, else as the suffix of @p path tells (the
 * file being written has no name yet): PNGs by our own writer, which took a fraction of
 * the time of Qt's, other formats by Qt's. Empty when written, else the writer's reason.
 */
QString encode_image(QIODevice& device, const QImage& image, const QByteArray& format, const QString& path)
{
    if ( is_png(format, path) )
        return orvanth::io::raster::write_fast_png(device, image) ? QString() : tr("the frame could not be written");
    QImageWriter writer(&device, format.isEmpty() ? QFileInfo(path).suffix().toLower().toLatin1() : format);
    return writer.write(image) ? QString() : writer.errorString();
}

bool render_frame_img(Composition* composition, float time, QIODevice& file, const QByteArray& format)
{
    auto saved = qobject_cast<QFileDevice*>(&file);
    const QString path = saved ? saved->fileName() : QString();
    QImage image = frame_image(composition, time, is_png(format, path));
    if ( image.isNull() )
        return false;
    return encode_image(file, image, format, path).isEmpty();
}

using FrameRenderer = bool (*)(Composition*, float, QIODevice&, const QByteArray&);

/// Why a frame file could not be written: the file's own error when it has one (a full
/// disk), else what the writer says.
QString frame_error(const QString& path, QIODevice& device, const QString& writer_error)
{
    auto file = qobject_cast<QFileDevice*>(&device);
    if ( file && file->error() != QFileDevice::NoError )
        return tr("Could not save to %1: %2").arg(path, file->errorString());
    return tr("Could not save to %1: %2").arg(path, writer_error);
}

/**
 * The frame files of a run, which reach the disk in batches beside the run and are all
 * there when it ends: waiting for each as it was written took longer than writing it.
 * Each is complete under its name or absent meanwhile. Files may be committed from any
 * thread.
 */
class FrameFiles
{
public:
    /// A file committed; those written in place (a device, a fifo) have nothing to sync.
    void committed(const QString& path, const OutputFile& file)
    {
        if ( !file.direct() )
            synced.add(path);
    }

    /// False, with the reason told, when a file could not reach the disk.
    bool sync()
    {
        QString failure;
        if ( synced.finish(&failure) )
            return true;
        print_error(tr("Could not save to %1").arg(failure));
        return false;
    }

private:
    orvanth::io::FileSync synced;
};

/// Encodes and writes one frame; the file appears only once it is complete, and is handed
/// to @p files at once, so that it reaches the disk while later frames are drawn. Empty
/// when written, else the reason.
QString write_image(const QString& path, const QImage& image, const QByteArray& format, FrameFiles& files)
{
    if ( image.isNull() )
        return tr("Could not save to %1: %2").arg(path, tr("the frame could not be rendered"));
    OutputFile file(path, OutputFile::Sync::Later);
    if ( !file.open() )
        return tr("Could not save to %1: %2").arg(path, file.reason());
    const QString failure = encode_image(file.device(), image, format, path);
    if ( !failure.isEmpty() )
        return frame_error(path, file.device(), failure);
    if ( !file.commit() )
        return tr("Could not save to %1: %2").arg(path, file.reason());
    files.committed(path, file);
    return {};
}

/// Copies of the document that frame files are drawn ahead on when @p frames are left to
/// draw, each taking @p frame_seconds, and reading the document took @p read_seconds.
int frame_copies(double frame_seconds, std::size_t frames, double read_seconds, const Document* document)
{
    return orvanth::io::RenderAhead::threads_worth(frame_seconds, frames, read_seconds,
                                                   orvanth::io::RenderAhead::copies_of(document));
}

/**
 * Threads encoding the frames drawn on @p drawing threads: encoding a frame takes one to
 * two times its drawing. With an encoder for every core, most stood idle, and each that
 * ran paid for buffers of its own and slowed the drawing down; they also kept the copies'
 * threads, which share Qt's pool with them, from starting until the frames were nearly done.
 */
int frame_encoders(int drawing)
{
    return std::clamp(2 * drawing + 3, 2, std::max(2, QThread::idealThreadCount() - drawing));
}

/// Encoding a PNG costs several times the drawing: frames are drawn in order, and encoded
/// and written on other threads, with a bounded number of images waiting. Reading the
/// document took @p read_seconds, which tells what copies of it would cost.
bool render_image_frames(const QString& output, const QByteArray& format, Composition* composition,
                         FrameRange frames, int digits, double read_seconds)
{
    // Outlives the writing threads, which hand it their files.
    FrameFiles files;
    // Declared after the files, so that its threads are done before those go.
    QThreadPool encoders;
    encoders.setMaxThreadCount(frame_encoders(1));
    std::deque<QFuture<QString>> pending;
    // Images waiting beyond those being encoded only hold memory.
    auto limit = [&encoders] { return std::size_t(2 * encoders.maxThreadCount()); };
    bool all_written = true;
    // Failures are told in frame order, whatever order the threads finish in.
    auto settle_oldest = [&pending, &all_written] {
        const QString failure = pending.front().result();
        pending.pop_front();
        if ( !failure.isEmpty() )
        {
            print_error(failure);
            all_written = false;
        }
    };

    auto write = [&](int frame, const QImage& image) {
        QString path = frame_file_name(output, frame, digits);
        if ( pending.size() >= limit() )
            settle_oldest();
        pending.push_back(QtConcurrent::run(&encoders, [path, image, format, &files] {
            return write_image(path, image, format, files);
        }));
    };

    if ( frames.count() <= 0 )
        return true;
    // PNG frames are written from the premultiplied picture, which the writer converts
    // on its own thread; other writers get the colours of RGBA8888.
    const Composition::Pixels pixels = frame_pixels(is_png(format, output));
    // One thread per frame, as the frames drawn ahead are: the encoders take the other cores.
    auto draw = [&](int frame) { return composition->render_frame(pixels, float(frame), {}, {}, 1); };
    // Drawn ahead on copies of the document too: with the encoding spread over threads,
    // drawing on this one alone would be what the run waits for. The first two frames,
    // drawn here, tell whether the others take long enough for copies to pay off: the
    // first one also fills the caches of the shapes and lays the texts out, which took
    // several times a frame's drawing in light files with text: timed alone, it had the
    // copies made for frames that this thread would have drawn sooner by itself.
    QElapsedTimer frame_time;
    frame_time.start();
    write(frames.first, draw(frames.first));
    int next = frames.first + 1;
    if ( next < frames.end )
    {
        frame_time.restart();
        write(next, draw(next));
        next++;
    }
    const double frame_seconds = double(frame_time.nsecsElapsed()) / 1e9;
    std::vector<float> times;
    for ( int i = next; i < frames.end; ++i )
        times.push_back(float(i));
    const int threads = frame_copies(frame_seconds, times.size(), read_seconds, composition->document());
    orvanth::io::RenderAhead drawn(composition, std::move(times), QSize(), QColor(), threads, pixels);
    // This thread draws beside the copies' threads.
    encoders.setMaxThreadCount(frame_encoders(drawn.threads() + 1));
    for ( int i = next; i < frames.end; ++i )
        write(i, drawn.take(std::size_t(i - next)));
    while ( !pending.empty() )
        settle_oldest();
    return files.sync() && all_written;
}

/// A frame file appears only once it is complete; one of @p files, when given, reaches
/// the disk with them.
bool render_frame(const QString& path, const QByteArray& format, Composition* composition, float time,
                  FrameRenderer renderer, FrameFiles* files = nullptr)
{
    OutputFile file(path, files ? OutputFile::Sync::Later : OutputFile::Sync::OnCommit);
    if ( !file.open() )
    {
        print_error(tr("Could not save to %1: %2").arg(path, file.reason()));
        return false;
    }
    if ( !renderer(composition, time, file.device(), format) )
    {
        print_error(frame_error(path, file.device(), tr("the frame could not be written")));
        return false;
    }
    if ( !file.commit() )
    {
        print_error(tr("Could not save to %1: %2").arg(path, file.reason()));
        return false;
    }
    if ( files )
        files->committed(path, file);
    return true;
}

int run_render(const ParsedArguments& args)
{
    if ( !args.defined.contains(QStringLiteral("file")) )
    {
        print_error(tr("You need to specify a file to render"));
        return exit_failure;
    }

    QString format = args.values.value(QStringLiteral("render-format")).toString();
    QString output = args.values.value(QStringLiteral("render")).toString();
    if ( format.isEmpty() )
    {
        format = output.section('.', -1);
        if ( !output.contains('.') || !format.contains(QStringLiteral("svg")) )
            format.clear();
    }
    QByteArray image_format = format.isEmpty() ? QByteArray() : format.toUpper().toUtf8();
    FrameRenderer renderer = format == QLatin1String("svg") ? &render_frame_svg : &render_frame_img;

    std::unique_ptr<CliPluginExecutor> executor;
    QElapsedTimer read_time;
    read_time.start();
    QString frame = args.values.value(QStringLiteral("frame")).toString();
    const bool all_frames = frame == QLatin1String("all") || frame == QLatin1String("-") || frame == QLatin1String("*");
    if ( all_frames )
    {
        // Settled before the document is read: nothing is written beside such a target.
        const QString refusal = OutputFile::series_refusal(output);
        if ( !refusal.isEmpty() )
        {
            print_error(tr("Could not save to %1: %2").arg(output, refusal));
            return exit_failure;
        }
    }
    // Only image frames are drawn ahead (render_image_frames); SVG frames are written one by one.
    std::unique_ptr<Document> document = cli_open(args, executor, all_frames && renderer == &render_frame_img);
    const double read_seconds = double(read_time.nsecsElapsed()) / 1e9;
    if ( !document )
        return exit_failure;
    Composition* composition = orvanth::io::first_composition(document.get());
    if ( !composition )
        return exit_failure;

    QDir folder = QFileInfo(output).dir();
    errno = 0;
    if ( !folder.exists() && !QDir().mkpath(folder.absolutePath()) )
    {
        // Making the folders gives no reason of its own: the refused mkdir left it in errno.
        const int reason = errno;
        print_error(reason ? tr("Could not save to %1: %2").arg(output, qt_error_string(reason))
                           : tr("Could not save to %1").arg(output));
        return exit_failure;
    }

    bool all_written = true;
    if ( all_frames )
    {
        // Counted in integers and bounded: a file's range decides how many files are written.
        QString range_error;
        std::optional<FrameRange> frames = FrameRange::of(*composition->animation.get(), &range_error);
        if ( !frames )
        {
            print_error(range_error);
            return exit_failure;
        }
        int digits = frame_digits(composition->animation->last_frame.get());
        if ( renderer == &render_frame_img )
        {
            all_written = render_image_frames(output, image_format, composition, *frames, digits, read_seconds);
        }
        else
        {
            FrameFiles files;
            for ( int i = frames->first; i < frames->end; ++i )
            {
                QString path = frame_file_name(output, i, digits);
                all_written = render_frame(path, image_format, composition, float(i), renderer, &files) && all_written;
            }
            all_written = files.sync() && all_written;
        }
    }
    else
    {
        float time = frame.toFloat();
        all_written = render_frame(output, image_format, composition, time, renderer);
    }
    keep_until_exit(std::move(document));
    // Frames that could be written are kept; the run still tells that some were not.
    return all_written ? exit_success : exit_failure;
}

} // namespace

void cli_main(OrvanthApp& application, ParsedArguments& args)
{
    application.add_stderr_listener();

    // Help, version and argument errors settled the run already; a mistyped option
    // must not go on to overwrite the export or frame files.
    if ( args.finish )
        return;

    // The application is initialised at most once, and only by runs that need it.
    auto initialize = [&application] { application.initialize_once(); };

    if ( args.flags.contains(QStringLiteral("export-format-list")) )
    {
        initialize();
        print_export_formats();
        settle(args, exit_success);
        return;
    }

    if ( args.flags.contains(QStringLiteral("render-format-list")) )
    {
        print_render_formats();
        settle(args, exit_success);
        return;
    }

    int code = exit_success;
    bool ran = false;
    if ( args.defined.contains(QStringLiteral("export")) )
    {
        initialize();
        code = std::max(code, run_export(args));
        ran = true;
    }

    if ( args.defined.contains(QStringLiteral("render")) )
    {
        initialize();
        code = std::max(code, run_render(args));
        ran = true;
    }

    if ( ran )
        settle(args, code);
}

} // namespace orvanth::gui
