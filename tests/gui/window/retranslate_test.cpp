// A language change reaches every text of the window's form and nothing else.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include "gui/widgets/window_message_widget.hpp"
#include "support/corpus.hpp"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

// Compiles a German translation, installs it while a window is open and compares texts of each
// kind, then removes it and expects the source texts back. The undo entry is special, as its text
// joins a translated template with the name of the last step.
TEST(WindowRetranslation, FollowsTheLanguageAndFillsTheUndoTemplateAgain)
{
    QString lrelease = QStringLiteral("/usr/lib/qt6/bin/lrelease");
    if ( !QFile::exists(lrelease) )
        GTEST_SKIP() << "lrelease is not installed (qt6-l10n-tools, scripts/setup.sh); skipping";
    QTemporaryDir folder;
    QString compiled = folder.filePath("window_de.qm");
    QProcess process;
    process.start(lrelease, {test::data_dir("window/window_de.ts"), "-qm", compiled});
    // Both outcomes matter: a process that hangs or never starts fails here, and one that rejects
    // the source fails on its exit code.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    test::prepare_window_environment();
    gui::OrvanthWindow window(false, false);
    // An undoable change, so that the undo action has a step to name and is enabled.
    window.current_composition()->name.set_undoable(QStringLiteral("Renamed"));
    QString undo_text = window.document()->undo_stack().undoText();
    auto icon_name = window.findChild<QAction*>("action_open")->icon().name();

    QTranslator translator;
    ASSERT_TRUE(translator.load(compiled));
    QCoreApplication::installTranslator(&translator);
    // The change of language reaches the widgets through events, which have to be handled before
    // their texts are read.
    QCoreApplication::processEvents();

    EXPECT_EQ(window.findChild<QDockWidget*>("dock_layers")->windowTitle(), "Ebenen");
    EXPECT_EQ(window.findChild<QToolBar*>("toolbar_main")->windowTitle(), "Hauptleiste");
    auto add = window.findChild<QToolButton*>("btn_layer_add");
    EXPECT_EQ(add->text(), "Hinzufügen");
    EXPECT_EQ(add->toolTip(), "Hinzufügen");
    EXPECT_EQ(window.findChild<QMenu*>("menu_file")->title(), "&Datei");
    EXPECT_EQ(window.findChild<QAction*>("action_raise_to_top")->shortcut(), QKeySequence("Pos1"));
    // Only the template is translated; the step keeps the text it was recorded with.
    EXPECT_EQ(window.findChild<QAction*>("action_undo")->text(), "&Rückgängig " + undo_text);
    // The message bar's button; tool option panels hold other buttons of that name.
    EXPECT_EQ(window.findChild<gui::WindowMessageWidget*>()->findChild<QPushButton*>("pushButton")->text(),
              "Ignorieren");
    // Texts only: icons, names and states stay.
    EXPECT_EQ(window.findChild<QAction*>("action_open")->icon().name(), icon_name);
    // Filling in the text again must not reset the state that follows the undo stack.
    EXPECT_TRUE(window.findChild<QAction*>("action_undo")->isEnabled());

    // Removing the translator is a language change as well, so the events are handled once more.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.findChild<QDockWidget*>("dock_layers")->windowTitle(), "Layers");
    EXPECT_EQ(window.findChild<QAction*>("action_undo")->text(), "&Undo " + undo_text);
    // Marks the renaming as saved, so the stack does not report unsaved changes when the window
    // goes.
    window.document()->undo_stack().setClean();
}

} // namespace
