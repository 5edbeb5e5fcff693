/*
 * Opens the two dialogs on prepared global state, the icon theme paths for one and the clipboard
 * for the other, and reads back what their widgets show. That state outlives a test, so the first
 * test puts the paths back and the second empties the clipboard.
 */
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "../window/window_fixture.hpp"
#include "app/app_info.hpp"
#include "dialog_support.hpp"
#include "gui/dialogs/about_dialog.hpp"
#include "gui/dialogs/clipboard_inspector.hpp"
#include "io/io_registry.hpp"

using namespace orvanth;
using test::child;

namespace {

TEST(AboutDialog, ListsPathsFormatsAndVersions)
{
    test::prepare_window_environment();
    // The dialog reads the paths while it is built, so they are restored right after, before an
    // assertion can end the test early and leave the made-up ones behind.
    QStringList theme_paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons"), QStringLiteral("/no/such/theme/folder")});
    gui::AboutDialog dialog;
    QIcon::setThemeSearchPaths(theme_paths);

    auto icons = child<QListWidget>(&dialog, "view_icons");
    // Two paths were set, but the one inside the program's resources is not listed.
    ASSERT_EQ(icons->count(), 1);
    EXPECT_EQ(icons->item(0)->text(), "/no/such/theme/folder");

    QString text = dialog.system_text();
    QStringList lines = text.split(QLatin1Char('\n'));
    // Ten lines of text, each ended by a newline: the split yields an empty eleventh.
    ASSERT_EQ(lines.size(), 11) << text.toStdString();
    EXPECT_TRUE(lines.back().isEmpty());
    EXPECT_TRUE(lines[0].startsWith(AppInfo::instance().name() + ": ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[7].startsWith("Potrace: ")) << lines[7].toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("System Qt: ") + qVersion());

    const auto& importers = io::IoRegistry::instance().importers();
    auto input = child<QTableWidget>(&dialog, "table_formats_input");
    ASSERT_EQ(input->rowCount(), int(importers.size()));
    ASSERT_GT(input->rowCount(), 0);
    EXPECT_EQ(input->item(0, 1)->text(), importers[0]->slug());
    EXPECT_EQ(input->item(0, 2)->text(), importers[0]->extensions().join(", "));
    EXPECT_EQ(child<QTableWidget>(&dialog, "table_formats_output")->rowCount(),
              int(io::IoRegistry::instance().exporters().size()));

    // The test program is no editor: it has no data folders, so no credits either.
    EXPECT_EQ(child<QLabel>(&dialog, "credits")->text(), "Could not find AUTHORS.md");

    // A language change applies the form's texts again, and keeps what the dialog filled in.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    EXPECT_EQ(dialog.system_text(), text);
    EXPECT_EQ(child<QLabel>(&dialog, "label_title")->text(), AppInfo::instance().name());
}

TEST(ClipboardInspector, ShowsEachFormatAndHexForBinaryOnes)
{
    auto data = new QMimeData();
    data->setData(QStringLiteral("application/json"), QByteArrayLiteral("{\"a\":1}"));
    data->setData(QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG"));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    gui::ClipboardInspector inspector(nullptr);
    auto tabs = inspector.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    QStringList labels;
    for ( int i = 0; i < tabs->count(); i++ )
        labels.push_back(tabs->tabText(i));
    ASSERT_TRUE(labels.contains("application/json")) << labels.join(",").toStdString();
    ASSERT_TRUE(labels.contains("image/png"));

    auto page = [&](const QString& label) {
        return static_cast<QPlainTextEdit*>(tabs->widget(labels.indexOf(label)))->toPlainText();
    };
    EXPECT_EQ(page("application/json"), "{\"a\":1}");
    // A binary format shows its text, then the hex of its bytes. 0x89 cannot begin a UTF-8
    // character, so the expected text goes through the same lossy decoding, while the hex keeps
    // the byte as 89.
    EXPECT_EQ(page("image/png"), QString::fromUtf8("\x89PNG") + "\n\n\n\n\n" + "89504e47");

    QGuiApplication::clipboard()->clear();
    // The click makes the inspector read the clipboard again; with nothing on it, the old tabs
    // must go.
    inspector.findChild<QPushButton*>()->click();
    EXPECT_EQ(tabs->count(), 0);
}

} // namespace
