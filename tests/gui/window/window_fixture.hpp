#pragma once

// What the window tests share: the preference groups and formats a running editor
// has, Qt's own file dialog, and answering the next modal dialog from the event loop.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/settings/settings.hpp"
#include "gui/settings/preferences_schema.hpp"
#include "gui/widgets/window_message_widget.hpp"
#include "gui/window/orvanth_window.hpp"
#include "io/registration.hpp"

namespace orvanth::test {

inline void prepare_window_environment()
{
    static bool done = false;
    if ( !done )
    {
        done = true;
        io::register_builtin_formats();
        auto& settings = app::settings::Settings::instance();
        if ( !settings.get_value(QStringLiteral("defaults"), QStringLiteral("width")).isValid() )
            for ( auto& group : gui::settings::preference_groups({}) )
                settings.add_group(group.slug, group.label, group.icon, std::move(group.settings));
    }
    app::settings::set(QStringLiteral("open_save"), QStringLiteral("native_dialog"), false);
    app::settings::set(QStringLiteral("open_save"), QStringLiteral("recent_files"), QStringList());
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("width"), 512);
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("height"), 512);
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("fps"), 60.f);
    app::settings::set(QStringLiteral("defaults"), QStringLiteral("duration"), 3.f);
    // No built-in layout: the docks stay where the form puts them, as the tests expect,
    // whatever the size of the offscreen screen would choose.
    app::settings::set(QStringLiteral("ui"), QStringLiteral("layout"), -1);
}

/**
 * Runs `answer` on each modal dialog that opens while `action` runs, in order; a
 * dialog left open after its answer is rejected, so a test never hangs on one.
 * Returns the window titles of the dialogs met.
 */
inline QStringList with_dialogs(const std::function<void()>& action,
                                std::vector<std::function<void(QWidget*)>> answers)
{
    QStringList seen;
    auto pending = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(answers));
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(20);
    QWidget* last = nullptr;
    QObject::connect(timer.get(), &QTimer::timeout, [&seen, pending, &last] {
        QWidget* modal = QApplication::activeModalWidget();
        if ( !modal || modal == last )
            return;
        last = modal;
        seen.push_back(modal->windowTitle());
        std::function<void(QWidget*)> answer;
        if ( !pending->empty() )
        {
            answer = pending->front();
            pending->erase(pending->begin());
        }
        // Answered from a call of its own: a dialog the answer opens in turn is then
        // still seen by this timer, which does not fire again inside its own slot.
        QPointer<QWidget> guard(modal);
        QTimer::singleShot(0, modal, [guard, answer] {
            if ( answer && guard )
                answer(guard);
            if ( guard && guard->isVisible() )
                if ( auto dialog = qobject_cast<QDialog*>(guard.data()) )
                    dialog->reject();
        });
    });
    timer->start();
    action();
    timer->stop();
    return seen;
}

/// A window of its own for each test, in a scratch folder, with the helpers that drive it.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prepare_window_environment();
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<gui::OrvanthWindow>(false, false);
    }

    void TearDown() override
    {
        // A modified document would ask on close; these tests are done with it.
        if ( window->document() )
            window->document()->undo_stack().setClean();
        window.reset();
    }

    template<class T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    QAction* action(const char* name) const { return child<QAction>(name); }

    void make_modified()
    {
        window->current_composition()->name.set_undoable(QStringLiteral("Changed"));
    }

    /// The text on screen in the message bar; empty when the bar is hidden.
    QString message_text() const
    {
        auto bar = child<gui::WindowMessageWidget>("message_widget");
        return bar->isHidden() ? QString() : bar->findChild<QLabel*>("label_message")->text();
    }

    /// The message bar's button reading @p text, null when there is none.
    QPushButton* message_button(const QString& text) const
    {
        for ( auto button : child<gui::WindowMessageWidget>("message_widget")->findChildren<QPushButton*>() )
            if ( button->text() == text )
                return button;
        return nullptr;
    }

    static std::function<void(QWidget*)> click(QMessageBox::StandardButton button)
    {
        return [button](QWidget* modal) {
            if ( auto box = qobject_cast<QMessageBox*>(modal) )
                box->button(button)->click();
        };
    }

    static std::function<void(QWidget*)> choose_file(const QString& path)
    {
        return [path](QWidget* modal) {
            // Typed whole into the name field: selecting a file of another folder
            // moves the dialog there only once its file model has caught up.
            if ( auto dialog = qobject_cast<QFileDialog*>(modal) )
            {
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        };
    }

    QTemporaryDir folder;
    std::unique_ptr<gui::OrvanthWindow> window;
};

} // namespace orvanth::test
