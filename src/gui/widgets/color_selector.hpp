#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QWidget>

namespace huebench {
class ColorPaletteModel;
} // namespace huebench

namespace orvanth::model {
class Styler;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * The colour panel: one primary colour edited through HSV, HSL, RGB, CMYK or a palette,
 * an alpha row, a colour name, and a primary and a secondary preview.
 *
 * Every change of the primary colour refreshes all the widgets once and emits
 * `current_color_changed`; the end of an edit (a slider released, a name typed, a
 * palette pick) emits `current_color_committed`, which the panels use to close an undo step.
 */
class ColorSelector : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSelector(QWidget* parent = nullptr);
    ~ColorSelector() override;

    QColor current_color() const;
    QColor secondary_color() const;
    /// Hides the secondary preview and the swap button; the clear button stays.
    void hide_secondary();
    /// The installed palettes the selector offers; not owned.
    void set_palette_model(huebench::ColorPaletteModel* model);
    huebench::ColorPaletteModel* palette_model() const;
    /// Writes both colours to the "tools" settings.
    void save_settings();

    /// Shows the colour a styler paints with: its named colour, the given stop of its
    /// gradient (clamped), or its own colour.
    void from_styler(model::Styler* styler, int gradient_stop);
    /// Applies the primary colour to the unlocked targets as one undo command.
    void apply_to_targets(const QString& name, const std::vector<model::Styler*>& targets, int gradient_stop,
                          bool commit);
    /// Hides the unlocked targets as one undo command.
    void clear_targets(const QString& name, const std::vector<model::Styler*>& targets);

Q_SIGNALS:
    void current_color_changed(const QColor& color);
    void secondary_color_changed(const QColor& color);
    void current_color_committed(const QColor& color);
    void current_color_cleared();

public Q_SLOTS:
    void set_current_color(const QColor& color);
    /// Emits nothing, so a panel that mirrors this colour never bounces it back.
    void set_secondary_color(const QColor& color);
    void color_update_noalpha(const QColor& color);
    void color_update_alpha(const QColor& color);
    void color_update_component(int value);
    void color_swap();
    void commit_current_color();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
