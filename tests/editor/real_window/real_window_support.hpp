#pragma once

// What the real-window tests share: the X tools they need, running a script of this
// folder on an X server of its own and checking how it ended, and reading back a saved file.

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "io/io_registry.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"

namespace orvanth::test {

/// True when Xvfb, xauth, xdotool or ffmpeg is missing, so the test must skip.
inline bool x_tools_missing()
{
    for ( const char* tool : {"Xvfb", "xauth", "mcookie", "xdotool", "ffmpeg"} )
        if ( QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() )
            return true;
    return false;
}

constexpr const char* x_tools_skip_message =
    "Xvfb, xauth, xdotool or ffmpeg is not installed (scripts/setup.sh installs them); skipping";

/// Why a test that finds the red square on its screenshots cannot run, or null when it can.
inline const char* square_tools_missing()
{
    if ( x_tools_missing() )
        return x_tools_skip_message;
    if ( QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty() )
        return "python3, which finds the square on the screenshots, is not installed; skipping";
    return nullptr;
}

/// The program the tests drive: this build's, or the one ORVANTH_PROGRAM names (the test
/// command points it at the release build, which is the program users run).
inline QString program_under_test()
{
    const QString program = qEnvironmentVariable("ORVANTH_PROGRAM");
    return program.isEmpty() ? QStringLiteral(ORVANTH_EXECUTABLE) : program;
}

/// Where a test's screenshots go: @p test below build/test/screenshots, or below the
/// folder ORVANTH_SCREENSHOTS names.
inline QString screenshot_dir(const QString& test)
{
    const QString root = qEnvironmentVariable("ORVANTH_SCREENSHOTS");
    if ( !root.isEmpty() )
        return QDir(root).absoluteFilePath(test);
    return QDir(QStringLiteral(ORVANTH_BUILD_DIR)).absoluteFilePath(QStringLiteral("screenshots/") + test);
}

/// The outcome of one script run on an X server of its own.
struct ScriptRun
{
    bool finished = false;
    int exit_code = -1;
    QString output;
};

/// The arguments that run @p command on an X server of its own with a screen of @p screen
/// ("widthxheight"), for bash.
inline QStringList on_own_display(const QString& screen, const QStringList& command)
{
    return QStringList{QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/own_display.sh"), screen + QStringLiteral("x24")} +
           command;
}

/// Runs @p script of the real-window folder on an X server of its own, on a screen of @p screen
/// ("widthxheight"), with the editor, @p scratch, the screenshot folder @p shots and then
/// @p more as its arguments.
inline ScriptRun run_script_on_screen(const QString& screen, const char* script, const QString& scratch,
                                      const QString& shots, const QStringList& more = {})
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList command{QStringLiteral("bash"), QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/") + QString::fromLatin1(script),
                              program_under_test(), scratch, shots};
    run.start(QStringLiteral("bash"), on_own_display(screen, command + more));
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

/// run_script_on_screen on the 1600x1000 screen the scripts' coordinates are made for.
inline ScriptRun run_script(const char* script, const QString& scratch, const QString& shots,
                            const QStringList& more = {})
{
    return run_script_on_screen(QStringLiteral("1600x1000"), script, scratch, shots, more);
}

/// Whether @p run ended by itself, with exit code 0, having printed each of @p marks;
/// a failure tells which and carries what the script printed.
inline ::testing::AssertionResult ran_and_printed(const ScriptRun& run, std::initializer_list<const char*> marks = {})
{
    const std::string output = run.output.toStdString();
    if ( !run.finished )
        return ::testing::AssertionFailure() << "the script did not finish in time:\n" << output;
    if ( run.exit_code != 0 )
        return ::testing::AssertionFailure() << "the script exited with " << run.exit_code << ":\n" << output;
    for ( const char* mark : marks )
        if ( !run.output.contains(QLatin1String(mark)) )
            return ::testing::AssertionFailure() << "the script did not print \"" << mark << "\":\n" << output;
    return ::testing::AssertionSuccess();
}

/// The document in @p path read with the format @p slug; null when it could not be read.
inline std::unique_ptr<model::Document> read_document(const QString& path, const char* slug)
{
    auto document = std::make_unique<model::Document>(path);
    QFile file(path);
    auto format = io::IoRegistry::instance().from_slug(QString::fromLatin1(slug));
    if ( !format || !format->open(file, path, document.get(), {}) )
        return {};
    return document;
}

/// Writes to @p path a native document whose one composition holds a red square of
/// @p side units centred on @p centre, in a group: the scripts find it on the screen.
/// The group gets @p group_name and @p group_color when they are given.
inline bool write_red_square(const QString& path, const QPointF& centre, double side,
                             const QString& group_name = {}, const QColor& group_color = {})
{
    model::Document document(path);
    auto comp = document.assets()->add_comp_no_undo();
    auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(&document)));
    if ( !group_name.isEmpty() )
        group->name.set(group_name);
    if ( group_color.isValid() )
        group->group_color.set(group_color);
    static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)))->color.set(QColor(255, 0, 0));
    auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(&document)));
    rect->size.set(QSizeF(side, side));
    group->transform->position.set(centre);
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, &document, {});
}

/// The numbers after the first line of @p output that starts with @p tag.
inline QList<double> tagged_numbers(const QString& output, const QString& tag)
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

/// Writes the editor's settings file in the scratch home @p scratch with @p ini; false
/// when it could not be written.
inline bool write_settings(const QString& scratch, const QByteArray& ini)
{
    QDir(scratch).mkpath(QStringLiteral("home/data/orvanth/orvanth"));
    QFile settings(QDir(scratch).filePath(QStringLiteral("home/data/orvanth/orvanth/settings.ini")));
    return settings.open(QIODevice::WriteOnly) && settings.write(ini) == ini.size();
}

} // namespace orvanth::test
