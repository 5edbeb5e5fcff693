/*
 * Shows the shortcut settings in a tree view through a chain: the model reads the settings, the
 * filter model sits on top of it, and the view sees only the filter. The delegate edits column 1.
 * Changes of the action list reach the model as a begin and an end signal, so both have to stay
 * connected.
 */
#include "app/widgets/keyboard_settings_widget.hpp"

#include <QEvent>
#include <QHeaderView>

#include "app/settings/keyboard_shortcuts_delegate.hpp"
#include "app/settings/keyboard_shortcuts_filter_model.hpp"
#include "app/settings/keyboard_shortcuts_model.hpp"
#include "app/settings/shortcut_settings.hpp"
#include "ui_keyboard_settings_widget.h"

using namespace app::settings;

class KeyboardSettingsWidget::Private
{
public:
    explicit Private(ShortcutSettings* settings)
        : model(settings), settings(settings)
    {
        filter.setSourceModel(&model);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    }

    Ui_KeyboardSettingsWidget ui;
    // Declared before the filter so that it is destroyed after it; the filter refers to it as its
    // source.
    KeyboardShortcutsModel model;
    KeyboardShortcutsFilterModel filter;
    KeyboardShortcutsDelegate delegate;
    ShortcutSettings* settings;
};

KeyboardSettingsWidget::KeyboardSettingsWidget(ShortcutSettings* settings, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(settings))
{
    d->ui.setupUi(this);
    d->ui.tree_view->setModel(&d->filter);
    d->ui.tree_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    d->ui.tree_view->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    d->ui.tree_view->setItemDelegateForColumn(1, &d->delegate);

    // With the model as receiver, Qt drops both connections when it is destroyed, so the settings
    // may outlive this page.
    connect(settings, &ShortcutSettings::begin_actions_change, &d->model, &KeyboardShortcutsModel::begin_change_data);
    connect(settings, &ShortcutSettings::end_actions_change, &d->model, &KeyboardShortcutsModel::end_change_data);
}

KeyboardSettingsWidget::~KeyboardSettingsWidget()
{
    // The view must let go of the models and the delegate before they are destroyed with d.
    d->ui.tree_view->setModel(nullptr);
    d->ui.tree_view->setItemDelegateForColumn(1, nullptr);
}

void KeyboardSettingsWidget::filter(const QString& text)
{
    // Matched as plain text, not as a pattern, and without regard to case as set in Private.
    d->filter.setFilterFixedString(text);
}

void KeyboardSettingsWidget::clear_filter()
{
    d->ui.filter->setText(QString());
}

void KeyboardSettingsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}
