#pragma once

#include <QColor>

#include "model/animation/animated_property.hpp"
#include "model/assets/brush_style.hpp"

namespace orvanth::model {

/// A solid colour of the document's swatch.
class NamedColor : public BrushStyle
{
    Q_OBJECT
    ORVANTH_OBJECT(NamedColor)

    ORVANTH_ANIMATABLE(QColor, color, QColor(0, 0, 0), &NamedColor::on_color_changed)

public:
    explicit NamedColor(Document* document);

    QBrush brush_style(double time) const override;
    /// The first frame's colour, so an animated swatch entry shows where it starts.
    void fill_icon(QPixmap& icon) const override;
    QString type_name_human() const override;
    bool remove_if_unused(bool clean_up) override;

private:
    void on_color_changed() { invalidate_icon(); }
};

} // namespace orvanth::model
