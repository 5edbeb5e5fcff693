#pragma once

#include <memory>
#include <utility>

#include <QTransform>

#include "model/animation/frame_time.hpp"

namespace orvanth::model {

/**
 * A value computed for one time, valid until invalidated or asked for another time.
 * A value computed from geometry that does not move serves every time, as long as the
 * geometry still does not move: most shapes of an animation are static, and rebuilding
 * their paths on each frame would cost more than drawing them.
 *
 * The value is only allocated once set: an imported drawing has several caches per shape
 * that a conversion never fills, and a pointer costs less than an empty value.
 */
template<class T>
class PathCache
{
public:
    /// Times are compared exactly unless the value was, and still is, the same at every time.
    bool is_dirty(FrameTime time, bool time_independent = false) const
    {
        return !entry_ || entry_->dirty ||
               (time != entry_->time && !(time_independent && entry_->time_independent));
    }
    /// The last value set; a default value when none was.
    const T& get() const
    {
        if ( entry_ )
            return entry_->value;
        static const T none = {};
        return none;
    }

    void set(T value, FrameTime time, bool time_independent = false)
    {
        if ( !entry_ )
            entry_ = std::make_unique<Entry>();
        entry_->value = std::move(value);
        entry_->time = time;
        entry_->time_independent = time_independent;
        entry_->dirty = false;
    }

    void invalidate()
    {
        if ( entry_ )
            entry_->dirty = true;
    }
    /// Frees the value: dirty as if never set.
    void release() { entry_.reset(); }

private:
    struct Entry
    {
        bool dirty = true;
        bool time_independent = false;
        T value = {};
        FrameTime time = 0;
    };
    std::unique_ptr<Entry> entry_;
};

/// A cache that is also keyed by the transform the value was computed under.
template<class T>
class TransformedPathCache
{
public:
    bool is_dirty(FrameTime time, const QTransform& transform, bool time_independent = false) const
    {
        return cache_.is_dirty(time, time_independent) || transform != cache_.get().transform;
    }
    const T& get() const { return cache_.get().value; }

    void set(T value, FrameTime time, const QTransform& transform, bool time_independent = false)
    {
        cache_.set({std::move(value), transform}, time, time_independent);
    }

    void invalidate() { cache_.invalidate(); }
    void release() { cache_.release(); }

private:
    struct Keyed
    {
        T value;
        QTransform transform;
    };
    PathCache<Keyed> cache_;
};

} // namespace orvanth::model
