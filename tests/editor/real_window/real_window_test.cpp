// The built editor on a real X display, driven by real key presses only: a new
// document saved with Ctrl+S through Qt's file dialog, reopened from the recent-files
// menu and exported to Lottie through the export dialog. The files are then read back
// with the model, and the export checked against the public Lottie schema.
// The editor started linked to a host application answers on its socket and paints
// the host's shared image behind the composition.

#include <gtest/gtest.h>

#include <cstring>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSharedMemory>
#include <QThread>
#include <QUuid>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;

namespace {

QString screenshot_dir(const QString& test = QStringLiteral("new_save_reopen"))
{
    // build/test/tests/editor -> build/test/screenshots
    return QDir(QStringLiteral(ORVANTH_BUILD_DIR)).absoluteFilePath(QStringLiteral("screenshots/") + test);
}

std::unique_ptr<model::Document> read_document(const QString& path, const char* slug)
{
    auto document = std::make_unique<model::Document>(path);
    QFile file(path);
    auto format = io::IoRegistry::instance().from_slug(QString::fromLatin1(slug));
    if ( !format || !format->open(file, path, document.get(), {}) )
        return {};
    return document;
}

/// Whether xvfb-run, xdotool and ffmpeg, which the scripts drive, are all installed.
bool x_tools_installed()
{
    for ( const char* tool : {"xvfb-run", "xdotool", "ffmpeg"} )
        if ( QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() )
            return false;
    return true;
}

struct ScriptRun
{
    bool finished = false;
    int exit_code = -1;
    QString output;
};

/// Runs one of this folder's scripts on an X server of its own, with the editor and `args`.
ScriptRun run_window_script(const char* script, const QStringList& args,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setProcessEnvironment(environment);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
              QStringList{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                          QStringLiteral("bash"), QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/") + QString::fromLatin1(script),
                          QStringLiteral(ORVANTH_EXECUTABLE)} + args);
    ScriptRun result;
    if ( !run.waitForStarted() )
        return result;
    // A generous bound so a stuck dialog fails the test instead of hanging the suite.
    result.finished = run.waitForFinished(280000);
    result.output = QString::fromUtf8(run.readAll());
    if ( !result.finished )
        run.kill();
    result.exit_code = run.exitCode();
    return result;
}

