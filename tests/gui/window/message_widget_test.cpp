// The in-window message bar: one message at a time, its buttons, its icon.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "gui/widgets/window_message_widget.hpp"

using orvanth::gui::WindowMessageWidget;

namespace {

// The helpers look children up by object name, so a test reads what the bar displays and not its
// queue. The names have to match those set in the widget: findChild() returns null for an unknown
// name, and the result is used at once.
QString shown_text(const WindowMessageWidget& bar)
{
    return bar.findChild<QLabel*>("label_message")->text();
}

// Compares the name kept in the "icon_name" property, since a QIcon cannot be compared by its
// picture. An unset property would read as an empty string.
QString shown_icon(const WindowMessageWidget& bar)
{
    return bar.findChild<QLabel*>("label_icon")->property("icon_name").toString();
}

/// The action buttons, without "Ignore".
QList<QPushButton*> action_buttons(const WindowMessageWidget& bar)
{
    // Searching below "widget" alone is what leaves out "pushButton", the one ignore() clicks.
    return bar.findChild<QWidget*>("widget")->findChildren<QPushButton*>();
}

void ignore(WindowMessageWidget& bar)
{
    bar.findChild<QPushButton*>("pushButton")->click();
}

TEST(WindowMessageWidget, ShowsQueuedMessagesOneAtATimeAndHidesWhenEmpty)
{
    WindowMessageWidget bar;
    EXPECT_TRUE(bar.isHidden());
    bar.queue_message({"first", app::log::Info});
    bar.queue_message({"second", app::log::Error});
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(shown_text(bar), "first");

    ignore(bar);
    EXPECT_EQ(shown_text(bar), "second");
    // The icon changes together with the text: this is the level of the second message, not of the
    // first.
    EXPECT_EQ(shown_icon(bar), "dialog-error");
    EXPECT_FALSE(bar.isHidden());

    ignore(bar);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(bar.queued_count(), 0);
}

TEST(WindowMessageWidget, ALanguageChangeKeepsTheMessageOnShow)
{
    WindowMessageWidget bar;
    bar.queue_message({"Could not save", app::log::Error});
    // sendEvent() delivers before it returns and leaves the event with the caller, so it can live
    // on the stack and be checked for right away.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&bar, &change);
    EXPECT_EQ(shown_text(bar), "Could not save");
    EXPECT_EQ(bar.findChild<QPushButton*>("pushButton")->text(), "Ignore");
}

TEST(WindowMessageWidget, ActionButtonRunsOnlyItsActionThenGoesWithItsMessage)
{
    WindowMessageWidget bar;
    // The actions' context object. The counters are captured by reference, so they have to live as
    // long as a button can be clicked.
    QObject receiver;
    int first = 0;
    int second = 0;
    WindowMessageWidget::Message message("Backup found", app::log::Warning);
    message.add_action(QIcon(), "Load", &receiver, [&first] { first++; });
    message.add_action(QIcon(), "Close", &receiver, [&second] { second++; });
    bar.queue_message(std::move(message));
    // A second message has to wait in the queue, or the click below could not show that the bar
    // moves on.
    bar.queue_message({"after", app::log::Info});

    EXPECT_EQ(shown_icon(bar), "dialog-warning");
    auto buttons = action_buttons(bar);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Load");
    EXPECT_EQ(buttons[1]->text(), "Close");

    buttons[1]->click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(shown_text(bar), "after");
    // Buttons given to deleteLater() stay children until their DeferredDelete event is handled. No
    // event loop runs here, so the events are sent by hand; without this the old buttons would
    // still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(action_buttons(bar).isEmpty());
}

struct IconCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* text;
    bool with_action;
    const char* icon;
};

class WindowMessageIcon : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(WindowMessageIcon, InfoAsksOnlyWithAnActionAndAQuestionMarkAtTheEnd)
{
    WindowMessageWidget bar;
    QObject receiver;
    WindowMessageWidget::Message message(GetParam().text, app::log::Info);
    if ( GetParam().with_action )
        message.add_action(QIcon(), "Yes", &receiver, [] {});
    bar.queue_message(std::move(message));
    EXPECT_EQ(shown_icon(bar), GetParam().icon);
}

// The rows vary one condition at a time. "Load it? " has an action too, but its last character is
// a space, so it counts as a statement.
INSTANTIATE_TEST_SUITE_P(WindowMessageWidget, WindowMessageIcon, ::testing::Values(
    IconCase{"QuestionWithAction", "Load it?", true, "dialog-question"},
    IconCase{"QuestionWithoutAction", "Load it?", false, "dialog-information"},
    IconCase{"SpaceAfterQuestionMark", "Load it? ", true, "dialog-information"},
    IconCase{"Statement", "Loaded.", true, "dialog-information"}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
