#pragma once

// A composition with one of each kind of shape the Rive export writes, animated, for
// the round trips and the comparisons with the web runtime.

#include <QImage>

#include <algorithm>
#include <cstdlib>

#include "model/shapes/ellipse.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/stroke.hpp"
#include "rive_writer_support.hpp"

namespace orvanth::test {

inline void build_round_trip_scene(ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("scene"));
    doc.comp->fps.set(30);

    // A box that slides and turns about its centre.
    auto box = doc.add_box(doc.comp->shapes, QRectF(-20, -15, 40, 30), QColor(200, 40, 40));
    box->name.set(QStringLiteral("box"));
    box->transform->anchor_point.set(QPointF(0, 0));
    box->transform->position.set_keyframe(0, QPointF(50, 50));
    box->transform->position.set_keyframe(60, QPointF(150, 60));
    box->transform->rotation.set_keyframe(0, 0.f);
    box->transform->rotation.set_keyframe(60, 90.f);

    // A ring with a thick stroke, fading, under a group turned about an off-centre anchor.
    auto ring = doc.add<model::Group>(doc.comp->shapes);
    ring->name.set(QStringLiteral("ring"));
    auto stroke = doc.add<model::Stroke>(ring->shapes);
    stroke->color.set(QColor(30, 60, 200));
    stroke->width.set(6);
    auto ellipse = doc.add<model::Ellipse>(ring->shapes);
    ellipse->position.set(QPointF(60, 100));
    ellipse->size.set(QSizeF(50, 30));
    ring->transform->anchor_point.set(QPointF(60, 100));
    ring->transform->position.set(QPointF(70, 100));
    ring->transform->rotation.set(30);
    ring->opacity.set_keyframe(0, 1.f);
    ring->opacity.set_keyframe(60, 0.3f);

    // A star that grows.
    auto starry = doc.add<model::Group>(doc.comp->shapes);
    starry->name.set(QStringLiteral("star"));
    doc.add<model::Fill>(starry->shapes)->color.set(QColor(250, 200, 0));
    auto star = doc.add<model::PolyStar>(starry->shapes);
    star->position.set(QPointF(150, 110));
    star->outer_radius.set_keyframe(0, 20.f);
    star->outer_radius.set_keyframe(60, 35.f);
    star->inner_radius.set_keyframe(0, 10.f);
    star->inner_radius.set_keyframe(60, 15.f);

    // A curved path over everything else.
    auto curve = doc.add<model::Group>(doc.comp->shapes);
    curve->name.set(QStringLiteral("curve"));
    doc.add<model::Fill>(curve->shapes)->color.set(QColor(20, 160, 60));
    auto path = doc.add<model::Path>(curve->shapes);
    math::bezier::Bezier bezier;
    bezier.points().push_back(math::bezier::Point({10, 140}, {10, 140}, {40, 110}, math::bezier::Corner));
    bezier.points().push_back(math::bezier::Point({80, 140}, {60, 110}, {80, 140}, math::bezier::Corner));
    bezier.set_closed(true);
    path->closed.set(true);
    path->shape.set(bezier);
}

/// The share of pixels whose channels differ by more than @p tolerance.
inline double differing_share(const QImage& a_in, const QImage& b_in, int tolerance = 48)
{
    const QImage a = a_in.convertToFormat(QImage::Format_ARGB32);
    const QImage b = b_in.convertToFormat(QImage::Format_ARGB32).scaled(a.size());
    qint64 off = 0;
    for ( int y = 0; y < a.height(); y++ )
    {
        auto line_a = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto line_b = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for ( int x = 0; x < a.width(); x++ )
        {
            const int d = std::max({std::abs(qRed(line_a[x]) - qRed(line_b[x])), std::abs(qGreen(line_a[x]) - qGreen(line_b[x])),
                                    std::abs(qBlue(line_a[x]) - qBlue(line_b[x])), std::abs(qAlpha(line_a[x]) - qAlpha(line_b[x]))});
            if ( d > tolerance )
                off++;
        }
    }
    return double(off) / std::max<qint64>(1, qint64(a.width()) * a.height());
}

} // namespace orvanth::test
