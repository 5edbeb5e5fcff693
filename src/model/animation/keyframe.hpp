#pragma once

#include <QObject>
#include <QPointF>
#include <QVariant>

#include <memory>
#include <vector>

#include "model/animation/frame_time.hpp"
#include "model/animation/keyframe_transition.hpp"
#include "model/animation/lerp.hpp"
#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/bezier/point.hpp"
#include "model/property/variant_cast.hpp"

namespace orvanth::model {

namespace detail {
template<class T> class AnimatedProperty;
} // namespace detail

/**
 * A keyframe of any value type: a time, a value and the easing of the stretch that
 * leaves it towards the next keyframe. Keyframes are owned by their animated property,
 * which alone changes their time.
 */
class KeyframeBase : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant value READ value)
    Q_PROPERTY(double time READ time)
    Q_PROPERTY(orvanth::model::KeyframeTransition transition READ transition WRITE set_transition)

public:
    /// How the stretch between two keyframes is cut without changing the animation.
    class KeyframeSplitter
    {
    public:
        virtual ~KeyframeSplitter() = default;
        /// Told the next cutting point (time ratio, value factor) before its keyframes are made.
        virtual void step(const QPointF& point) = 0;
        /// The keyframe that starts the piece beginning at @p point.
        virtual std::unique_ptr<KeyframeBase> left(const QPointF& point) const = 0;
        /// The keyframe that ends the piece finishing at @p point.
        virtual std::unique_ptr<KeyframeBase> right(const QPointF& point) const = 0;
        /// The keyframe that closes the whole stretch.
        virtual std::unique_ptr<KeyframeBase> last() const = 0;
    };

    explicit KeyframeBase(FrameTime time);

    virtual QVariant value() const = 0;
    /// Converts and stores; false (and no change) when the value does not convert.
    virtual bool set_value(const QVariant& value) = 0;

    FrameTime time() const { return time_; }
    const KeyframeTransition& transition() const { return transition_; }
    /// Always reports the change, also when the transition is the same.
    void set_transition(const KeyframeTransition& transition);

    /// Same type, time, value and transition.
    std::unique_ptr<KeyframeBase> clone() const;

    /**
     * Cuts the stretch from this keyframe to @p other (the next keyframe of the same
     * property) at the easing curve parameters @p cuts, increasing within (0, 1).
     * Every new keyframe lies on the uncut animation and every piece carries its part
     * of the easing, so the animation does not change. The result runs from a keyframe
     * at this one's time to a copy of @p other; neither of the two is modified.
     */
    std::vector<std::unique_ptr<KeyframeBase>> split(const KeyframeBase* other, std::vector<double> cuts) const;

Q_SIGNALS:
    void transition_changed(
        orvanth::model::KeyframeTransition::Descriptive before,
        orvanth::model::KeyframeTransition::Descriptive after
    );

protected:
    /// Same type, time and value, default transition.
    virtual std::unique_ptr<KeyframeBase> do_clone() const = 0;
    virtual std::unique_ptr<KeyframeSplitter> splitter(const KeyframeBase* other) const = 0;

private:
    template<class T> friend class detail::AnimatedProperty;
    void set_time(FrameTime time) { time_ = time; }

    FrameTime time_;
    KeyframeTransition transition_;
};

/// A keyframe holding a value of type T.
template<class T>
class Keyframe : public KeyframeBase
{
public:
    /// Places new keyframes on the straight interpolation of the two ends.
    class TypedKeyframeSplitter : public KeyframeSplitter
    {
    public:
        TypedKeyframeSplitter(const Keyframe* start, const Keyframe* end)
            : start(start), end(end)
        {}

        void step(const QPointF&) override {}

        std::unique_ptr<KeyframeBase> left(const QPointF& point) const override
        {
            return std::make_unique<Keyframe>(
                start->time() * (1 - point.x()) + end->time() * point.x(),
                math::lerp(start->get(), end->get(), point.y())
            );
        }

        std::unique_ptr<KeyframeBase> right(const QPointF& point) const override
        {
            return left(point);
        }

        std::unique_ptr<KeyframeBase> last() const override
        {
            return end->clone();
        }

    private:
        const Keyframe* start;
        const Keyframe* end;
    };

    Keyframe(FrameTime time, const T& value)
        : KeyframeBase(time), value_(value)
    {}

    const T& get() const { return value_; }
    void set(const T& value) { value_ = value; }

    QVariant value() const override { return QVariant::fromValue(value_); }

    bool set_value(const QVariant& value) override
    {
        if ( auto converted = detail::variant_cast<T>(value) )
        {
            value_ = *converted;
            return true;
        }
        return false;
    }

    /// The value at time ratio @p ratio towards @p other, eased by this keyframe's transition.
    T lerp(const Keyframe& other, double ratio) const
    {
        return math::lerp(value_, other.value_, transition().lerp_factor(ratio));
    }

protected:
    std::unique_ptr<KeyframeBase> do_clone() const override
    {
        return std::make_unique<Keyframe>(time(), value_);
    }

    std::unique_ptr<KeyframeSplitter> splitter(const KeyframeBase* other) const override
    {
        return std::make_unique<TypedKeyframeSplitter>(this, static_cast<const Keyframe*>(other));
    }

private:
    T value_;
};

/**
 * A keyframe of an animated position: a node of the motion path, whose handles shape
 * the segments to the neighbouring keyframes.
 */
template<>
class Keyframe<QPointF> : public KeyframeBase
{
public:
    /// Cuts the motion path segment along with the easing.
    class PointKeyframeSplitter : public KeyframeSplitter
    {
    public:
        PointKeyframeSplitter(const Keyframe* a, const Keyframe* b);

        void step(const QPointF& point) override;
        std::unique_ptr<KeyframeBase> left(const QPointF& point) const override;
        std::unique_ptr<KeyframeBase> right(const QPointF& point) const override;
        std::unique_ptr<KeyframeBase> last() const override;

    private:
        std::unique_ptr<KeyframeBase> make(const QPointF& ratios, const math::bezier::Point& point) const;

        const Keyframe* a;
        const Keyframe* b;
        math::bezier::CubicBezierSolver<QPointF> remaining;
        /// Incoming handle of the remaining piece's start.
        QPointF start_handle;
        /// Incoming handle of the remaining piece's end.
        QPointF end_handle;
        math::bezier::Point point_before;
        math::bezier::Point point_after;
        double previous_ratio = 0;
        bool linear;
    };

    /// A corner node with both handles on @p value.
    Keyframe(FrameTime time, const QPointF& value);
    Keyframe(FrameTime time, const math::bezier::Point& point);

    const QPointF& get() const { return point_.pos; }
    /// Moves the whole node (position and handles) to @p value.
    void set(const QPointF& value);

    const math::bezier::Point& point() const { return point_; }
    void set_point(const math::bezier::Point& point);
    /// Whether both handles lay on the position when the node was last assigned.
    bool linear() const { return linear_; }

    static bool point_is_linear(const math::bezier::Point& point);

    QVariant value() const override;
    bool set_value(const QVariant& value) override;

    /// The position at time ratio @p ratio towards @p next, at constant speed along the path.
    QPointF lerp(const Keyframe& next, double ratio) const;

protected:
    std::unique_ptr<KeyframeBase> do_clone() const override;
    std::unique_ptr<KeyframeSplitter> splitter(const KeyframeBase* other) const override;

private:
    math::bezier::Point point_;
    bool linear_ = true;
};

} // namespace orvanth::model
