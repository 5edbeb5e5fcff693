#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/animation/animatable_base.hpp"
#include "model/animation/join_animatables.hpp"

namespace orvanth::model {

/**
 * A read-only animated view of several properties joined on one timeline, its value
 * made by a converter from one value per source. Code written for one animated
 * property (the format writers) reads the group through it; edits are refused.
 */
class JoinedAnimatable : public AnimatableBase
{
public:
    using Converter = std::function<QVariant(const std::vector<QVariant>&)>;

    /// A joined keyframe seen as a keyframe of the view.
    class Keyframe : public KeyframeBase
    {
    public:
        /// Cuts on the sources' own animation: the new keyframes' values come from them.
        class Splitter : public KeyframeSplitter
        {
        public:
            Splitter(const Keyframe* start, const Keyframe* end) : start(start), end(end) {}

            void step(const QPointF&) override {}
            std::unique_ptr<KeyframeBase> left(const QPointF& point) const override;
            std::unique_ptr<KeyframeBase> right(const QPointF& point) const override;
            std::unique_ptr<KeyframeBase> last() const override;

        private:
            const Keyframe* start;
            const Keyframe* end;
        };

        Keyframe(const JoinedAnimatable* parent, const JoinAnimatables::Keyframe* joined);
        /// A keyframe between joined ones, valued from the sources at @p time.
        Keyframe(const JoinedAnimatable* parent, FrameTime time);

        QVariant value() const override;
        bool set_value(const QVariant&) override { return false; }

    protected:
        std::unique_ptr<KeyframeBase> do_clone() const override;
        std::unique_ptr<KeyframeSplitter> splitter(const KeyframeBase* other) const override;

    private:
        const JoinedAnimatable* parent;
        const JoinAnimatables::Keyframe* joined = nullptr;
    };

    JoinedAnimatable(std::vector<const AnimatableBase*> sources, Converter converter,
                     int flags = JoinAnimatables::Normal);
    ~JoinedAnimatable() override;

    const JoinAnimatables& join() const { return joined; }

    int keyframe_count() const override { return int(keyframes.size()); }
    const Keyframe* keyframe(int index) const override;
    Keyframe* keyframe(int index) override;

    using AnimatableBase::value;
    QVariant value() const override;
    QVariant value(FrameTime time) const override;
    bool value_mismatch() const override { return false; }
    bool valid_value(const QVariant&) const override { return false; }

    // A view: every edit is refused.
    KeyframeBase* set_keyframe(FrameTime, const QVariant&, SetKeyframeInfo* = nullptr, bool = false) override { return nullptr; }
    void remove_keyframe(int) override {}
    void clear_keyframes() override {}
    bool remove_keyframe_at_time(FrameTime) override { return false; }
    bool set_undoable(const QVariant&, bool = true) override { return false; }
    int move_keyframe(int, FrameTime) override { return -1; }
    bool set_value(const QVariant&) override { return false; }

protected:
    void on_set_time(FrameTime) override {}
    QVariant do_mid_transition_value(const KeyframeBase*, const KeyframeBase*, double) const override { return {}; }

private:
    JoinAnimatables joined;
    Converter converter;
    std::vector<std::unique_ptr<Keyframe>> keyframes;
};

} // namespace orvanth::model
