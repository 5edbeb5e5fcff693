// The built editor on a real X display, driven by real key presses only: a new
// document saved with Ctrl+S through Qt's file dialog, reopened from the recent-files
// menu and exported to Lottie through the export dialog. The files are then read back
// with the model, and the export checked against the public Lottie schema.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

using namespace orvanth;

namespace {

QString screenshot_dir()
{
    // build/test/tests/editor -> build/test/screenshots
    return QDir(QStringLiteral(ORVANTH_BUILD_DIR)).absoluteFilePath(QStringLiteral("screenshots/new_save_reopen"));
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

} // namespace
