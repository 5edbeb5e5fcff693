#pragma once

#include <QTransform>

#include "model/animation/frame_time.hpp"

namespace orvanth::model {

/// A value computed for one time, valid until invalidated or asked for another time.
template<class T>
class PathCache
{
public:
    /// Times are compared exactly: any other time recomputes.
    bool is_dirty(FrameTime time) const { return dirty_ || time != time_; }
    const T& get() const { return value_; }

    void set(const T& value, FrameTime time)
    {
        value_ = value;
        time_ = time;
        dirty_ = false;
    }

    void invalidate() { dirty_ = true; }

private:
    bool dirty_ = true;
    T value_ = {};
    FrameTime time_ = 0;
};

/// A cache that is also keyed by the transform the value was computed under.
template<class T>
class TransformedPathCache
{
public:
    bool is_dirty(FrameTime time, const QTransform& transform) const
    {
        return cache_.is_dirty(time) || transform != transform_;
    }
    const T& get() const { return cache_.get(); }

    void set(const T& value, FrameTime time, const QTransform& transform)
    {
        cache_.set(value, time);
        transform_ = transform;
    }

    void invalidate() { cache_.invalidate(); }

private:
    PathCache<T> cache_;
    QTransform transform_;
};

} // namespace orvanth::model
