/*
 * Presents a group of joined properties as one animated property: each joined keyframe gets a
 * wrapper, and values pass through the converter. The wrappers and their clones hold raw pointers
 * to the view and into its joined list, so the view must outlive them and that list must not be
 * refilled.
 */
#include "model/animation/joined_animatable.hpp"

namespace orvanth::model {

JoinedAnimatable::Keyframe::Keyframe(const JoinedAnimatable* parent, const JoinAnimatables::Keyframe* joined)
    : KeyframeBase(joined->time), parent(parent), joined(joined)
{
    set_transition(joined->transition());
}

JoinedAnimatable::Keyframe::Keyframe(const JoinedAnimatable* parent, FrameTime time)
    : KeyframeBase(time), parent(parent)
{
}

QVariant JoinedAnimatable::Keyframe::value() const
{
    // A join without recorded values answers from the sources themselves.
    if ( joined && joined->values.size() == parent->joined.properties().size() )
        return parent->converter(joined->values);
    // Keyframes made by a split also end here, as they have no joined entry; the sources are read
    // on each call.
    return parent->converter(parent->joined.value_at(time()));
}

std::unique_ptr<KeyframeBase> JoinedAnimatable::Keyframe::do_clone() const
{
    if ( joined )
        return std::make_unique<Keyframe>(parent, joined);
    return std::make_unique<Keyframe>(parent, time());
}

// The cast is unchecked, so the other keyframe must also come from a JoinedAnimatable. The
// splitter owns neither end.
std::unique_ptr<KeyframeBase::KeyframeSplitter> JoinedAnimatable::Keyframe::splitter(const KeyframeBase* other) const
{
    return std::make_unique<Splitter>(this, static_cast<const Keyframe*>(other));
}

std::unique_ptr<KeyframeBase> JoinedAnimatable::Keyframe::Splitter::left(const QPointF& point) const
{
    // Only x matters, as the value comes from the sources: between 10 and 30, an x of 0.25 cuts at
    // 15.
    return std::make_unique<Keyframe>(start->parent, start->time() * (1 - point.x()) + end->time() * point.x());
}

std::unique_ptr<KeyframeBase> JoinedAnimatable::Keyframe::Splitter::right(const QPointF& point) const
{
    // Both sides of a cut share its time, but the caller gets a separate object for each.
    return left(point);
}

std::unique_ptr<KeyframeBase> JoinedAnimatable::Keyframe::Splitter::last() const
{
    return end->clone();
}

JoinedAnimatable::JoinedAnimatable(std::vector<const AnimatableBase*> sources, Converter converter, int flags)
    : AnimatableBase(nullptr, QString(), PropertyTraits()),
      joined(std::move(sources), flags),
      converter(std::move(converter))
{
    // The joined list is complete by now, so pointers to its elements stay valid. With
    // SkipKeyframes it is empty and the view has no keyframes, yet value() still works.
    keyframes.reserve(joined.keyframes().size());
    for ( const auto& kf : joined.keyframes() )
        keyframes.push_back(std::make_unique<Keyframe>(this, &kf));
}

JoinedAnimatable::~JoinedAnimatable() = default;

const JoinedAnimatable::Keyframe* JoinedAnimatable::keyframe(int index) const
{
    if ( index < 0 || index >= int(keyframes.size()) )
        return nullptr;
    return keyframes[index].get();
}

JoinedAnimatable::Keyframe* JoinedAnimatable::keyframe(int index)
{
    if ( index < 0 || index >= int(keyframes.size()) )
        return nullptr;
    return keyframes[index].get();
}

QVariant JoinedAnimatable::value() const
{
    return converter(joined.current_value());
}

QVariant JoinedAnimatable::value(FrameTime time) const
{
    return converter(joined.value_at(time));
}

} // namespace orvanth::model
