/*
 * Keeps messages in a first-in, first-out queue whose front is the one on screen. queue_message
 * displays a message only when it enters an empty queue; next_message drops the front, then
 * displays the one behind it or hides the widget. Buttons are tied to the actions their message
 * owns, so dropping a message also removes its buttons.
 */
#include "gui/widgets/window_message_widget.hpp"

#include <QEvent>
#include <QPushButton>

#include "ui_window_message_widget.h"

namespace orvanth::gui {

class WindowMessageWidget::Private
{
public:
    Ui::WindowMessageWidget ui;
    std::deque<Message> messages;
};

WindowMessageWidget::WindowMessageWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    hide();
}

WindowMessageWidget::~WindowMessageWidget() = default;

void WindowMessageWidget::queue_message(Message message)
{
    d->messages.push_back(std::move(message));
    // A size of 1 after the push means nothing was on screen; otherwise the message waits for
    // next_message.
    if ( d->messages.size() == 1 )
    {
        show_message(d->messages.front());
        show();
    }
}

int WindowMessageWidget::queued_count() const
{
    return int(d->messages.size());
}

void WindowMessageWidget::show_message(const Message& message)
{
    d->ui.label_message->setText(message.text);

    QString icon_name;
    switch ( message.severity )
    {
        case app::log::Error:
            icon_name = QStringLiteral("dialog-error");
            break;
        case app::log::Warning:
            icon_name = QStringLiteral("dialog-warning");
            break;
        default:
            // The question icon needs both a choice of actions and a text ending in a question
            // mark.
            icon_name = !message.actions.empty() && message.text.endsWith(QLatin1Char('?'))
                ? QStringLiteral("dialog-question") : QStringLiteral("dialog-information");
            break;
    }
    int side = d->ui.label_icon->height();
    d->ui.label_icon->setPixmap(QIcon::fromTheme(icon_name).pixmap(side, side, QIcon::Normal, QIcon::Off));
    d->ui.label_icon->setProperty("icon_name", icon_name);

    for ( const auto& action : message.actions )
    {
        auto button = new QPushButton(action->icon(), action->text(), this);
        button->setToolTip(action->toolTip());
        d->ui.lay_buttons->addWidget(button);
        // Slots run in the order they were connected: the action has to trigger before
        // next_message pops the message and destroys it.
        connect(button, &QPushButton::clicked, action.get(), &QAction::trigger);
        connect(button, &QPushButton::clicked, this, &WindowMessageWidget::next_message);
        // The action dies while the button is still emitting clicked, so the button may only be
        // deleted later, from the event loop.
        connect(action.get(), &QObject::destroyed, button, &QObject::deleteLater);
    }
}

void WindowMessageWidget::next_message()
{
    if ( !d->messages.empty() )
        d->messages.pop_front();
    if ( d->messages.empty() )
        hide();
    else
        show_message(d->messages.front());
}

void WindowMessageWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
    {
        // The form's texts are translated again; the message on show is not the form's.
        const QString shown = d->ui.label_message->text();
        d->ui.retranslateUi(this);
        d->ui.label_message->setText(shown);
    }
}

} // namespace orvanth::gui
