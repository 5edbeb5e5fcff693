/*
 * Lets the user edit the toolbar look and see it at once. The constructor copies the shared values
 * of ToolbarSettingsGroup into the controls; update_preview() copies the controls back, applies
 * them to the open windows and restyles the page's own tool buttons. Nothing is kept here besides
 * the controls, and writing the values to the settings is left to the group.
 */
#include "gui/settings/toolbar_settings_widget.hpp"

#include <QEvent>
#include <QToolButton>

#include "gui/settings/toolbar_settings_group.hpp"
#include "ui_toolbar_settings_widget.h"

using orvanth::gui::settings::ToolbarSettingsGroup;

class orvanth::gui::ToolbarSettingsWidget::Private : public Ui_ToolbarSettingsWidget
{
public:
    // Restyles only the tool buttons found on the page, at whatever depth they sit.
    void update_preview(QWidget* page)
    {
        const auto buttons = page->findChildren<QToolButton*>();
        for ( QToolButton* button : buttons )
        {
            button->setToolButtonStyle(Qt::ToolButtonStyle(ToolbarSettingsGroup::button_style));
            // Buttons standing for the tools toolbar carry "tool" in their names.
            int extent = button->objectName().contains(QLatin1String("tool"))
                ? ToolbarSettingsGroup::tool_icon_size_extent
                : ToolbarSettingsGroup::icon_size_extent;
            button->setIconSize(QSize(extent, extent));
        }
    }
};

orvanth::gui::ToolbarSettingsWidget::ToolbarSettingsWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->setupUi(this);

    // Take all three values first: a control set later must not copy the built-in value
    // of one not set yet into the shared settings.
    const int style = ToolbarSettingsGroup::button_style;
    const int icon_size = ToolbarSettingsGroup::icon_size_extent;
    const int tool_icon_size = ToolbarSettingsGroup::tool_icon_size_extent;
    {
        QSignalBlocker block_style(d->combo_style);
        QSignalBlocker block_icon(d->spin_icon_size);
        QSignalBlocker block_tool(d->spin_tool_icon_size);
        // The index is used as the Qt::ToolButtonStyle number, so the entries of the combo box
        // must stay in the order of that enum: index 3 is text under the icon.
        d->combo_style->setCurrentIndex(style);
        d->spin_icon_size->setValue(icon_size);
        d->spin_tool_icon_size->setValue(tool_icon_size);
    }
    d->update_preview(this);
}

orvanth::gui::ToolbarSettingsWidget::~ToolbarSettingsWidget() = default;

void orvanth::gui::ToolbarSettingsWidget::update_preview()
{
    // All three are copied whichever control changed, which is why the constructor has to fill
    // them all first.
    ToolbarSettingsGroup::icon_size_extent = d->spin_icon_size->value();
    ToolbarSettingsGroup::tool_icon_size_extent = d->spin_tool_icon_size->value();
    ToolbarSettingsGroup::button_style = d->combo_style->currentIndex();
    ToolbarSettingsGroup::apply();
    d->update_preview(this);
}

void orvanth::gui::ToolbarSettingsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslateUi(this);
}
