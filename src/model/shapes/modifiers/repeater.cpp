#include "model/shapes/modifiers/repeater.hpp"

#include <algorithm>

#include <QPainter>

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Repeater)

namespace {

/// The opacity factor of copy @p index out of @p count, fading from @p start to @p end.
float copy_opacity(float start, float end, int index, int count)
{
    const float steps = count == 1 ? 1.f : float(count - 1);
    const float ratio = float(index) / steps;
    return float(double(start) * (1 - double(ratio)) + double(end) * double(ratio));
}

int copy_count(const Repeater& repeater, FrameTime t)
{
    return std::clamp(repeater.copies.get_at(t), 0, Repeater::copy_limit);
}

} // namespace

Repeater::Repeater(Document* document)
    : StaticOverrides(document)
{
}

math::bezier::MultiBezier Repeater::process(FrameTime t, const math::bezier::MultiBezier& in) const
{
    const QTransform matrix = transform->transform_matrix(t);
    const int count = copy_count(*this, t);
    math::bezier::MultiBezier out;
    math::bezier::MultiBezier copy = in;
    for ( int i = 0; i < count; i++ )
    {
        out.beziers().insert(out.beziers().end(), copy.beziers().begin(), copy.beziers().end());
        copy.transform(matrix);
    }
    return out;
}

void Repeater::on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier*) const
{
    const int count = copy_count(*this, t);
    if ( count < 1 )
        return;

    const QTransform matrix = transform->transform_matrix(t);
    const float start = start_opacity.get_at(t);
    const float end = end_opacity.get_at(t);
    // Each copy fades from the inherited opacity, as the converted groups do.
    const double inherited = painter->opacity();
    for ( int i = 0; i < count; i++ )
    {
        painter->setOpacity(inherited * copy_opacity(start, end, i, count));
        for ( ShapeElement* element : affected() )
            if ( element->visible.get() )
                element->paint(painter, t, mode, nullptr);
        painter->setTransform(matrix, true);
    }
}

int Repeater::max_copies() const
{
    int most = copies.get();
    for ( int i = 0; i < copies.keyframe_count(); i++ )
        most = std::max(most, copies.keyframe(i)->value().toInt());
    return most;
}

} // namespace orvanth::model
