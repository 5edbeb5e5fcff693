#pragma once

#include <QPointF>

#include "model/animation/animated_property.hpp"
#include "model/assets/brush_style.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/property/reference_property.hpp"

namespace orvanth::model {

/// A linear, radial or conical gradient painting the stops of a shared colour list.
class Gradient : public BrushStyle
{
    Q_OBJECT
    ORVANTH_OBJECT(Gradient)

public:
    enum GradientType
    {
        Linear = 1,
        Radial = 2,
        Conical = 3,
    };
    Q_ENUM(GradientType)

    ORVANTH_PROPERTY_REFERENCE(GradientColors, colors, &Gradient::valid_refs, &Gradient::is_valid_ref, &Gradient::on_ref_changed)
    ORVANTH_PROPERTY(GradientType, type, Linear, {}, {}, PropertyTraits::Visual)
    ORVANTH_ANIMATABLE(QPointF, start_point, QPointF())
    ORVANTH_ANIMATABLE(QPointF, end_point, QPointF())
    /// The focal point of a radial gradient.
    ORVANTH_ANIMATABLE(QPointF, highlight, QPointF())

public:
    explicit Gradient(Document* document);

    static QString gradient_type_name(GradientType type);

    QString type_name_human() const override;
    QBrush brush_style(double time) const override;
    /// The stops at @p time laid over @p bounds, whatever the gradient's own points.
    QBrush constrained_brush_style(double time, const QRectF& bounds) const override;
    void fill_icon(QPixmap& icon) const override;
    /// Drops the colour list first, then leaves the gradient list, as one undo step.
    bool remove_if_unused(bool clean_up) override;

    Q_INVOKABLE double radius(double t) const;

Q_SIGNALS:
    void colors_changed_from(orvanth::model::GradientColors* old_use, orvanth::model::GradientColors* new_use);

protected:
    void on_property_changed(const BaseProperty* property) override;

private:
    std::vector<DocumentNode*> valid_refs() const;
    bool is_valid_ref(DocumentNode* node) const;
    void on_ref_changed(GradientColors* new_use, GradientColors* old_use);
    /// The colour list tells its gradients of new stops through their link to it.
    friend class GradientColors;
    void on_ref_visual_changed();
    QGradientStops stops_at(double time) const;

    /// The gradient detached its own users when it lost its colour list: they come back with it.
    bool detached_for_colors = false;
};

} // namespace orvanth::model
