#pragma once

#include "model/shapes/modifier.hpp"

namespace orvanth::model {

/// A modifier that rewrites the geometry of the shapes above it without multiplying them.
class PathModifier : public Modifier
{
    Q_OBJECT

public:
    using Modifier::Modifier;

protected:
    /// Paints the affected elements through this modifier, so they show the rewritten geometry.
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
};

} // namespace orvanth::model
