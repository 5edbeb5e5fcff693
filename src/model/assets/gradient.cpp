/*
 * Builds Qt brushes from a gradient's animated points and the stops of the colour list it refers
 * to. Painting at a given time goes through brush_style, while icons use constrained_brush_style,
 * which fits the same stops to a rectangle. A change of a property or of the linked colours
 * invalidates the icon. Losing the colour list detaches the gradient from its users, and getting
 * one back attaches it again.
 */
#include "model/assets/gradient.hpp"

#include <cmath>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "model/assets/assets.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Gradient)

namespace {

/// Start angle of the conical ramp previews show.
constexpr double preview_conical_angle = 2;

} // namespace

Gradient::Gradient(Document* document)
    : BrushStyle(document)
{
}

QString Gradient::gradient_type_name(GradientType type)
{
    switch ( type )
    {
        case Linear: return tr("Linear");
        case Radial: return tr("Radial");
        case Conical: return tr("Conical");
    }
    return {};
}

QString Gradient::type_name_human() const
{
    return tr("%1 Gradient").arg(gradient_type_name(type.get()));
}

QGradientStops Gradient::stops_at(double time) const
{
    // A gradient without a colour list has no stops to give, so callers get an empty list.
    if ( GradientColors* list = colors.get() )
        return list->colors.get_at(time);
    return {};
}

namespace {

/**
 * Colour and opacity of the stops blend apart, as SVG and Lottie players blend them: a fade
 * from transparent white to black passes through grey, not through translucent black.
 */
QBrush component_brush(QGradient& gradient, const QGradientStops& stops)
{
    gradient.setStops(stops);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    return QBrush(gradient);
}

} // namespace

QBrush Gradient::brush_style(double time) const
{
    const QPointF start = start_point.get_at(time);
    const QPointF end = end_point.get_at(time);

    if ( type.get() == Conical )
    {
        // Qt measures conical angles counter-clockwise while y grows downwards, hence the minus
        // sign: from (0, 0) to (0, 10) atan2 gives 90 degrees and the gradient gets -90, which
        // points down.
        const double angle = -std::atan2(end.y() - start.y(), end.x() - start.x()) * 180 / M_PI;
        QConicalGradient gradient(start, angle);
        return component_brush(gradient, stops_at(time));
    }
    if ( type.get() == Radial )
    {
        // The circle is centred on the start point and reaches the end point; the highlight serves
        // as Qt's focal point.
        QRadialGradient gradient(start, radius(time), highlight.get_at(time));
        return component_brush(gradient, stops_at(time));
    }
    QLinearGradient gradient(start, end);
    return component_brush(gradient, stops_at(time));
}

QBrush Gradient::constrained_brush_style(double time, const QRectF& bounds) const
{
    if ( type.get() == Conical )
    {
        QConicalGradient gradient(bounds.center(), preview_conical_angle);
        gradient.setStops(stops_at(time));
        return QBrush(gradient);
    }
    if ( type.get() == Radial )
    {
        QRadialGradient gradient(bounds.center(), bounds.width() / 2);
        gradient.setStops(stops_at(time));
        return QBrush(gradient);
    }
    // Runs along the top edge, so colours vary from left to right only: bounds at (10, 20), 100
    // wide, give a ramp from (10, 20) to (110, 20).
    QLinearGradient gradient(bounds.topLeft(), QPointF(bounds.left() + bounds.width(), bounds.top()));
    gradient.setStops(stops_at(time));
    return QBrush(gradient);
}

void Gradient::fill_icon(QPixmap& icon) const
{
    // Clearing first matters because translucent stops blend with what the pixmap already holds.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    const QRectF rect = icon.rect();
    painter.fillRect(rect, constrained_brush_style(time(), rect));
}

double Gradient::radius(double t) const
{
    const QPointF delta = end_point.get_at(t) - start_point.get_at(t);
    return std::hypot(delta.x(), delta.y());
}

std::vector<DocumentNode*> Gradient::valid_refs() const
{
    if ( !document() )
        return {};
    return document()->assets()->gradient_colors->values.valid_reference_values(false);
}

bool Gradient::is_valid_ref(DocumentNode* node) const
{
    // Null is accepted so that the reference can be cleared, as remove_if_unused does.
    if ( !node )
        return true;
    return document() && document()->assets()->gradient_colors->values.is_valid_reference_value(node, false);
}

void Gradient::on_ref_changed(GradientColors* new_use, GradientColors* old_use)
{
    if ( new_use )
    {
        // Undoing the loss of the colour list gives the fills their gradient back too.
        if ( detached_for_colors )
        {
            detached_for_colors = false;
            attach();
        }
    }
    else
    {
        // Has to be read before detach() lets go of the users; a gradient that had none is not
        // attached again later.
        detached_for_colors = has_users();
        detach();
    }
    // The signal takes the old list first, the reverse of this method's parameters.
    Q_EMIT colors_changed_from(old_use, new_use);
}

void Gradient::on_ref_visual_changed()
{
    // The icon shows the stops too: draw it again on the next request.
    invalidate_icon();
}

void Gradient::on_property_changed(const BaseProperty*)
{
    invalidate_icon();
}

bool Gradient::remove_if_unused(bool)
{
    // The argument is ignored, so an unused gradient goes even outside a clean-up.
    if ( has_users() || !document() )
        return false;
    command::UndoMacroGuard guard(tr("Remove %1").arg(object_name()), document());
    colors.set_undoable(QVariant(), true);
    push_command(new command::RemoveObject<Gradient>(this, &document()->assets()->gradients->values));
    return true;
}

} // namespace orvanth::model

#include "moc_gradient.cpp"
