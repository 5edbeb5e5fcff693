#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <QAction>
#include <QIcon>
#include <QWidget>

#include "app/log/log_line.hpp"

namespace orvanth::gui {

/// The bar inside the main window that shows queued messages one at a time, each with
/// its own action buttons and an "Ignore" button; hidden while the queue is empty.
class WindowMessageWidget : public QWidget
{
    Q_OBJECT

public:
    /// One queued message; it owns its actions, so their buttons go away with it.
    struct Message
    {
        QString text;
        app::log::Severity severity = app::log::Info;
        std::vector<std::unique_ptr<QAction>> actions;

        Message() = default;
        Message(QString text, app::log::Severity severity) : text(std::move(text)), severity(severity) {}
        Message(Message&&) = default;
        Message& operator=(Message&&) = default;
        ~Message()
        {
            // Last first, so the buttons leave in the reverse order they came in.
            while ( !actions.empty() )
                actions.pop_back();
        }

        template<class T, class F>
        QAction* add_action(const QIcon& icon, const QString& text, T* receiver, F member)
        {
            actions.push_back(std::make_unique<QAction>(icon, text));
            QAction* action = actions.back().get();
            QObject::connect(action, &QAction::triggered, receiver, member);
            return action;
        }
    };

    explicit WindowMessageWidget(QWidget* parent = nullptr);
    ~WindowMessageWidget() override;

    void queue_message(Message message);
    void show_message(const Message& message);
    /// Messages waiting, the one on screen included.
    int queued_count() const;

public Q_SLOTS:
    void next_message();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
