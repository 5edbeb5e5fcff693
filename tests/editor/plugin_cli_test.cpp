// A plugin's Python format converting files headless, once the settings enable it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "run_orvanth.hpp"

using namespace orvanth;

namespace {

// Gives each test a scratch data folder with the shape_list plugin installed but not yet enabled.
// A test writes the settings first and then calls run(), because the program is a new process that
// reads them as it starts.
class PluginFormatCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        // This has to be the data folder the program finds under the environment that run() gives
        // it; elsewhere, neither the plugin nor settings.ini would be seen.
        data = scratch.filePath(QStringLiteral("data/orvanth/orvanth"));
        const QString plugin = data + QStringLiteral("/plugins/shape_list");
        QDir().mkpath(plugin);
        for ( const char* name : {"plugin.json", "shape_list.py"} )
        {
            const QString file = QString::fromLatin1(name);
            // A fatal failure in SetUp keeps the test body from running, so no test goes on with
            // half a plugin.
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANTH_EDITOR_TEST_DATA_DIR "/shape_list/") + file,
                                    plugin + QLatin1Char('/') + file));
        }
    }

    // Opening with WriteOnly truncates, so each call replaces the whole settings file. The file is
    // closed on return, which puts the text in place before the next run. Disabling empties the
    // list and leaves the plugin's files where they are.
    void enable(bool enabled)
    {
        QFile settings(data + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(enabled ? "[plugins]\nenabled=shape_list\n" : "[plugins]\nenabled=\n");
    }

    test::ProgramRun run(const std::vector<std::string>& args)
    {
        const std::string folder = scratch.path().toStdString();
        auto environment = test::headless_environment(folder);
        // The interpreter keeps what it allocated until the process ends.
        environment["ASAN_OPTIONS"] = "detect_leaks=0";
        return test::run_orvanth(args, folder, environment);
    }

    QString path(const char* name) const { return scratch.filePath(QString::fromLatin1(name)); }

    QTemporaryDir scratch;
    QString data;
};

TEST_F(PluginFormatCli, TheFormatIsListedOnlyWhileEnabled)
{
    enable(true);
    test::ProgramRun listed = run({"--export-format-list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("shapes"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(": Shape List"), std::string::npos) << listed.out;

    // The plugin is still installed, so the setting is the one thing that differs between the two
    // runs.
    enable(false);
    test::ProgramRun unlisted = run({"--export-format-list"});
    EXPECT_EQ(unlisted.status, 0) << unlisted.err;
    EXPECT_EQ(unlisted.out.find("Shape List"), std::string::npos) << unlisted.out;
}

TEST_F(PluginFormatCli, FilesConvertThroughThePluginBothWays)
{
    enable(true);
    QFile input(path("in.shapes"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("rect 10 20 30 40\nrect 100 110 50 60\n");
    // The object lives on to the end of the test, so it is closed by hand: text still in its
    // buffer would not reach the program.
    input.close();

    // No format is named here or on the way back, so the ".shapes" extension alone has to lead to
    // the plugin.
    test::ProgramRun to_native = run({path("in.shapes").toStdString(), "--export", path("out.rawr").toStdString()});
    ASSERT_EQ(to_native.status, 0) << to_native.out << to_native.err;

    // The native file is also loaded in this process to look at the model itself. The round trip
    // alone would miss an import error that the export happens to undo.
    io::register_builtin_formats();
    model::Document document(path("out.rawr"));
    QFile saved(path("out.rawr"));
    ASSERT_TRUE(io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->open(saved, path("out.rawr"), &document, {}));
    ASSERT_EQ(document.assets()->compositions->values.size(), 1);
    std::vector<model::Rect*> rects;
    for ( const auto& layer : document.assets()->compositions->values[0]->shapes )
        for ( const auto& shape : static_cast<model::Layer*>(layer.get())->shapes )
            if ( auto rect = qobject_cast<model::Rect*>(shape.get()) )
                rects.push_back(rect);
    ASSERT_EQ(rects.size(), 2u);
    // The four numbers of a line are x, y, width and height: "rect 10 20 30 40" gives position
    // (10, 20) and size (30, 40).
    EXPECT_EQ(rects[0]->position.get(), QPointF(10, 20));
    EXPECT_EQ(rects[0]->size.get(), QSizeF(30, 40));
    EXPECT_EQ(rects[1]->size.get(), QSizeF(50, 60));

    test::ProgramRun back = run({path("out.rawr").toStdString(), "--export", path("back.shapes").toStdString()});
    ASSERT_EQ(back.status, 0) << back.out << back.err;
    QFile result(path("back.shapes"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the order of the shapes, the way numbers are written and the
    // final newline must all survive.
    EXPECT_EQ(result.readAll(), QByteArray("rect 10 20 30 40\nrect 100 110 50 60\n"));
}

// The shared module lies in the data folder's "lib", outside the plugin's own folder, and is
// imported inside save(), so "lib" must be importable at the time the export calls the function.
TEST_F(PluginFormatCli, PluginsImportModulesOfTheDataFoldersLib)
{
    const QString plugin = data + QStringLiteral("/plugins/lib_user");
    ASSERT_TRUE(QDir().mkpath(plugin));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/lib")));
    // An ASSERT in here leaves just the lambda: the test is marked as failed but goes on. Each
    // file is closed on return, before the program runs.
    auto write = [](const QString& file, const QByteArray& text) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    write(data + QStringLiteral("/lib/orvanth_shared_text.py"), "TEXT = 'from the data folder'\n");
    write(plugin + QStringLiteral("/plugin.json"),
          R"({"engine": "python", "services": [{"type": "format", "name": "Lib Text", "extensions": ["libtext"],
              "save": {"module": "lib_user", "function": "save"}}]})");
    write(plugin + QStringLiteral("/lib_user.py"),
          "def save(window, document, composition, file, filename, format, settings):\n"
          "    import orvanth_shared_text\n"
          "    file.write(orvanth_shared_text.TEXT.encode('utf-8'))\n");
    // Written by hand because enable() knows just shape_list, which stays installed but disabled
    // in this test.
    QFile settings(data + QStringLiteral("/settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[plugins]\nenabled=lib_user\n");
    settings.close();

    test::ProgramRun saved = run({ORVANTH_EXAMPLES_DIR "/bouncing_ball.rawr", "--export", path("out.libtext").toStdString()});
    ASSERT_EQ(saved.status, 0) << saved.out << saved.err;
    QFile result(path("out.libtext"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The example's content plays no part: this text exists only in the shared module, so finding
    // it in the output proves that the import worked.
    EXPECT_EQ(result.readAll(), QByteArray("from the data folder"));
}

} // namespace
