#pragma once

#include "model/shapes/modifier.hpp"

namespace orvanth::model {

/// A modifier that rewrites the geometry of the shapes above it without multiplying them.
class PathModifier : public Modifier
{
    Q_OBJECT

public:
    using Modifier::Modifier;

    /**
     * A group of plain paths, one per sub-path of the output, keyed where the
     * modifier's own animated properties are; owned by the caller, not yet in any list.
     */
    std::unique_ptr<ShapeElement> to_path() const override;

protected:
    /// Paints the affected elements through this modifier, so they show the rewritten geometry.
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
};

} // namespace orvanth::model
