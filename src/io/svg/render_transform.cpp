#include <cmath>

#include <QVector2D>

#include "io/svg/svg_renderer_p.hpp"
#include "model/animation/keyframe.hpp"
#include "model/transform.hpp"

namespace orvanth::io::svg {

namespace {

QString pair_text(double x, double y)
{
    return QStringLiteral("%1 %2").arg(x).arg(y);
}

/// Moves @p element into a new group put where it was; returns the group.
QDomElement wrap(QDomDocument& dom, QDomElement& element)
{
    QDomElement wrapper = dom.createElement(QStringLiteral("g"));
    QDomNode parent = element.parentNode();
    parent.insertBefore(wrapper, element);
    wrapper.appendChild(element);
    return wrapper;
}

/**
 * Adds a keyframe at @p time to @p keyframes, on the animation, where @p time falls inside one
 * of their eased stretches. A motion path has no value to sample between its nodes: the ends
 * of the range need nodes of their own.
 */
void cut_at(std::vector<std::unique_ptr<model::KeyframeBase>>& keyframes, double time)
{
    for ( std::size_t i = 0; i + 1 < keyframes.size(); i++ )
    {
        const double from = keyframes[i]->time();
        const double to = keyframes[i + 1]->time();
        // A time on a keyframe but for rounding has its node already.
        constexpr double apart = 1e-3;
        if ( !(from + apart < time && time < to - apart) )
            continue;
        const model::KeyframeTransition& transition = keyframes[i]->transition();
        if ( transition.hold() )
            return;
        auto pieces = keyframes[i]->split(keyframes[i + 1].get(), {transition.bezier_parameter((time - from) / (to - from))});
        if ( pieces.size() != 3 )
            return;
        keyframes[i] = std::move(pieces[0]);
        keyframes.insert(keyframes.begin() + std::ptrdiff_t(i) + 1, std::move(pieces[1]));
        return;
    }
}

} // namespace

void SvgRenderer::Private::transform_to_attr(QDomElement& element_, model::Transform* transform, bool auto_orient)
{
    const bool wrappers = animating() && (
        transform->position.keyframe_count() != 0 || transform->scale.keyframe_count() != 0 ||
        transform->rotation.keyframe_count() != 0 || transform->anchor_point.keyframe_count() != 0
    );

    if ( !wrappers )
    {
        const QTransform m = transform->transform_matrix(local_time(), false);
        element_.setAttribute(
            QStringLiteral("transform"),
            QStringLiteral("matrix(%1, %2, %3, %4, %5, %6)")
                .arg(m.m11()).arg(m.m12()).arg(m.m21()).arg(m.m22()).arg(m.dx()).arg(m.dy())
        );
        return;
    }

    QDomElement outer = transform_property(element_, "translate", &transform->anchor_point, [](const QVariant& v) {
        const QPointF p = v.toPointF();
        return pair_text(-p.x(), -p.y());
    });
    outer = transform_property(outer, "scale", &transform->scale, [](const QVariant& v) {
        const QVector2D s = v.value<QVector2D>();
        return pair_text(s.x(), s.y());
    });
    outer = transform_property(outer, "rotate", &transform->rotation, [](const QVariant& v) {
        return QString::number(v.toDouble());
    });
    transform_position(outer, transform, auto_orient);
}

QDomElement SvgRenderer::Private::transform_property(QDomElement& element_, const char* function, model::AnimatableBase* property,
                                                     const std::function<QString(const QVariant&)>& format)
{
    QDomElement wrapper = wrap(dom, element_);
    const QString name = QString::fromUtf8(function);

    if ( property->keyframe_count() >= 2 )
    {
        auto keyframes = split_keyframes(property);
        AnimationData data(this, {QStringLiteral("transform")}, int(keyframes.size()), [&](double t) {
            return QStringList{format(property->value(t))};
        });
        for ( const auto& keyframe : keyframes )
            data.add_keyframe(map_time(keyframe->time()), {format(keyframe->value())}, keyframe->transition());
        data.add_dom(wrapper, "animateTransform", name);
    }

    wrapper.setAttribute(QStringLiteral("transform"), QStringLiteral("%1(%2)").arg(name, format(property->value(local_time()))));
    return wrapper;
}

QDomElement SvgRenderer::Private::transform_position(QDomElement& element_, model::Transform* transform, bool auto_orient)
{
    auto& position = transform->position;
    const auto format = [](const QVariant& v) {
        const QPointF p = v.toPointF();
        return pair_text(p.x(), p.y());
    };

    bool curved = false;
    for ( int i = 0; i < position.keyframe_count(); i++ )
        curved = curved || !static_cast<const model::Keyframe<QPointF>*>(position.keyframe(i))->linear();

    // A straight motion that does not orient the content is an "animateTransform" replacing the
    // static translate. "animateMotion" adds to the element's transform instead, so a wrapper
    // that moves along a curve gets no translate of its own. Under a remapped time the keys
    // give way to a sample at each frame, which only the translate takes.
    if ( position.keyframe_count() < 2 || (!curved && !auto_orient) || remapped() )
        return transform_property(element_, "translate", &position, format);

    QDomElement wrapper = wrap(dom, element_);
    auto keyframes = split_keyframes(&position);
    cut_at(keyframes, unmap_time(ip));
    cut_at(keyframes, unmap_time(op));
    std::vector<math::bezier::Point> nodes;
    nodes.reserve(keyframes.size());
    AnimationData data(this, {QStringLiteral("path")}, int(keyframes.size()));
    for ( const auto& keyframe : keyframes )
    {
        nodes.push_back(static_cast<const model::Keyframe<QPointF>*>(keyframe.get())->point());
        // The cuts land on the ends of the range but for rounding.
        double time = map_time(keyframe->time());
        for ( double end : {ip, op} )
            if ( std::abs(time - end) < 1e-6 )
                time = end;
        data.add_keyframe(time, {QString::number(nodes.size() - 1)}, keyframe->transition());
    }
    data.add_motion_dom(wrapper, nodes, auto_orient);
    // With no key inside the range there is no motion, and the wrapper stays where the content does.
    if ( wrapper.firstChildElement(QStringLiteral("animateMotion")).isNull() )
        wrapper.setAttribute(QStringLiteral("transform"), QStringLiteral("translate(%1)").arg(format(position.value(local_time()))));
    return wrapper;
}

} // namespace orvanth::io::svg
