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
#include <QSharedMemory>
#include <QThread>
#include <QUuid>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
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

TEST(RealWindow, NewDocumentSavedWithCtrlSReopenedFromRecentFilesAndExportedToLottie)
{
    QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if ( xvfb.isEmpty() || xdotool.isEmpty() || ffmpeg.isEmpty() )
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

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                     QStringLiteral("bash"), QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/new_save_reopen.sh"),
                     QStringLiteral(ORVANTH_EXECUTABLE), scratch.path(), screenshot_dir()});
    ASSERT_TRUE(run.waitForStarted());
    // A generous bound so a stuck dialog fails the test instead of hanging the suite.
    bool finished = run.waitForFinished(280000);
    QString output = QString::fromUtf8(run.readAll());
    if ( !finished )
        run.kill();
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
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

/// Runs a script under Xvfb with its arguments after the editor; the merged output.
struct ScriptRun
{
    bool finished = false;
    int exit_code = -1;
    QString output;
};

ScriptRun run_script(const QString& script, const QStringList& arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
              QStringList{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                          QStringLiteral("bash"), QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/") + script,
                          QStringLiteral(ORVANTH_EXECUTABLE)} + arguments);
    ScriptRun result;
    if ( !run.waitForStarted() )
        return result;
    // A generous bound so a stuck window fails the test instead of hanging the suite.
    result.finished = run.waitForFinished(280000);
    result.output = QString::fromUtf8(run.readAll());
    if ( !result.finished )
        run.kill();
    result.exit_code = run.exitCode();
    return result;
}

/// The numbers after the first line of @p output that starts with @p tag.
QList<double> tagged_numbers(const QString& output, const QString& tag)
{
    QList<double> numbers;
    for ( const QString& line : output.split(QLatin1Char('\n')) )
    {
        if ( !line.startsWith(tag + QLatin1Char(' ')) )
            continue;
        for ( const QString& word : line.mid(tag.size() + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts) )
            numbers.push_back(word.toDouble());
        break;
    }
    return numbers;
}

// A square in a group, dragged by its transform box and turned by its rotation handle
// with real pointer input; one undo takes back only the turn.
TEST(RealWindow, ASquareDraggedAndTurnedByItsBoxKeepsTheMoveAfterOneUndo)
{
    QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if ( xvfb.isEmpty() || xdotool.isEmpty() || ffmpeg.isEmpty() || python.isEmpty() )
        GTEST_SKIP() << "xvfb-run, xdotool, ffmpeg or python3 is not installed (scripts/setup.sh installs them); skipping";

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.filePath(QStringLiteral("box.rawr"));
    {
        model::Document document(path);
        auto comp = document.assets()->add_comp_no_undo();
        auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(&document)));
        static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)))->color.set(QColor(255, 0, 0));
        auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(&document)));
        rect->size.set(QSizeF(100, 100));
        group->transform->position.set(QPointF(256, 256));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, &document, {}));
    }

    ScriptRun run = run_script(QStringLiteral("canvas_drag_rotate.sh"),
                               {path, scratch.path(), screenshot_dir(QStringLiteral("canvas_drag_rotate"))});
    std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exit_code, 0) << output;
    ASSERT_TRUE(run.output.contains(QLatin1String("SAVED"))) << output;
    EXPECT_TRUE(run.output.contains(QLatin1String("CLOSED 0"))) << output;

    QList<double> box = tagged_numbers(run.output, QStringLiteral("BOX"));
    QList<double> moved = tagged_numbers(run.output, QStringLiteral("MOVED"));
    ASSERT_EQ(box.size(), 4) << output;
    ASSERT_EQ(moved.size(), 2) << output;
    // Screen pixels per unit: the square is 100 units wide and shown whole.
    double zoom = (box[2] - box[0] + 1) / 100;
    ASSERT_GT(zoom, 0.5) << output;
    QPointF expected_position(256 + moved[0] / zoom, 256 + moved[1] / zoom);

    auto group_of = [](model::Document* document) -> model::Group* {
        if ( !document || document->assets()->compositions->values.size() != 1 )
            return nullptr;
        auto comp = document->assets()->compositions->values[0];
        return comp->shapes.size() == 1 ? qobject_cast<model::Group*>(comp->shapes[0]) : nullptr;
    };

    auto rotated = read_document(scratch.filePath(QStringLiteral("rotated.rawr")), "orvanth");
    auto turned = group_of(rotated.get());
    ASSERT_TRUE(turned) << output;
    EXPECT_NEAR(turned->transform->rotation.get(), 90, 2) << output;
    EXPECT_NEAR(turned->transform->position.get().x(), expected_position.x(), 1.5) << output;
    EXPECT_NEAR(turned->transform->position.get().y(), expected_position.y(), 1.5) << output;
    EXPECT_EQ(turned->transform->scale.get(), QVector2D(1, 1));

    auto saved = read_document(path, "orvanth");
    auto group = group_of(saved.get());
    ASSERT_TRUE(group) << output;
    EXPECT_EQ(group->transform->rotation.get(), 0) << output;
    EXPECT_EQ(group->transform->position.get(), turned->transform->position.get());
    EXPECT_EQ(group->transform->anchor_point.get(), QPointF(0, 0));
}

} // namespace
