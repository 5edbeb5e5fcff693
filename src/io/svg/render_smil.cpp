/*
 * Writes properties as static attributes and as SMIL animations. write_property and
 * write_properties set the attribute for the current time, feed keyframes in time order to an
 * AnimationData and finish with add_dom. AnimationData cuts the keys to the exported range from ip
 * to op, splitting easings at its edges, or samples frames within text budgets kept in the parent.
 * Its lists grow in step through record, and close_range must run once, just before writing, to
 * give them the lengths SMIL expects. add_motion_dom turns recorded node indices into movement
 * along a path.
 */
#include <algorithm>

#include <QColor>
#include <QPointF>

#include "io/svg/svg_renderer_p.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/math/bezier/length_data.hpp"

namespace orvanth::io::svg {

// The three extra places are a reservation and not a limit, as held keys can add more.
// add_keyframe checks for an empty sampler and then leaves out the keys it would have to compute
// at the edges of the range.
SvgRenderer::Private::AnimationData::AnimationData(Private* parent, const QStringList& attribute_names, int keyframe_count, Sampler sampler)
    : parent(parent), sampler(std::move(sampler)), remapped(parent->remapped())
{
    attributes.reserve(attribute_names.size());
    for ( const QString& name : attribute_names )
    {
        attributes.push_back({name, {}});
        attributes.back().values.reserve(keyframe_count + 3);
    }
    key_times.reserve(keyframe_count + 3);
    key_splines.reserve(keyframe_count + 3);
}

// Gives the two control points as x1 y1 x2 y2, the form of one keySplines entry.
QString SvgRenderer::Private::AnimationData::key_spline(const model::KeyframeTransition& transition)
{
    // SMIL refuses control points outside the unit square; easings that overshoot are
    // cut at their turning points before they get here, so clamping only removes rounding.
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QStringLiteral("%1 %2 %3 %4")
        .arg(unit(transition.before().x()), 0, 'f')
        .arg(unit(transition.before().y()), 0, 'f')
        .arg(unit(transition.after().x()), 0, 'f')
        .arg(unit(transition.after().y()), 0, 'f');
}

// Does not clamp, so callers pass only times from ip to op. With ip 10 and op 110, time 60 gives
// 0.500000.
QString SvgRenderer::Private::AnimationData::time_text(double time) const
{
    return QString::number((time - parent->ip) / (parent->op - parent->ip), 'f', 6);
}

// Takes a time on the exported timeline, like add_keyframe, and maps it back because the sampler
// works in local time.
QStringList SvgRenderer::Private::AnimationData::sample(double time) const
{
    return sampler(parent->unmap_time(time));
}

// Each key gets a spline for the stretch that follows it, which is one more than SMIL wants in the
// end; close_range evens that out.
void SvgRenderer::Private::AnimationData::record(const QString& key_time, const QString& spline, const QStringList& values)
{
    key_times.push_back(key_time);
    key_splines.push_back(spline);
    for ( int i = 0; i < int(attributes.size()) && i < values.size(); i++ )
        attributes[i].values.push_back(values[i]);
}

// Expects keys in ascending time. Keys before ip are only remembered, the first one past op closes
// the range, and later ones are dropped through ended. last, hold and last_transition describe the
// latest recorded key, so that the next call can finish the stretch it began.
void SvgRenderer::Private::AnimationData::add_keyframe(double time, const QStringList& values, const model::KeyframeTransition& transition)
{
    static const QString linear = QStringLiteral("0 0 1 1");
    const double ip = parent->ip;
    const double op = parent->op;

    if ( ended || samples_frames() )
        return;

    if ( time < ip )
    {
        // Remembered so that the first key inside the range can start mid-way on its easing.
        has_before = true;
        // Each earlier key overwrites the one before it, which leaves the key nearest to ip.
        before_time = time;
        before_transition = transition;
        return;
    }

    if ( time > op )
    {
        ended = true;
        if ( !sampler )
            return;
        if ( !recorded )
        {
            // The whole range lies inside one stretch of the animation.
            if ( has_before )
            {
                // With ip 0, op 100 and keys at -50 and 150, r0 is 0.25 and r1 is 0.75. The first
                // split drops the quarter before ip. The second ratio is relative to what remains,
                // 0.5 / 0.75, so two thirds of that piece are kept.
                const double span = time - before_time;
                const double r0 = (ip - before_time) / span;
                const double r1 = (op - before_time) / span;
                model::KeyframeTransition piece = before_transition;
                if ( !piece.hold() )
                    piece = piece.split(r0).second.split((r1 - r0) / (1 - r0)).first;
                record(QStringLiteral("0"), piece.hold() ? linear : key_spline(piece), sample(ip));
                record(time_text(op), linear, piece.hold() ? sample(ip) : sample(op));
            }
            else
            {
                record(QStringLiteral("0"), linear, values);
            }
            // With last at op, close_range adds no further key.
            last = op;
            recorded = true;
            return;
        }
        if ( last < op && !hold )
        {
            // Cut the last stretch where the range ends.
            const double ratio = (op - last) / (time - last);
            // The spline of the latest key described the whole way to the key outside the range.
            // With last 80, op 100 and time 120 the ratio is 0.5, so the first half of the easing
            // replaces it.
            key_splines.back() = key_spline(last_transition.split(ratio).first);
            record(time_text(op), linear, sample(op));
            last = op;
        }
        // A held value needs no cut, as close_range repeats it at the end of the range.
        return;
    }

    if ( !recorded )
    {
        // A first key exactly at ip needs no added start key and skips both branches.
        if ( has_before && sampler && time > ip )
        {
            // The range starts inside the stretch from an earlier keyframe.
            if ( before_transition.hold() )
            {
                record(QStringLiteral("0"), linear, sample(ip));
                last = ip;
                // Marking the start as held makes the step below keep this value until just before
                // the current key.
                hold = true;
            }
            else
            {
                // With an earlier key at -20, ip 0 and time 20 the ratio is 0.5, and the second
                // half of the easing runs from the start of the range to this key.
                const double ratio = (ip - before_time) / (time - before_time);
                record(QStringLiteral("0"), key_spline(before_transition.split(ratio).second), sample(ip));
                last = ip;
                hold = false;
            }
            recorded = true;
        }
        else if ( time > ip )
        {
            // The animation holds the first value from the start of the range.
            record(QStringLiteral("0"), linear, values);
            recorded = true;
        }
    }

    // Spline mode cannot jump, so a held value is repeated one frame before the next key and
    // changes within that frame: held from 10 to 20, it gets a key at 19. Keys no more than a
    // frame apart leave no room for this.
    if ( recorded && hold && time > last + 1 )
    {
        QStringList previous;
        for ( const auto& attribute : attributes )
            previous.push_back(attribute.values.isEmpty() ? QString() : attribute.values.back());
        record(time_text(time - 1), linear, previous);
    }

    record(time_text(time), key_spline(transition), values);
    recorded = true;
    last = time;
    hold = transition.hold();
    last_transition = transition;
}

// SMIL wants one spline fewer than key times. Padding adds a time and values but no spline; if the
// last key is already at op, its spline is removed, as no stretch follows it. Three keys ending at
// op leave three times and two splines. A second call would upset that balance.
bool SvgRenderer::Private::AnimationData::close_range()
{
    if ( last < parent->op )
    {
        // The last value holds to the end of the range.
        key_times.push_back(QStringLiteral("1"));
        for ( auto& attribute : attributes )
            if ( !attribute.values.isEmpty() )
                attribute.values.push_back(attribute.values.back());
        return true;
    }
    key_splines.pop_back();
    return false;
}

void SvgRenderer::Private::AnimationData::record_frames()
{
    std::vector<double> all = parent->frame_times();
    all.push_back(parent->op);
    // Every frame while the file can take them; else every step-th, the step as wide as the
    // text seen so far tells. The range's ends are always written.
    std::size_t step = 1;
    // The loop ends at the latest when step reaches all.size(): at most the two ends of the range
    // are sampled then, and record_times is told to finish whatever the budget.
    for ( ;; )
    {
        std::vector<double> times;
        for ( std::size_t i = 0; i + 1 < all.size(); i += step )
            times.push_back(all[i]);
        times.push_back(all.back());
        const double done = record_times(times, step >= all.size());
        if ( done >= 1 )
            break;
        // If the first try reaches 0.5 of the range, the next step is 2.4 rounded up to 3. The
        // lower bound on done avoids a division by zero when no text is left.
        parent->sampled_sparsely = true;
        // A little wider than the rate seen asks, so that the next try is the last.
        step = std::min(all.size(), std::size_t(std::ceil(1.2 * double(step) / std::max(done, 1e-6))));
    }
    // The last time sampled is op, so close_range has a spline to remove and no key to add.
    last = parent->op;
    hold = false;
    recorded = true;
    ended = true;
}

// Records the given times, which must not be empty, unless that overruns a budget: kept_text
// counts the keys written, sampled_text also the samples dropped. Returns 1 when finished, else an
// estimate below 1 of the share that would fit. Lists left by an abandoned try are cleared by the
// next one.
double SvgRenderer::Private::AnimationData::record_times(const std::vector<double>& times, bool whatever_it_takes)
{
    static const QString linear = QStringLiteral("0 0 1 1");
    key_times.clear();
    key_splines.clear();
    for ( auto& attribute : attributes )
        attribute.values.clear();

    // Keys, splines and separators beside the values.
    constexpr double key_text = 20;
    double kept_text = 0;
    double sampled_text = 0;
    // A frame between two that show the same as it adds nothing to a linear animation.
    QStringList previous;
    QStringList current = sample(times[0]);
    for ( std::size_t i = 0; i < times.size(); i++ )
    {
        QStringList next = i + 1 < times.size() ? sample(times[i + 1]) : QStringList();
        double text = key_text;
        for ( const QString& value : current )
            text += double(value.size()) + 2;
        sampled_text += text;
        // Of the values 5, 5, 5, 8 only the second is dropped. The third must stay, or the change
        // to 8 would start too early.
        const bool between_equals = i > 0 && i + 1 < times.size() && current == previous && current == next;
        if ( !between_equals )
        {
            record(time_text(times[i]), linear, current);
            kept_text += text;
        }
        if ( !whatever_it_takes && (kept_text > parent->kept_text_left || sampled_text > parent->sampled_text_left) )
        {
            // How much of the range the text left would reach at this rate.
            const double reach = std::min(parent->kept_text_left / kept_text, parent->sampled_text_left / sampled_text);
            // Stopping at the 50th of 200 times, with 9000 left against 10000 used, returns 0.25
            // times 0.9, or 0.225. kept_text is not 0 here, because the first time is always kept.
            return double(i + 1) / double(times.size()) * reach;
        }
        previous = std::move(current);
        current = std::move(next);
    }
    // Only a finished run is charged, so abandoned tries cost nothing. A forced run may use more
    // than was left, hence the floor at 0.
    parent->kept_text_left = std::max(0.0, parent->kept_text_left - kept_text);
    parent->sampled_text_left = std::max(0.0, parent->sampled_text_left - sampled_text);
    return 1;
}

// Reads the values of the first attribute as indices into nodes and draws one path segment from
// each key to the next.
void SvgRenderer::Private::AnimationData::add_motion_dom(QDomElement& element, const std::vector<math::bezier::Point>& nodes, bool auto_orient)
{
    if ( !recorded || attributes.empty() || nodes.empty() )
        return;
    // This may repeat the last index, which then becomes a segment of no length below.
    close_range();

    QString path;
    QStringList key_points;
    std::vector<double> cumulative;
    double length = 0;
    int previous = -1;
    for ( const QString& value : attributes[0].values )
    {
        const int index = std::clamp(value.toInt(), 0, int(nodes.size()) - 1);
        const math::bezier::Point& node = nodes[index];
        if ( previous == -1 )
        {
            path = QStringLiteral("M %1,%2").arg(node.pos.x()).arg(node.pos.y());
        }
        else
        {
            // Staying on a node is a segment of no length, so that every key has its vertex.
            const bool moves = index != previous;
            const QPointF out = moves ? nodes[previous].tan_out : nodes[previous].pos;
            const QPointF in = moves ? node.tan_in : node.pos;
            path += QStringLiteral(" C %1,%2 %3,%4 %5,%6")
                .arg(out.x()).arg(out.y()).arg(in.x()).arg(in.y()).arg(node.pos.x()).arg(node.pos.y());
            if ( moves )
                length += math::bezier::LengthData(
                    math::bezier::CubicBezierSolver<QPointF>(nodes[previous].pos, out, in, node.pos), 20
                ).length();
        }
        // Segments of length 30 and 10 give the sums 0, 30 and 40, and so the key points 0, 0.75
        // and 1.
        cumulative.push_back(length);
        previous = index;
    }
    // Browsers spread a path over its length, not over its vertices: keyPoints tie each key to its node.
    for ( double at : cumulative )
        key_points.push_back(QString::number(length > 0 ? std::clamp(at / length, 0.0, 1.0) : 0.0, 'f', 6));

    QDomElement animation = parent->element(element, "animateMotion");
    animation.setAttribute(QStringLiteral("begin"), QString::number(parent->ip / parent->fps, 'f', 6));
    animation.setAttribute(QStringLiteral("dur"), QString::number((parent->op - parent->ip) / parent->fps, 'f', 6));
    // animateMotion is paced by default, which ignores key times, so the mode has to be named.
    animation.setAttribute(QStringLiteral("calcMode"), QStringLiteral("spline"));
    animation.setAttribute(QStringLiteral("path"), path);
    if ( auto_orient )
        animation.setAttribute(QStringLiteral("rotate"), QStringLiteral("auto"));
    animation.setAttribute(QStringLiteral("keyPoints"), key_points.join(QStringLiteral("; ")));
    animation.setAttribute(QStringLiteral("keyTimes"), key_times.join(QStringLiteral("; ")));
    animation.setAttribute(QStringLiteral("keySplines"), key_splines.join(QStringLiteral("; ")));
    animation.setAttribute(QStringLiteral("repeatCount"), QStringLiteral("indefinite"));
}

void SvgRenderer::Private::AnimationData::add_dom(QDomElement& element, const char* tag, const QString& type)
{
    if ( samples_frames() )
        record_frames();
    else if ( !recorded )
    {
        // Every keyframe lies before the range: the value there stays for the whole range.
        if ( !has_before || !sampler )
            return;
        // One sample is enough: with last at ip, close_range repeats it at key time 1.
        record(QStringLiteral("0"), QStringLiteral("0 0 1 1"), sample(parent->ip));
        last = parent->ip;
    }

    close_range();

    const QString key_time_text = key_times.join(QStringLiteral("; "));
    const QString spline_text = key_splines.join(QStringLiteral("; "));
    const QString begin = QString::number(parent->ip / parent->fps, 'f', 6);
    const QString dur = QString::number((parent->op - parent->ip) / parent->fps, 'f', 6);

    // An animation element drives a single attribute. Sharing the same times and splines keeps
    // attributes such as x and y in step.
    for ( const auto& attribute : attributes )
    {
        QDomElement animation = parent->element(element, tag);
        animation.setAttribute(QStringLiteral("begin"), begin);
        animation.setAttribute(QStringLiteral("dur"), dur);
        animation.setAttribute(QStringLiteral("attributeName"), attribute.attribute);
        animation.setAttribute(QStringLiteral("calcMode"), QStringLiteral("spline"));
        animation.setAttribute(QStringLiteral("values"), attribute.values.join(QStringLiteral("; ")));
        animation.setAttribute(QStringLiteral("keyTimes"), key_time_text);
        animation.setAttribute(QStringLiteral("keySplines"), spline_text);
        animation.setAttribute(QStringLiteral("repeatCount"), QStringLiteral("indefinite"));
        if ( !type.isEmpty() )
            animation.setAttribute(QStringLiteral("type"), type);
    }
}

QString SvgRenderer::Private::value_text(const QVariant& value)
{
    // Colours as #rrggbb: the alpha goes into the matching opacity attribute.
    if ( value.userType() == QMetaType::QColor )
        return value.value<QColor>().name();
    if ( value.userType() == QMetaType::Float || value.userType() == QMetaType::Double )
        return num(value.toDouble());
    return value.toString();
}

// The static value is written first and is all that remains for a still or for a property with at
// most one key.
void SvgRenderer::Private::write_property(QDomElement& element, model::AnimatableBase* property, const QString& attribute)
{
    element.setAttribute(attribute, value_text(property->value(local_time())));

    if ( !animating() || property->keyframe_count() <= 1 )
        return;

    auto keyframes = split_keyframes(property);
    AnimationData data(this, {attribute}, int(keyframes.size()), [property](double t) {
        return QStringList{value_text(property->value(t))};
    });
    // Key times are handed over on the exported timeline, while the sampler above is asked in
    // local time.
    for ( const auto& keyframe : keyframes )
        data.add_keyframe(map_time(keyframe->time()), {value_text(keyframe->value())}, keyframe->transition());
    data.add_dom(element, "animate");
}

// The callback receives the values in the order of properties and must return texts in the order
// of attributes. This suits attributes that depend on more than one property, such as a
// rectangle's corner.
void SvgRenderer::Private::write_properties(QDomElement& element, std::vector<const model::AnimatableBase*> properties,
                                            const QStringList& attributes, const PropertiesCallback& callback)
{
    model::JoinedAnimatable joined(
        std::move(properties),
        [](const std::vector<QVariant>& values) { return QVariant::fromValue(values); },
        animating() ? model::JoinAnimatables::Normal : model::JoinAnimatables::SkipKeyframes
    );

    const QStringList current = callback(joined.join().value_at(local_time()));
    for ( int i = 0; i < attributes.size() && i < current.size(); i++ )
        element.setAttribute(attributes[i], current[i]);

    if ( !animating() || joined.keyframe_count() <= 1 )
        return;

    auto keyframes = split_keyframes(&joined);
    const model::JoinAnimatables& join = joined.join();
    // The sampler refers to join, which belongs to joined, so data has to be finished while joined
    // still exists.
    AnimationData data(this, attributes, int(keyframes.size()), [&join, &callback](double t) {
        return callback(join.value_at(t));
    });
    // The joined value is only the list of raw values in a QVariant, so the texts are computed
    // from join at each key time.
    for ( const auto& keyframe : keyframes )
        data.add_keyframe(map_time(keyframe->time()), callback(join.value_at(keyframe->time())), keyframe->transition());
    data.add_dom(element, "animate");
}

QStringList SvgRenderer::Private::callback_point(const std::vector<QVariant>& values)
{
    return callback_point_result(values[0].toPointF());
}

QStringList SvgRenderer::Private::callback_point_result(const QPointF& point)
{
    return {num(point.x()), num(point.y())};
}

// Values are left out because write_path computes its geometry itself and needs only times and
// easings.
model::JoinAnimatables SvgRenderer::Private::join_times(std::vector<const model::AnimatableBase*> properties)
{
    return model::JoinAnimatables(std::move(properties), model::JoinAnimatables::SkipValues);
}

} // namespace orvanth::io::svg