TEST(RealWindow, NewDocumentSavedWithCtrlSReopenedFromRecentFilesAndExportedToLottie)
{
    if ( !x_tools_installed() )
        GTEST_SKIP() << "xvfb-run, xdotool or ffmpeg is not installed (scripts/setup.sh installs them); skipping";

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Qt's own file dialog, which X key presses can drive.
    QDir(scratch.path()).mkpath(QStringLiteral("home/data/orvanth/orvanth"));
    QFile settings(scratch.filePath(QStringLiteral("home/data/orvanth/orvanth/settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[open_save]\nnative_dialog=false\n");
    settings.close();

    ScriptRun run = run_window_script("new_save_reopen.sh", {scratch.path(), screenshot_dir()});
    const QString& output = run.output;
    ASSERT_TRUE(run.finished) << output.toStdString();
    EXPECT_EQ(run.exit_code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("REOPENED"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("CLOSED 0"))) << output.toStdString();

    auto saved = read_document(scratch.filePath(QStringLiteral("anim.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output.toStdString();
    ASSERT_EQ(saved->assets()->compositions->values.size(), 1);
    auto comp = saved->assets()->compositions->values[0];
    EXPECT_EQ(comp->size(), QSize(512, 512));
    EXPECT_FLOAT_EQ(comp->fps.get(), 60);
    EXPECT_FLOAT_EQ(comp->animation->last_frame.get(), 180);
    ASSERT_EQ(comp->shapes.size(), 1);
    auto layer = qobject_cast<model::Layer*>(comp->shapes[0]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name.get(), "Layer");
    EXPECT_EQ(layer->transform->position.get(), QPointF(256, 256));

    QString exported = scratch.filePath(QStringLiteral("anim.json"));
    ASSERT_TRUE(output.contains(QLatin1String("EXPORTED")) && QFile::exists(exported)) << output.toStdString();
    auto lottie = read_document(exported, "lottie");
    ASSERT_TRUE(lottie);
    ASSERT_EQ(lottie->assets()->compositions->values.size(), 1);
    EXPECT_EQ(lottie->assets()->compositions->values[0]->size(), QSize(512, 512));

    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QString validator = QStringLiteral(ORVANTH_NPM_DIR "/node_modules/@lottie-animation-community/lottie-specs/bin/validate.js");
    if ( node.isEmpty() || !QFile::exists(validator) )
        GTEST_SKIP() << "the lottie-specs validator is not at " << validator.toStdString()
                     << " (scripts/setup.sh installs it); the schema check is skipped";
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(node, {validator, QStringLiteral("-q"), exported});
    ASSERT_TRUE(validate.waitForFinished(60000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
}

/// Waits for the process to print @p text; false when it ended or the wait ran out.
bool wait_output(QProcess& process, QString& output, const QString& text)
{
    for ( int i = 0; i < 600 && !output.contains(text); i++ )
    {
        if ( process.state() == QProcess::NotRunning )
            return false;
        process.waitForReadyRead(100);
        output += QString::fromUtf8(process.readAll());
    }
    return output.contains(text);
}

// The host application's side: the editor started with --ipc answers on the socket and
// paints the image the host publishes in shared memory behind the composition.
TEST(RealWindow, HostLinkedWithTheIpcOptionAnswersAndPaintsItsImage)
{
    QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if ( xvfb.isEmpty() || ffmpeg.isEmpty() )
        GTEST_SKIP() << "xvfb-run or ffmpeg is not installed (scripts/setup.sh installs them); skipping";

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString name = QStringLiteral("orvanth-host-") + QUuid::createUuid().toString(QUuid::Id128);
    QLocalServer server;
    ASSERT_TRUE(server.listen(name));

    // 1000 by 500, red left half and blue right half, laid out as hosts write it.
    QImage picture(1000, 500, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, 500, 500, Qt::red);
    QSharedMemory memory(name);
    ASSERT_TRUE(memory.create(int(16 + picture.sizeInBytes()))) << memory.errorString().toStdString();
    memory.lock();
    const qint32 header[4] = {picture.width(), picture.height(), QImage::Format_ARGB32, qint32(picture.bytesPerLine())};
    std::memcpy(memory.data(), header, sizeof(header));
    std::memcpy(static_cast<char*>(memory.data()) + 16, picture.constBits(), picture.sizeInBytes());
    memory.unlock();

    const QString shots = screenshot_dir(QStringLiteral("host_link"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                     QStringLiteral("bash"), QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/host_link.sh"),
                     QStringLiteral(ORVANTH_EXECUTABLE), name, scratch.path(), shots});
    ASSERT_TRUE(run.waitForStarted());
    auto stop = [&run] {
        run.closeWriteChannel();
        if ( !run.waitForFinished(60000) )
            run.kill();
    };

    bool connected = false;
    for ( int i = 0; i < 300 && !connected && run.state() == QProcess::Running; i++ )
        connected = server.waitForNewConnection(200);
    if ( !connected )
        stop();
    ASSERT_TRUE(connected) << QString::fromUtf8(run.readAll()).toStdString();
    QLocalSocket* editor = server.nextPendingConnection();
    QDataStream stream(editor);
    stream.setVersion(19);

    stream << QStringLiteral("hello");
    editor->flush();
    // "version 1" takes 4 + 18 bytes, the time 8 more.
    for ( int i = 0; i < 100 && editor->bytesAvailable() < 30; i++ )
        editor->waitForReadyRead(100);
    QString version;
    double time = -1;
    stream >> version >> time;
    EXPECT_EQ(version, QStringLiteral("version 1"));
    EXPECT_EQ(time, 0);

    stream << QStringLiteral("redraw");
    editor->flush();
    // Let the window repaint before the picture is taken.
    QThread::sleep(2);
    QString output;
    run.write("shot host_image\n");
    EXPECT_TRUE(wait_output(run, output, QStringLiteral("SHOT host_image"))) << output.toStdString();

    stream << QStringLiteral("bye");
    editor->flush();
    EXPECT_TRUE(editor->state() == QLocalSocket::UnconnectedState || editor->waitForDisconnected(10000));
    stop();

    // The host's two halves show behind the empty composition.
    QImage shot(shots + QStringLiteral("/host_image.png"));
    ASSERT_FALSE(shot.isNull()) << output.toStdString();
    int red = 0;
    int blue = 0;
    for ( int y = 0; y < shot.height(); y += 4 )
        for ( int x = 0; x < shot.width(); x += 4 )
        {
            QRgb pixel = shot.pixel(x, y);
            red += pixel == qRgb(255, 0, 0);
            blue += pixel == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 1000);
    EXPECT_GT(blue, 1000);
}

TEST(RealWindow, ConsoleLinesUndoRedoAndAPluginActionThenSave)
{
    if ( !x_tools_installed() )
        GTEST_SKIP() << "xvfb-run, xdotool or ffmpeg is not installed (scripts/setup.sh installs them); skipping";

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The interpreter keeps what it allocated until the process ends.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    ScriptRun run = run_window_script("console_plugin.sh", {scratch.path(), screenshot_dir(QStringLiteral("console_plugin")),
                                      QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/../data/shape_list")}, environment);
    const QString& output = run.output;
    ASSERT_TRUE(run.finished) << output.toStdString();
    EXPECT_EQ(run.exit_code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("CLOSED 0"))) << output.toStdString();

    auto saved = read_document(scratch.filePath(QStringLiteral("console.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output.toStdString();
    ASSERT_EQ(saved->assets()->compositions->values.size(), 1);
    auto comp = saved->assets()->compositions->values[0];
    // The new document's layer, the console's rectangle brought back by the redo, no
    // ellipse (its line was undone), and the plugin's square.
    QStringList types;
    for ( const auto& shape : comp->shapes )
        types.push_back(shape->type_name_human());
    EXPECT_EQ(types, (QStringList{QStringLiteral("Layer"), QStringLiteral("Rectangle"), QStringLiteral("Rectangle")}))
        << types.join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(comp->shapes.size(), 3);
    auto square = qobject_cast<model::Rect*>(comp->shapes[2]);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->size.get(), QSizeF(50, 50));
    EXPECT_EQ(square->position.get(), QPointF(100, 100));
}

} // namespace
