// The built editor on a real X display, driven by real key presses only: a new
// document saved with Ctrl+S through Qt's file dialog, reopened from the recent-files
// menu and exported to Lottie through the export dialog. The files are then read back
// with the model, and the export checked against the public Lottie schema.
// The editor started linked to a host application answers on its socket and paints
// the host's shared image behind the composition. Menu entries that add an image or a
// modifier, clean up assets and save a template do so in the built program too.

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
#include "model/assets/bitmap.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"
#include "emoji/emoji_group.hpp"
#include "model/shapes/shape.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

TEST(RealWindow, NewDocumentSavedWithCtrlSReopenedFromRecentFilesAndExportedToLottie)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Qt's own file dialog, which X key presses can drive.
    ASSERT_TRUE(test::write_settings(scratch.path(), "[open_save]\nnative_dialog=false\n"));

    test::ScriptRun run = test::run_script("new_save_reopen.sh", scratch.path(), test::screenshot_dir(QStringLiteral("new_save_reopen")));
    const QString& output = run.output;
    ASSERT_TRUE(test::ran_and_printed(run, {"REOPENED", "CLOSED 0"}));

    auto saved = test::read_document(scratch.filePath(QStringLiteral("anim.rawr")), "orvanth");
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
    auto lottie = test::read_document(exported, "lottie");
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

