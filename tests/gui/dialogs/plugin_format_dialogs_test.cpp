// A plugin's file format in the open and save dialogs, only while the plugin is enabled.

#include <gtest/gtest.h>

#include <QFileDialog>

#include "../window/window_fixture.hpp"
#include "gui/dialogs/import_export_dialog.hpp"
#include "io/io_registry.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "plugin/plugin_test_support.hpp"

using namespace orvanth;

namespace {

// Writes a small plugin with one format service into a folder, registers it, and reads what the
// file dialogs offer before, during and after the plugin is enabled.
class PluginFormatDialogs : public test::PluginTest
{
protected:
    static void SetUpTestSuite()
    {
        test::ensure_python_engine();
    }

    void SetUp() override
    {
        test::PluginTest::SetUp();
        test::prepare_window_environment();
        const QString id = unique_id("dialog_format");
        auto& registry = plugin::PluginRegistry::instance();
        // The plugin is registered but not yet enabled, which the first checks of the test depend
        // on.
        ASSERT_TRUE(registry.load_plugin(write_plugin(folder.path(), id, R"({"engine": "python", "name": "Plain",
            "services": [{"type": "format", "name": "Plain Dialog Text", "slug": "plain_dialog",
            "extensions": ["plaindlg"], "open": {"module": "m", "function": "load"},
            "save": {"module": "m", "function": "dump"}}]})"), false));
        plugin = registry.plugin(id);
        comp = document.assets()->add_comp_no_undo();
    }

    void TearDown() override
    {
        // Runs even when a failed assertion ends the test while the plugin is enabled, so its
        // format does not stay in the process-wide registry.
        plugin->disable();
        test::PluginTest::TearDown();
    }

    /// The file type filters the open (or save) dialog offers; the dialog is then cancelled.
    QStringList offered(bool open)
    {
        io::Options options;
        options.path.setPath(folder.path());
        gui::ImportExportDialog dialog(options, nullptr);
        QStringList filters;
        // The callback closes whatever modal appears, since the dialog call waits for that. If the
        // modal is not a QFileDialog, the list stays empty.
        test::with_dialogs([&] { open ? dialog.import_dialog() : dialog.export_dialog(comp); }, {[&filters](QWidget* modal) {
            if ( auto files = qobject_cast<QFileDialog*>(modal) )
                filters = files->nameFilters();
            modal->close();
        }});
        return filters;
    }

    plugin::Plugin* plugin = nullptr;
    model::Document document;
    model::Composition* comp = nullptr;
};

TEST_F(PluginFormatDialogs, AreOfferedOnlyWhileThePluginIsEnabled)
{
    // Made of the service's name and its extension, with plaindlg turned into *.plaindlg. The
    // plugin's own name, Plain, has no part in it.
    const QString filter = QStringLiteral("Plain Dialog Text (*.plaindlg)");
    EXPECT_FALSE(offered(true).contains(filter));
    EXPECT_FALSE(offered(false).contains(filter));

    plugin->enable();
    EXPECT_TRUE(offered(true).contains(filter)) << offered(true).join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(offered(false).contains(filter)) << offered(false).join(QStringLiteral("; ")).toStdString();

    plugin->disable();
    EXPECT_FALSE(offered(true).contains(filter));
    EXPECT_FALSE(offered(false).contains(filter));
    // The format must also be gone from the registry itself, not just from the filters shown.
    EXPECT_EQ(io::IoRegistry::instance().from_slug(QStringLiteral("plain_dialog")), nullptr);
}

} // namespace
