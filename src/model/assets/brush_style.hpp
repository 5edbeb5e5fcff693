#pragma once

#include <QBrush>
#include <QPixmap>

#include "model/assets/asset.hpp"

namespace orvanth::model {

/// An asset that fills and strokes paint with: named colours and gradients.
class BrushStyle : public Asset
{
    Q_OBJECT

public:
    /// Side of the square icon shown in the tree and the swatch panels.
    static constexpr int icon_size = 32;

    using Asset::Asset;

    virtual QBrush brush_style(double time) const = 0;
    /// A brush that shows the style inside @p bounds, for previews and icons.
    virtual QBrush constrained_brush_style(double time, const QRectF& bounds) const;
    virtual void fill_icon(QPixmap& icon) const = 0;

    /// Drawn on first request and kept until invalidate_icon().
    QIcon instance_icon() const override;
    void invalidate_icon();

Q_SIGNALS:
    void style_changed();

private:
    mutable QPixmap icon;
};

} // namespace orvanth::model
