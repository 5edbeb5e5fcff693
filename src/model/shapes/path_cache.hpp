#pragma once

#include <QTransform>

#include "model/animation/frame_time.hpp"

namespace orvanth::model {

/**
 * A value computed for one time, valid until invalidated or asked for another time.
 * A value computed from geometry that does not move serves every time, as long as the
 * geometry still does not move: most shapes of an animation are static, and rebuilding
 * their paths on each frame would cost more than drawing them.
 */
template<class T>
class PathCache
{
public:
    /// Times are compared exactly unless the value was, and still is, the same at every time.
    bool is_dirty(FrameTime time, bool time_independent = false) const
    {
        return dirty_ || (time != time_ && !(time_independent && time_independent_));
    }
    const T& get() const { return value_; }

    void set(const T& value, FrameTime time, bool time_independent = false)
    {
        value_ = value;
        time_ = time;
        time_independent_ = time_independent;
        dirty_ = false;
    }

    void invalidate() { dirty_ = true; }

private:
    bool dirty_ = true;
    bool time_independent_ = false;
    T value_ = {};
    FrameTime time_ = 0;
};

/// A cache that is also keyed by the transform the value was computed under.
template<class T>
class TransformedPathCache
{
public:
    bool is_dirty(FrameTime time, const QTransform& transform, bool time_independent = false) const
    {
        return cache_.is_dirty(time, time_independent) || transform != transform_;
    }
    const T& get() const { return cache_.get(); }

    void set(const T& value, FrameTime time, const QTransform& transform, bool time_independent = false)
    {
        cache_.set(value, time, time_independent);
        transform_ = transform;
    }

    void invalidate() { cache_.invalidate(); }

private:
    PathCache<T> cache_;
    QTransform transform_;
};

} // namespace orvanth::model
