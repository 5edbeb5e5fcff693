#pragma once

#include <vector>

#include <QPainterPath>
#include <QRectF>

namespace orvanth::gui::graphics {

/**
 * An outline split into its closed parts, each with its bounds, so that a point test
 * looks only at the parts around the point: a group's outline holds every shape in it.
 * Gives the same answer as QPainterPath::contains on the whole outline.
 */
class HitArea
{
public:
    explicit HitArea(const QPainterPath& outline);

    bool contains(const QPointF& point) const;

private:
    struct Part
    {
        QPainterPath path;
        QRectF bounds;
    };

    QPainterPath whole;
    QRectF bounds;
    /// Empty when the fill rule does not allow testing the parts one by one.
    std::vector<Part> parts;
};

} // namespace orvanth::gui::graphics
