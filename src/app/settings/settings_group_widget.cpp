/*
 * Builds a form directly on the group's value map, which must therefore outlive the page, and
 * finds the same widgets again by object name to translate them.
 */
#include "app/settings/settings_group_widget.hpp"

#include <QEvent>
#include <QFormLayout>

#include "app/settings/settings_group.hpp"

namespace app::settings {

SettingsGroupWidget::SettingsGroupWidget(SettingsGroup* group, QWidget* parent)
    : QWidget(parent), group(group)
{
    auto layout = new QFormLayout(this);
    setLayout(layout);
    builder.add_widgets(group->settings, this, layout, group->values, name_prefix());
}

// Building and translating must use the same prefix, or the lookup finds nothing.
QString SettingsGroupWidget::name_prefix() const
{
    return group->slug() + QStringLiteral("__");
}

void SettingsGroupWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        builder.translate_widgets(group->settings, this, name_prefix());
}

} // namespace app::settings
