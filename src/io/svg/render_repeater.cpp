#include "io/svg/svg_renderer_p.hpp"
#include "model/shapes/modifiers/repeater.hpp"

namespace orvanth::io::svg {

namespace {

float copy_opacity(float start, float end, int copy, int copies)
{
    const float h = float(copy) / float(copies == 1 ? 1 : copies - 1);
    return float(start * (1 - h) + end * h);
}

QString display_text(int copy, int copies)
{
    return copy < copies ? QStringLiteral("block") : QStringLiteral("none");
}

} // namespace

void SvgRenderer::Private::write_repeater(model::Repeater* repeater, QDomElement& parent, bool force_draw)
{
    const int copies = std::min(repeater->max_copies(), model::Repeater::copy_limit);
    if ( copies < 1 )
        return;

    const QString base = id(repeater);
    QDomElement group = start_group(parent, repeater);
    write_visibility_attributes(group, repeater);

    // Each copy is a group with its display and opacity around a content group; the next copy
    // shows that content under one more step of the transform. Referring to the content, not to
    // the copy, keeps the opacities from multiplying and a hidden copy from hiding the next.
    const auto content_id = [&base](int copy) { return QStringLiteral("%1_%2_content").arg(base).arg(copy); };

    QDomElement first = element(group, "g");
    first.setAttribute(QStringLiteral("id"), base + QStringLiteral("_0"));
    write_repeater_vis(first, repeater, 0, copies);
    QDomElement first_content = element(first, "g");
    first_content.setAttribute(QStringLiteral("id"), content_id(0));
    for ( model::ShapeElement* shape : repeater->affected() )
        write_shape(first_content, shape, force_draw);

    for ( int i = 1; i < copies; i++ )
    {
        QDomElement copy = element(group, "g");
        copy.setAttribute(QStringLiteral("id"), base + QLatin1Char('_') + QString::number(i));
        write_repeater_vis(copy, repeater, i, copies);
        QDomElement content = element(copy, "g");
        content.setAttribute(QStringLiteral("id"), content_id(i));
        QDomElement use = element(content, "use");
        use.setAttribute(QStringLiteral("xlink:href"), QLatin1Char('#') + content_id(i - 1));
        transform_to_attr(use, repeater->transform.get(), false);
    }
}

void SvgRenderer::Private::write_repeater_vis(QDomElement& element_, model::Repeater* repeater, int copy, int copies)
{
    const double t = local_time();
    element_.setAttribute(QStringLiteral("display"), display_text(copy, repeater->copies.get_at(t)));
    element_.setAttribute(
        QStringLiteral("opacity"),
        num(copy_opacity(repeater->start_opacity.get_at(t), repeater->end_opacity.get_at(t), copy, copies))
    );

    if ( !animating() )
        return;

    if ( repeater->copies.keyframe_count() >= 2 )
    {
        // A copy shows from the frame the count passes it: "display" does not ease between the
        // count's keyframes, it switches once, wherever they ease.
        QStringList values;
        QStringList key_times;
        sample_steps([repeater, copy](double local) { return display_text(copy, repeater->copies.get_at(local)); },
                     values, key_times);
        if ( values.size() > 1 )
            write_steps(element_, QStringLiteral("display"), values, key_times);
    }

    model::JoinAnimatables joined = join_times({&repeater->start_opacity, &repeater->end_opacity});
    if ( joined.keyframes().size() >= 2 )
    {
        const auto sample = [repeater, copy, copies](double time) {
            return QStringList{num(copy_opacity(repeater->start_opacity.get_at(time), repeater->end_opacity.get_at(time), copy, copies))};
        };
        AnimationData data(this, {QStringLiteral("opacity")}, int(joined.keyframes().size()), sample);
        for ( const auto& keyframe : joined.keyframes() )
            data.add_keyframe(map_time(keyframe.time), sample(keyframe.time), keyframe.transition());
        data.add_dom(element_, "animate");
    }
}

} // namespace orvanth::io::svg
