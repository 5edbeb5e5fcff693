#pragma once

#include <memory>

#include <QWidget>

namespace app::settings { class ShortcutSettings; }

/// Preferences page listing the registered actions by menu, with their shortcuts edited in place.
class KeyboardSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    KeyboardSettingsWidget(app::settings::ShortcutSettings* settings, QWidget* parent = nullptr);
    ~KeyboardSettingsWidget() override;

public Q_SLOTS:
    void filter(const QString& text);
    void clear_filter();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};
