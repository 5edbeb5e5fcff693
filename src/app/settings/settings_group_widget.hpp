#pragma once

#include <QWidget>

#include "app/settings/widget_builder.hpp"

namespace app::settings {

class SettingsGroup;

/// Preferences page of one plain settings group, editing the group's live values.
class SettingsGroupWidget : public QWidget
{
public:
    SettingsGroupWidget(SettingsGroup* group, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString name_prefix() const;

    WidgetBuilder builder;
    SettingsGroup* group;
};

} // namespace app::settings
