#pragma once

#include <memory>

#include "model/shapes/painted_parts.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::model {

/// Paints the interior of the shapes it collects.
class Fill : public StaticOverrides<Fill, Styler>
{
    Q_OBJECT
    ORVANTH_OBJECT(Fill)

public:
    /// Qt's own fill rule values.
    enum Rule
    {
        NonZero = Qt::WindingFill,
        EvenOdd = Qt::OddEvenFill,
    };
    Q_ENUM(Rule)

    ORVANTH_PROPERTY(Rule, fill_rule, NonZero, {}, {}, PropertyTraits::Visual)

public:
    explicit Fill(Document* document);

    static QString static_type_name_human() { return tr("Fill"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("format-fill-color"); }

    QRectF local_bounding_rect(FrameTime t) const override;
    void on_graphics_changed() override;
    void release_caches() const override;

protected:
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
    QPainterPath to_painter_path_impl(FrameTime t) const override;

private:
    /// The collected shapes with the fill rule, kept while they do not change.
    mutable PathCache<QPainterPath> painted_cache_;
    /// Made on the first paint: a conversion never paints.
    mutable std::unique_ptr<PaintedParts> painted_parts_;
};

} // namespace orvanth::model
