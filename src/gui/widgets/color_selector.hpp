#pragma once

#include <QColor>
#include <QWidget>

namespace huebench {
class ColorSelector;
} // namespace huebench

namespace orvanth::gui {

/// A main and a secondary colour, each on a colour button. The full selector (wheel,
/// sliders, palettes) comes with the style panels; the colour pair and its signals
/// are already what the window links the fill and stroke panels by.
class ColorSelector : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSelector(QWidget* parent = nullptr);
    ~ColorSelector() override;

    QColor current_color() const;
    QColor secondary_color() const;

public Q_SLOTS:
    void set_current_color(const QColor& color);
    /// Emits nothing, so a panel that mirrors this colour never bounces it back.
    void set_secondary_color(const QColor& color);

Q_SIGNALS:
    void current_color_changed(const QColor& color);
    void secondary_color_changed(const QColor& color);

private:
    huebench::ColorSelector* main_button;
    huebench::ColorSelector* secondary_button;
    bool updating = false;
};

} // namespace orvanth::gui