void write_file(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

/// Every shape of type T below @p shapes, depth first.
template<class T>
void find_shapes(const model::ObjectListProperty<model::ShapeElement>& shapes, std::vector<T*>& found)
{
    for ( const auto& shape : shapes )
    {
        if ( auto typed = qobject_cast<T*>(shape.get()) )
            found.push_back(typed);
        if ( auto group = qobject_cast<model::Group*>(shape.get()) )
            find_shapes(group->shapes, found);
    }
}

/// The class names of the shape tree, for failure messages.
std::string describe(const model::ObjectListProperty<model::ShapeElement>& shapes, int depth = 0)
{
    std::string text;
    for ( const auto& shape : shapes )
    {
        text += std::string(depth * 2, ' ') + shape->metaObject()->className() + "\n";
        if ( auto group = qobject_cast<model::Group*>(shape.get()) )
            text += describe(group->shapes, depth + 1);
    }
    return text;
}

TEST(RealWindow, EmojiPickedFromTheMenuIsImportedAtTheCompositionSize)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(test::write_settings(scratch.path(), "[open_save]\nnative_dialog=false\n"));
    QDir data(scratch.filePath(QStringLiteral("home/data/orvanth/orvanth")));

    // One installed set, every emoji of the first group drawn as an orange disc; its
    // previews are installed too, so nothing is fetched.
    write_file(data.filePath(QStringLiteral("emoji/sets.json")), R"([{
        "name": "Test Pack", "url": "https://example.org/", "license": "CC0",
        "preview": "http://127.0.0.1:9/%1.svg",
        "download": {"url": "http://127.0.0.1:9/pack.tar.gz", "paths": [
            {"path": "pack-1/svg", "format": "svg"}, {"path": "pack-1/72", "format": "png", "size": 72}]}
    }])");
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"72\" height=\"72\" viewBox=\"0 0 72 72\">"
                           "<circle cx=\"36\" cy=\"36\" r=\"30\" fill=\"#ff8000\"/></svg>";
    QImage png(72, 72, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    {
        QPainter painter(&png);
        painter.setBrush(QColor(0xff, 0x80, 0x00));
        painter.drawEllipse(QPointF(36, 36), 30, 30);
    }
    QDir set(data.filePath(QStringLiteral("emoji/Test Pack/pack-1")));
    QStringList slugs{"1f61c", "1f336", "1f432", "1f1ea-1f1fa", "1faa2", "2764"};
    for ( const auto* subgroup : emoji::EmojiGroup::table[0]->children )
        for ( const auto& row : subgroup->emoji )
            slugs.push_back(row.slug);
    for ( const QString& slug : slugs )
    {
        write_file(set.filePath(QStringLiteral("svg/") + slug + QStringLiteral(".svg")), svg);
        QDir().mkpath(set.filePath(QStringLiteral("72")));
        ASSERT_TRUE(png.save(set.filePath(QStringLiteral("72/") + slug + QStringLiteral(".png"))));
    }

    test::ScriptRun run = test::run_script("insert_emoji.sh", scratch.path(), test::screenshot_dir(QStringLiteral("insert_emoji")));
    const QString& output = run.output;
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));

    auto saved = test::read_document(scratch.filePath(QStringLiteral("emoji.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output.toStdString();
    // The import arrives as a composition of its own, shown by a layer of the main one.
    const auto& comps = saved->assets()->compositions->values;
    ASSERT_EQ(comps.size(), 2) << output.toStdString();
    std::vector<model::PreCompLayer*> precomps;
    find_shapes(comps[0]->shapes, precomps);
    ASSERT_EQ(precomps.size(), 1u) << describe(comps[0]->shapes);
    EXPECT_EQ(precomps[0]->composition.get(), comps[1]);
    auto comp = comps[1];
    EXPECT_EQ(comp->size(), QSize(512, 512));
    std::vector<model::Shape*> discs;
    find_shapes(comp->shapes, discs);
    std::vector<model::Fill*> fills;
    find_shapes(comp->shapes, fills);
    ASSERT_EQ(discs.size(), 1u) << describe(comp->shapes) << output.toStdString();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color.get(), QColor(0xff, 0x80, 0x00));

    // The 72-unit image fills the 512-pixel composition: its disc is 60 / 72 of it wide.
    QRectF disc = discs[0]->transform_matrix(0).mapRect(discs[0]->local_bounding_rect(0));
    EXPECT_NEAR(disc.width(), 512.0 * 60 / 72, 1) << disc.width();
    EXPECT_NEAR(disc.center().x(), 256, 1);
    EXPECT_NEAR(disc.center().y(), 256, 1);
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
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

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

    const QString shots = test::screenshot_dir(QStringLiteral("host_link"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("bash"),
              test::on_own_display(QStringLiteral("1600x1000"),
                                   {QStringLiteral("bash"), QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/host_link.sh"),
                                    test::program_under_test(), name, scratch.path(), shots}));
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

TEST(RealWindow, StyleDocksShowAStyledDocument)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString shots = test::screenshot_dir(QStringLiteral("style_docks"));
    test::ScriptRun run = test::run_script("panels_screenshots.sh", scratch.path(), shots,
                               {QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/data/styled_shapes.svg")});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_TRUE(run.output.contains(QLatin1String("SHOT"))) << run.output.toStdString();

    // Each dock's picture differs from the others: the tab clicks reached the docks.
    QList<QImage> pictures;
    for ( const char* name : {"01-fill", "02-stroke", "03-swatch", "04-gradients"} )
    {
        QImage picture(QDir(shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        ASSERT_FALSE(picture.isNull()) << name;
        pictures.push_back(picture);
    }
    for ( int i = 1; i < pictures.size(); i++ )
        EXPECT_NE(pictures[i], pictures[i - 1]) << i;
}

// A text's font chosen on the Custom tab of Edit > Font Style... after loading a font
// file: the saved document names the family and embeds the file's bytes. The text
// comes from an opened SVG, as the window has no text tool yet. The dialog opens with
// no row of its size list highlighted for the text's size, which the list lacks.
TEST(RealWindow, FontFromTheCustomTabIsSavedEmbedded)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;
    const QString font_file = QStringLiteral(ORVANTH_CORPUS_DIR "/svg/resvg/fonts/Yellowtail-Regular.ttf");
    QFile font(font_file);
    if ( !font.open(QIODevice::ReadOnly) )
        GTEST_SKIP() << "the corpus font " << font_file.toStdString() << " is absent; skipping";
    const QByteArray font_data = font.readAll();

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Qt's own file dialog, which X key presses can drive.
    ASSERT_TRUE(test::write_settings(scratch.path(), "[open_save]\nnative_dialog=false\n"));

    test::ScriptRun run = test::run_script("font_style_custom.sh", scratch.path(), test::screenshot_dir(QStringLiteral("font_style_custom")),
                               {font_file});
    const QString& output = run.output;
    ASSERT_TRUE(test::ran_and_printed(run, {"SIZE ROW none", "CLOSED 0"}));

    auto saved = test::read_document(scratch.filePath(QStringLiteral("font.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output.toStdString();
    QVariantList texts = saved->find_by_type_name(QStringLiteral("TextShape"));
    ASSERT_EQ(texts.size(), 1) << output.toStdString();
    auto text = qobject_cast<model::TextShape*>(texts[0].value<QObject*>());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text.get(), "Hello");
    EXPECT_EQ(text->font->family.get(), "Yellowtail");
    ASSERT_EQ(saved->assets()->fonts->values.size(), 1);
    EXPECT_EQ(saved->assets()->fonts->values[0]->data.get(), font_data);
    EXPECT_EQ(saved->assets()->fonts->values[0]->family(), "Yellowtail");
}

// Two lines typed in the script console add shapes; on the canvas Ctrl+Z twice and
// Ctrl+Shift+Z leave only the first; the enabled test plugin's menu action adds a square.
TEST(RealWindow, ConsoleLinesUndoRedoAndAPluginActionThenSave)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    test::ScriptRun run = test::run_script("console_plugin.sh", scratch.path(), test::screenshot_dir(QStringLiteral("console_plugin")),
                               {QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/../data/shape_list")});
    const QString& output = run.output;
    ASSERT_TRUE(test::ran_and_printed(run, {"CLOSED 0"}));

    auto saved = test::read_document(scratch.filePath(QStringLiteral("console.rawr")), "orvanth");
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

/// The one-composition document that the real-window script @p script saved as @p file after
/// driving the editor with the test plugin folder @p plugin installed; null, with the failure
/// noted, when it did not. `output` receives what the script printed.
std::unique_ptr<model::Document> saved_by_plugin_script(const char* script, const char* plugin, const char* file,
                                                        QString& output)
{
    io::register_builtin_formats();
    QTemporaryDir scratch;
    if ( !scratch.isValid() )
    {
        ADD_FAILURE() << "no scratch folder";
        return {};
    }
    const QString name = QString::fromLatin1(script);
    test::ScriptRun run = test::run_script(script, scratch.path(), test::screenshot_dir(name.left(name.lastIndexOf('.'))),
                               {QStringLiteral(ORVANTH_REAL_WINDOW_DIR "/../data/") + QString::fromLatin1(plugin)});
    output = run.output;
    if ( ::testing::AssertionResult ran = test::ran_and_printed(run, {"CLOSED 0"}); !ran )
    {
        ADD_FAILURE() << ran.message();
        return {};
    }
    auto saved = test::read_document(scratch.filePath(QString::fromLatin1(file)), "orvanth");
    if ( !saved || saved->assets()->compositions->values.size() != 1 )
    {
        ADD_FAILURE() << file << " was not saved with one composition\n" << output.toStdString();
        return {};
    }
    return saved;
}

// The enabled test plugin's action adds a square as large as its helper module says; the
// helper is edited and the console's Reload clicked: the action's next square has the new size.
TEST(RealWindow, ConsoleReloadRunsAPluginsEditedHelperModule)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    QString output;
    auto saved = saved_by_plugin_script("console_reload.sh", "reload_helper", "reload.rawr", output);
    ASSERT_TRUE(saved);
    std::vector<QSizeF> sizes;
    for ( const auto& shape : saved->assets()->compositions->values[0]->shapes )
        if ( auto rect = qobject_cast<model::Rect*>(shape.get()) )
            sizes.push_back(rect->size.get());
    EXPECT_EQ(sizes, (std::vector<QSizeF>{QSizeF(10, 10), QSizeF(20, 20)})) << output.toStdString();
}

// A plugin action that changes the document and never returns: the editor offers to
// stop it, Escape stops it, its change is undone, and the editor goes on to save.
TEST(RealWindow, AnEndlessPluginIsStoppedWithEscapeAndItsChangeUndone)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    QString output;
    auto saved = saved_by_plugin_script("endless_plugin.sh", "endless_loop", "endless.rawr", output);
    ASSERT_TRUE(saved);
    QStringList types;
    for ( const auto& shape : saved->assets()->compositions->values[0]->shapes )
        types.push_back(shape->type_name_human());
    // The new document's layer alone: the plugin's square was undone when it was stopped.
    EXPECT_EQ(types, QStringList{QStringLiteral("Layer")}) << types.join(QLatin1Char(',')).toStdString();
}

// A square in a group, dragged by its transform box and turned by its rotation handle
// with real pointer input; one undo takes back only the turn.
TEST(RealWindow, ASquareDraggedAndTurnedByItsBoxKeepsTheMoveAfterOneUndo)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.filePath(QStringLiteral("box.rawr"));
    ASSERT_TRUE(test::write_red_square(path, QPointF(256, 256), 100));

    test::ScriptRun run = test::run_script("canvas_drag_rotate.sh", scratch.path(), test::screenshot_dir(QStringLiteral("canvas_drag_rotate")));
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));

    QList<double> box = test::tagged_numbers(run.output, QStringLiteral("BOX"));
    QList<double> moved = test::tagged_numbers(run.output, QStringLiteral("MOVED"));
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

    auto rotated = test::read_document(scratch.filePath(QStringLiteral("rotated.rawr")), "orvanth");
    auto turned = group_of(rotated.get());
    ASSERT_TRUE(turned) << output;
    EXPECT_NEAR(turned->transform->rotation.get(), 90, 2) << output;
    EXPECT_NEAR(turned->transform->position.get().x(), expected_position.x(), 1.5) << output;
    EXPECT_NEAR(turned->transform->position.get().y(), expected_position.y(), 1.5) << output;
    EXPECT_EQ(turned->transform->scale.get(), QVector2D(1, 1));

    auto saved = test::read_document(path, "orvanth");
    auto group = group_of(saved.get());
    ASSERT_TRUE(group) << output;
    EXPECT_EQ(group->transform->rotation.get(), 0) << output;
    EXPECT_EQ(group->transform->position.get(), turned->transform->position.get());
    EXPECT_EQ(group->transform->anchor_point.get(), QPointF(0, 0));
}

TEST(RealWindow, MenuEntriesAddAnImageAndARepeaterAndSaveATemplate)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Qt's own file dialogs, which X key presses can drive.
    ASSERT_TRUE(test::write_settings(scratch.path(), "[open_save]\nnative_dialog=false\n"));
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0x80, 0xff));
    ASSERT_TRUE(picture.save(scratch.filePath(QStringLiteral("sky.png"))));

    test::ScriptRun run = test::run_script("menu_entries.sh", scratch.path(), test::screenshot_dir(QStringLiteral("menu_entries")));
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));
    EXPECT_TRUE(run.output.contains(QStringLiteral("TEMPLATE Banner"))) << output;

    auto saved = test::read_document(scratch.filePath(QStringLiteral("entries.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output;
    // The picture is linked, so Cleanup, which removes only what nothing uses, kept it.
    const auto& images = saved->assets()->images->values;
    ASSERT_EQ(images.size(), 1) << output;
    EXPECT_EQ(images[0]->get_image().size(), QSize(64, 48));
    auto comp = saved->assets()->compositions->values[0];
    model::Image* image = nullptr;
    model::Repeater* repeater = nullptr;
    for ( const auto& shape : comp->shapes )
    {
        if ( auto found = qobject_cast<model::Image*>(shape.get()) )
            image = found;
        if ( auto found = qobject_cast<model::Repeater*>(shape.get()) )
            repeater = found;
    }
    ASSERT_TRUE(image) << describe(comp->shapes) << output;
    EXPECT_EQ(image->image.get(), images[0]);
    EXPECT_EQ(image->name.get(), "sky");
    EXPECT_EQ(image->transform->position.get(), QPointF(32, 24));
    EXPECT_TRUE(repeater) << describe(comp->shapes) << output;
    // The template is named by the dialog; the document keeps its own name.
    EXPECT_NE(comp->name.get(), "Banner");
}

} // namespace
