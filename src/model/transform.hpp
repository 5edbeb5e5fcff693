#pragma once

#include <QPointF>
#include <QTransform>
#include <QVector2D>

#include "model/animation/animated_property.hpp"
#include "model/object.hpp"

namespace orvanth::model {

/// Anchor point, position, scale and rotation of a node, and the matrix they make.
class Transform : public Object
{
    Q_OBJECT
    ORVANTH_OBJECT(Transform)

    /// The point of the node that position places and about which it scales and rotates.
    ORVANTH_ANIMATABLE(QPointF, anchor_point, QPointF())
    ORVANTH_ANIMATABLE(QPointF, position, QPointF())
    ORVANTH_ANIMATABLE(QVector2D, scale, QVector2D(1, 1))
    /// Degrees, clockwise on screen; unbounded and never wrapped.
    ORVANTH_ANIMATABLE(float, rotation, 0, {}, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max())

public:
    explicit Transform(Document* document);

    /**
     * Translate by the position, rotate, scale, then move the anchor point to the origin;
     * with @p auto_orient the node is first turned along its motion path.
     */
    QTransform transform_matrix(FrameTime t, bool auto_orient = false) const;
    /// Decomposes @p matrix into position, rotation and scale, without undo; the anchor point stays.
    void set_transform_matrix(const QTransform& matrix);
    void copy(Transform* other);

    QString type_name_human() const override;

    /// Moves every value to @p time with the owner told once, however many of them are animated.
    void set_time(FrameTime time) override;

    /**
     * Calls @p method of @p owner, the node holding this transform, on every change of a
     * value, before anything connected to property_changed hears of it. A connection costs
     * a few hundred bytes, and a drawing holds a transform for each of its many groups.
     */
    template<class Owner, void (Owner::*method)()>
    void report_changes_to(Owner* owner)
    {
        owner_ = owner;
        report_ = [](Object* reported) { (static_cast<Owner*>(reported)->*method)(); };
    }

    /**
     * Runs @p edit, which sets values of this transform, with the owner told once when it
     * ends instead of after each value: a group's report walks all it holds, and a matrix
     * is set as three values. Listeners of property_changed still hear every value.
     */
    template<class Edit>
    void change_together(Edit&& edit)
    {
        if ( holding_ )
        {
            edit();
            return;
        }
        holding_ = true;
        edit();
        holding_ = false;
        if ( held_ )
        {
            held_ = false;
            if ( report_ )
                report_(owner_);
        }
    }

protected:
    void on_property_changed(const BaseProperty* property) override;

private:
    Object* owner_ = nullptr;
    void (*report_)(Object* owner) = nullptr;
    /// Inside change_together(), and whether a value changed there.
    bool holding_ = false;
    bool held_ = false;
};

} // namespace orvanth::model
