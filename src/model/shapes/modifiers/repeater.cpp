#include "model/shapes/modifiers/repeater.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QScopedValueRollback>

#include "model/animation/join_animatables.hpp"
#include "model/factory.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Repeater)

namespace {

/// The opacity of the copy at @p ratio between the first and the last.
float copy_opacity_at(float start, float end, float ratio)
{
    return float(double(start) * (1 - double(ratio)) + double(end) * double(ratio));
}

/// The ratio of copy @p index between the first and the last of @p count.
float copy_ratio(int index, int count)
{
    const float steps = count == 1 ? 1.f : float(count - 1);
    return float(index) / steps;
}

/// The opacity factor of copy @p index out of @p count, fading from @p start to @p end.
float copy_opacity(float start, float end, int index, int count)
{
    return copy_opacity_at(start, end, copy_ratio(index, count));
}

/// How many copies the repeaters being painted on this thread make together, so nested ones stay bounded.
thread_local int painted_copies = 1;

int copy_count(const Repeater& repeater, FrameTime t)
{
    return std::clamp(repeater.copies.get_at(t), 0, Repeater::copy_limit);
}

/**
 * Gives @p target the transform of copy @p index: @p step applied that many times. The anchor is
 * the step's, the turn and the scale the step's taken that many times, keyframe by keyframe, and
 * the position is where that many steps take the anchor, at every keyframe of the step.
 */
void place_copy(Transform& target, const Transform& step, int index)
{
    target.anchor_point.assign_from(&step.anchor_point);
    target.rotation.assign_from(&step.rotation);
    for ( int j = 0; j < target.rotation.keyframe_count(); j++ )
        target.rotation.keyframe(j)->set(step.rotation.keyframe(j)->get() * float(index));
    target.rotation.set_value(QVariant(step.rotation.get() * float(index)));
    auto power = [index](const QVector2D& scale) {
        return QVector2D(float(std::pow(scale.x(), index)), float(std::pow(scale.y(), index)));
    };
    target.scale.assign_from(&step.scale);
    for ( int j = 0; j < target.scale.keyframe_count(); j++ )
        target.scale.keyframe(j)->set(power(step.scale.keyframe(j)->get()));
    target.scale.set(power(step.scale.get()));

    auto place_at = [&step, index](FrameTime t) {
        const QTransform matrix = step.transform_matrix(t);
        QPointF point = step.anchor_point.get_at(t);
        for ( int i = 0; i < index; i++ )
            point = matrix.map(point);
        return point;
    };
    target.position.clear_keyframes();
    target.position.set(place_at(step.position.time()));
    const JoinAnimatables joined({&step.position, &step.anchor_point, &step.rotation, &step.scale},
                                 JoinAnimatables::SkipValues);
    for ( const JoinAnimatables::Keyframe& keyframe : joined.keyframes() )
        if ( auto key = target.position.set_keyframe(keyframe.time, place_at(keyframe.time)) )
            key->set_transition(keyframe.transition());
}

} // namespace

Repeater::Repeater(Document* document)
    : StaticOverrides(document)
{
}

math::bezier::MultiBezier Repeater::process(FrameTime t, const math::bezier::MultiBezier& in) const
{
    const QTransform matrix = transform->transform_matrix(t);
    int points = 0;
    for ( const auto& bezier : in.beziers() )
        points += bezier.size();
    const int count = std::min(copy_count(*this, t), std::max(1, max_output_points / std::max(points, 1)));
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
    const int count = std::min(copy_count(*this, t), copy_limit / painted_copies);
    if ( count < 1 )
        return;
    QScopedValueRollback<int> nesting(painted_copies, painted_copies * count);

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

std::unique_ptr<ShapeElement> Repeater::to_path() const
{
    auto result = std::make_unique<Group>(document());
    result->name.set(name.get());
    result->visible.set(visible.get());
    result->locked.set(locked.get());

    // The affected list runs from the nearest element back; a copy keeps the list's own
    // order, so its stylers still come before the shapes they paint.
    auto prototype = std::make_unique<Group>(document());
    const std::vector<ShapeElement*>& elements = affected();
    for ( auto it = elements.rbegin(); it != elements.rend(); ++it )
        if ( auto converted = (*it)->to_path() )
            prototype->shapes.insert(std::move(converted), -1);

    const JoinAnimatables joined({&start_opacity, &end_opacity}, JoinAnimatables::SkipValues);
    const int count = std::clamp(copies.get(), 0, copy_limit);
    for ( int i = 0; i < count; i++ )
    {
        auto copy = prototype->clone_covariant();
        const float ratio = copy_ratio(i, count);
        copy->opacity.clear_keyframes();
        copy->opacity.set_value(QVariant(copy_opacity_at(start_opacity.get(), end_opacity.get(), ratio)));
        for ( const JoinAnimatables::Keyframe& keyframe : joined.keyframes() )
        {
            const float value = copy_opacity_at(start_opacity.get_at(keyframe.time), end_opacity.get_at(keyframe.time),
                                                ratio);
            if ( auto key = copy->opacity.set_keyframe(keyframe.time, QVariant(value)) )
                key->set_transition(keyframe.transition());
        }
        // Copies of one prototype would otherwise share the identity of every node.
        copy->refresh_uuid();
        result->shapes.insert(std::move(copy), -1);

        place_copy(*prototype->transform.get(), *transform.get(), i + 1);
    }

    result->set_time(time());
    return result;
}

float Repeater::copy_factor(int index, FrameTime t) const
{
    const int count = copy_count(*this, t);
    if ( index < 0 || index >= count )
        return 0;
    return copy_opacity(start_opacity.get_at(t), end_opacity.get_at(t), index, count);
}

int Repeater::max_copies() const
{
    int most = copies.get();
    for ( int i = 0; i < copies.keyframe_count(); i++ )
        most = std::max(most, copies.keyframe(i)->value().toInt());
    return most;
}

} // namespace orvanth::model

#include "moc_repeater.cpp"
