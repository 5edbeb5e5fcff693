/*
 * Turns position, rotation, scale and anchor point at a given time into one matrix, and splits a
 * matrix back into the first three. Property changes arrive in on_property_changed, which reports
 * them to the owner or, while holding_ is set, only marks held_.
 */
#include "model/transform.hpp"

#include <algorithm>
#include <cmath>

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Transform)

namespace {

double degrees(double radians)
{
    return radians * 180 / M_PI;
}

/// acos of a ratio that rounding may have pushed just past ±1.
double safe_acos(double ratio)
{
    return std::acos(std::clamp(ratio, -1.0, 1.0));
}

} // namespace

Transform::Transform(Document* document)
    : Object(document)
{
}

void Transform::on_property_changed(const BaseProperty*)
{
    if ( holding_ )
        held_ = true;
    else if ( report_ )
        report_(owner_);
}

QTransform Transform::transform_matrix(FrameTime t, bool auto_orient) const
{
    std::optional<QPointF> direction;
    if ( auto_orient )
        direction = position.derivative_at(t);

    const QPointF anchor = anchor_point.get_at(t);
    const QPointF pos = position.get_at(t);
    const float angle = rotation.get_at(t);
    const QVector2D factors = scale.get_at(t);

    QTransform matrix;
    // QTransform applies later calls to a point first. Without auto_orient, anchor (10, 0),
    // position (100, 50), scale 2 and no rotation take point (15, 0) to (5, 0), (10, 0) and then
    // (110, 50).
    matrix.translate(pos.x(), pos.y());
    matrix.rotate(angle);
    matrix.scale(factors.x(), factors.y());
    matrix.translate(-anchor.x(), -anchor.y());
    if ( auto_orient && direction )
        matrix.rotate(degrees(std::atan2(direction->y(), direction->x())));
    return matrix;
}

void Transform::set_transform_matrix(const QTransform& matrix)
{
    const double a = matrix.m11();
    const double b = matrix.m12();
    const double c = matrix.m21();
    const double d = matrix.m22();
    const double det = a * d - c * b;

    double sx = 0;
    double sy = 0;
    double angle = 0;
    if ( a != 0 || b != 0 )
    {
        // The first row is the scaled cosine and sine, so its length is sx. For a 0, b 2, c -3, d
        // 0 this gives sx 2, angle 90, det 6 and sy 3.
        sx = std::sqrt(a * a + b * b);
        angle = degrees(safe_acos(a / sx));
        // acos only covers 0 to 180 degrees; a negative sine means the turn goes the other way.
        if ( b < 0 )
            angle = -angle;
        // sx is positive here, so a mirrored matrix, whose determinant is negative, shows up as a
        // negative sy.
        sy = det / sx;
    }
    else if ( c != 0 || d != 0 )
    {
        sy = std::sqrt(c * c + d * d);
        const double sign = d < 0 ? -1 : 1;
        angle = -(90 + sign * degrees(safe_acos(c / sy)));
        sx = det / sy;
    }
    // A matrix that collapses everything keeps no rotation and scales to nothing.

    change_together([&] {
        position.set(QPointF(matrix.dx(), matrix.dy()));
        rotation.set_value(QVariant::fromValue(float(angle)));
        scale.set(QVector2D(float(sx), float(sy)));
    });
}

void Transform::copy(Transform* other)
{
    other->clone_into(this);
}

void Transform::set_time(FrameTime time)
{
    change_together([this, time] { Object::set_time(time); });
}

QString Transform::type_name_human() const
{
    return tr("Transform");
}

} // namespace orvanth::model

#include "moc_transform.cpp"
