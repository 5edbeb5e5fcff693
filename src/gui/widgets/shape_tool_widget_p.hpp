#pragma once

#include <QVBoxLayout>

#include "app/settings/widget_setting_group.hpp"
#include "gui/widgets/shape_tool_widget.hpp"
#include "ui_shape_tool_widget.h"

namespace orvanth::gui {

/// The form and its settings; panels built on this one derive from it and fill the hooks.
class ShapeToolWidget::Private
{
public:
    virtual ~Private();

    virtual void on_load_settings() {}
    virtual void on_save_settings() {}
    virtual void on_setup_ui(ShapeToolWidget* widget, QVBoxLayout* layout);
    virtual void on_retranslate() {}

    void setup_ui(ShapeToolWidget* widget);
    void check_checks();
    /// Stores the buttons; fill and stroke keep the choice they hid while disabled.
    void save();

    Ui::ShapeToolWidget ui;
    bool old_fill = false;
    bool old_stroke = false;
    app::settings::WidgetSettingGroup settings;
};

} // namespace orvanth::gui
