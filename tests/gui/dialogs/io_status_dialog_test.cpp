/*
 * Drives the status dialog by emitting a scripted format's signals by hand, so no file is read or
 * written. After reset() ties the dialog to the format, messages, progress and completion reach it
 * as signals, and the tests check when it becomes visible, what it lists and when its buttons are
 * usable. Emissions take effect at once, so the checks can follow directly.
 */
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>

#include "../window/test_formats.hpp"
#include "dialog_support.hpp"
#include "gui/dialogs/io_status_dialog.hpp"

using namespace orvanth;
using test::child;

namespace {

struct StatusFixture : ::testing::Test
{
    // The last constructor argument is false here, so the dialog outlives a quiet run and the
    // tests can still inspect it; the last test in the file passes true.
    StatusFixture() : format(QStringLiteral("fake"), true, true)
    {
        dialog = new gui::IoStatusDialog(QIcon(), QStringLiteral("Open File"), false);
        list = child<QListWidget>(dialog, "list_widget");
        buttons = child<QDialogButtonBox>(dialog, "button_box");
        group = child<QGroupBox>(dialog, "group_box");
        dialog->reset(&format, QStringLiteral("file.json"));
    }

    // A QPointer turns null when its dialog is deleted elsewhere, and deleting null does nothing.
    ~StatusFixture() override
    {
        delete dialog.data();
    }

    QStringList rows() const
    {
        QStringList out;
        for ( int i = 0; i < list->count(); i++ )
            out.push_back(list->item(i)->text());
        return out;
    }

    test::ScriptedFormat format;
    QPointer<gui::IoStatusDialog> dialog;
    QListWidget* list = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QGroupBox* group = nullptr;
};

TEST_F(StatusFixture, QuietSuccessNeverShows)
{
    // The buttons are disabled from reset() until the run completes, so a running operation cannot
    // be dismissed through them.
    EXPECT_FALSE(buttons->isEnabled());
    Q_EMIT format.completed(true);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(buttons->isEnabled());
    EXPECT_FALSE(dialog->has_errors());
}

TEST_F(StatusFixture, AnInfoMessageShowsTheDialog)
{
    Q_EMIT format.message(QStringLiteral("note"), app::log::Info);
    Q_EMIT format.completed(true);
    EXPECT_TRUE(dialog->isVisible());
    // A message of level Info is enough for has_errors() to be true, even though the run
    // succeeded.
    EXPECT_TRUE(dialog->has_errors());
    EXPECT_EQ(rows(), QStringList({"note"}));
    EXPECT_FALSE(group->isHidden());
}

TEST_F(StatusFixture, AProgressRangeShowsAtOnce)
{
    Q_EMIT format.progress_max_changed(10);
    // The range alone makes the dialog visible, before a first progress value or message.
    EXPECT_TRUE(dialog->isVisible());
    Q_EMIT format.progress(4);
    EXPECT_EQ(child<QProgressBar>(dialog, "progress_bar")->value(), 4);
}

TEST_F(StatusFixture, FailureEndsWithOperationFailed)
{
    Q_EMIT format.message(QStringLiteral("bad"), app::log::Error);
    Q_EMIT format.completed(false);
    EXPECT_TRUE(dialog->isVisible());
    // The closing row is the dialog's own addition: the list shows it, but messages() returns what
    // the format reported and leaves it out.
    EXPECT_EQ(rows(), QStringList({"bad", "Operation Failed"}));
    EXPECT_EQ(dialog->messages(), QStringList({"bad"}));

    // After the run the format no longer reaches the dialog; a new run starts empty.
    Q_EMIT format.message(QStringLiteral("late"), app::log::Error);
    EXPECT_EQ(rows().size(), 2);
    dialog->reset(&format, QStringLiteral("other.json"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(buttons->isEnabled());
    EXPECT_EQ(child<QLabel>(dialog, "label")->text(), "other.json");
}

TEST_F(StatusFixture, ValidationsReportTheirOwnOutcome)
{
    // With no format there is no run and no message, so show_errors() picks its first text.
    dialog->reset(nullptr, QStringLiteral("Validate Discord Sticker"));
    dialog->show_errors(QStringLiteral("No issues found"), QStringLiteral("Some issues detected"));
    EXPECT_EQ(child<QLabel>(dialog, "label")->text(), "No issues found");

    dialog->reset(&format, QStringLiteral("Validate Discord Sticker"));
    // One warning is enough to switch show_errors() to its second text.
    Q_EMIT format.message(QStringLiteral("too big"), app::log::Warning);
    dialog->show_errors(QStringLiteral("No issues found"), QStringLiteral("Some issues detected"));
    EXPECT_EQ(child<QLabel>(dialog, "label")->text(), "Some issues detected");
    // No completed signal was emitted in this run; show_errors() itself enables the buttons.
    EXPECT_TRUE(buttons->isEnabled());
}

TEST(IoStatusDialog, DeletesItselfAfterAQuietRunWhenAsked)
{
    test::ScriptedFormat format(QStringLiteral("fake"), true, true);
    QPointer<gui::IoStatusDialog> dialog = new gui::IoStatusDialog(QIcon(), QString(), true);
    dialog->reset(&format, QStringLiteral("x"));
    Q_EMIT format.completed(true);
    // Deferred deletion waits for an event loop, and none runs here, so the pending delete events
    // are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
