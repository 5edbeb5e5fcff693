#pragma once

#include <memory>

#include <QPen>

#include "model/shapes/stroke_outline.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::model {

/// Draws the outline of the shapes it collects with a pen.
class Stroke : public StaticOverrides<Stroke, Styler>
{
    Q_OBJECT
    ORVANTH_OBJECT(Stroke)

public:
    /// Qt's own pen cap values.
    enum Cap
    {
        ButtCap = Qt::FlatCap,
        RoundCap = Qt::RoundCap,
        SquareCap = Qt::SquareCap,
    };
    Q_ENUM(Cap)

    /// Qt's own pen join values.
    enum Join
    {
        MiterJoin = Qt::MiterJoin,
        RoundJoin = Qt::RoundJoin,
        BevelJoin = Qt::BevelJoin,
    };
    Q_ENUM(Join)

    ORVANTH_ANIMATABLE(float, width, 1, {}, 0, std::numeric_limits<float>::max())
    ORVANTH_PROPERTY(Cap, cap, RoundCap, {}, {}, PropertyTraits::Visual)
    ORVANTH_PROPERTY(Join, join, RoundJoin, {}, {}, PropertyTraits::Visual)
    ORVANTH_PROPERTY(float, miter_limit, 0, {}, {}, PropertyTraits::Visual)

public:
    explicit Stroke(Document* document);

    static QString static_type_name_human() { return tr("Stroke"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("format-stroke-color"); }

    QRectF local_bounding_rect(FrameTime t) const override;
    void release_caches() const override;

    /// Copies a pen without undo.
    void set_pen_style(const QPen& pen);
    /// Copies a pen through undoable changes.
    void set_pen_style_undoable(const QPen& pen);

protected:
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
    QPainterPath to_painter_path_impl(FrameTime t) const override;

private:
    /// The outline of the collected shapes, filled in place of stroking them on each frame;
    /// made on the first wide stroke painted, as most strokes of a drawing never are.
    mutable std::unique_ptr<StrokeOutline> outline_;
    /// The pen last painted with, kept while it stays the same: making one allocates.
    /// Unguarded, as the styler's caches: one thread at a time paints a document.
    mutable QPen pen_;
};

} // namespace orvanth::model
