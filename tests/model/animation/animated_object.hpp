/*
 * Gives the animation tests one object with animated properties of several value types, some of
 * them with limits. Changes to amount are also logged as text, so a test can check which values
 * the callback received and in what order.
 */
#pragma once

#include <limits>

#include <QStringList>

#include "model/animation/animated_property.hpp"
#include "model/object.hpp"

namespace orvanth::model::test {

/// A model object with an animated property of each value type, recording its callbacks.
class Animated : public Object
{
    Q_OBJECT

public:
    // The only property here with a callback; on_amount_changed appends each value it receives to
    // callbacks.
    ORVANTH_ANIMATABLE(float, amount, 0, &Animated::on_amount_changed)
    ORVANTH_ANIMATABLE(float, opacity, 1, {}, 0, 1)
    ORVANTH_ANIMATABLE(float, rotation, 0, {}, std::numeric_limits<float>::lowest(), 360, true)
    ORVANTH_ANIMATABLE(int, count, 0)
    ORVANTH_ANIMATABLE(QColor, color, QColor(Qt::red))
    ORVANTH_ANIMATABLE(QSizeF, size, QSizeF(1, 1))
    ORVANTH_ANIMATABLE(QVector2D, scale, QVector2D(100, 100))
    ORVANTH_ANIMATABLE(QGradientStops, stops, QGradientStops{})
    ORVANTH_ANIMATABLE(QPointF, position, QPointF())
    ORVANTH_ANIMATABLE(math::bezier::Bezier, shape, math::bezier::Bezier())

public:
    explicit Animated(Document* document) : Object(document) {}

    // Grows until a test clears it; a value of 0.5 is stored as "0.5".
    QStringList callbacks;

private:
    void on_amount_changed(float value)
    {
        callbacks.push_back(QString::number(value));
    }
};

} // namespace orvanth::model::test
