#pragma once

#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace orvanth::gui::graphics {

/**
 * The drawing as last rendered on each view, at that view's transform, size and
 * device pixel ratio. A repaint that changes none of these (an expose, a selection
 * outline, a handle under the mouse) copies it instead of drawing the document again.
 */
class RenderCache
{
public:
    using Draw = std::function<void(QPainter*)>;

    RenderCache();
    ~RenderCache();

    /// The document changed: every view renders again on its next paint.
    void invalidate();

    /// Paints on @p painter for the view @p widget, rendering through @p draw only when
    /// the view's image is out of date. Painters that belong to no view are drawn on directly.
    /// @p draw may be given a recording painter, and run twice (see model::paint_banded()).
    void paint(QPainter* painter, QWidget* widget, const Draw& draw);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::graphics
