#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>

#include "app/log/message_callback.hpp"

namespace orvanth::io::svg::detail {

/// What an SVG transform list gives.
struct ParsedTransform
{
    /// The whole list as one matrix, composed onto the start matrix; a rotation centre is included.
    QTransform matrix;
    /// Centre of the last rotate() that named one, in the coordinates the list applies to.
    QPointF center;
    /// Whether a rotate() named a centre.
    bool has_center = false;
};

/**
 * Reads the SVG transform list @p text onto @p start: a list "A B" maps p to start(A(B(p))).
 * Faulty items are reported to @p on_warning and skipped; the rest of the list applies.
 *
 * rotate(a, cx, cy) is applied about its centre, as SVG defines it, and the centre is also
 * returned, so a caller that gives a group an anchor point can set it there and place the
 * anchor with matrix.map(center) instead of shifting the position a second time.
 */
ParsedTransform svg_transform(const QString& text, const QTransform& start, const app::log::MessageCallback& on_warning = {});

} // namespace orvanth::io::svg::detail
