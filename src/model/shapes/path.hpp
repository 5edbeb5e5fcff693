#pragma once

#include "model/animation/animated_property.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::model {

/// A free-form shape: an animated Bezier drawn point by point.
class Path : public StaticOverrides<Path, Shape>
{
    Q_OBJECT
    ORVANTH_OBJECT(Path)

    /**
     * Pushes one closed flag into the current value and every keyframe. Declared
     * before the shape, so that loading a document sets it first: the flag may not
     * agree with the shape's own (importers set only the shape), and the shape read
     * afterwards must keep what it had.
     */
    ORVANTH_PROPERTY(bool, closed, false, &Path::closed_changed)
    ORVANTH_ANIMATABLE(math::bezier::Bezier, shape, {}, &Path::shape_changed)

public:
    explicit Path(Document* document);

    static QString static_type_name_human() { return tr("Path"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("draw-bezier-curves"); }

    math::bezier::Bezier to_bezier(FrameTime t) const override;
    QRectF local_bounding_rect(FrameTime t) const override;

Q_SIGNALS:
    void shape_changed(const orvanth::math::bezier::Bezier& bez);

private:
    void closed_changed(bool closed);
};

} // namespace orvanth::model
