#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::gui {

/// Preferences page of the toolbar look; every change reaches the open windows at once.
class ToolbarSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolbarSettingsWidget(QWidget* parent = nullptr);
    ~ToolbarSettingsWidget() override;

public Q_SLOTS:
    void update_preview();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace orvanth::gui
