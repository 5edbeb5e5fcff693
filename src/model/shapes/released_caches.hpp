#pragma once

namespace orvanth::model {

/**
 * While one lives, every group painted on this thread frees its shapes' caches as soon as
 * it is painted (ShapeElement::release_caches()): a render of a single frame has no next
 * frame, and freeing them only at its end held the paths of every shape at once.
 * A later paint in the same frame builds what it needs again.
 */
class ReleasedCachesScope
{
public:
    ReleasedCachesScope() : outer_(active_flag()) { active_flag() = true; }
    ~ReleasedCachesScope() { active_flag() = outer_; }
    ReleasedCachesScope(const ReleasedCachesScope&) = delete;
    ReleasedCachesScope& operator=(const ReleasedCachesScope&) = delete;

    static bool active() { return active_flag(); }

private:
    static bool& active_flag()
    {
        thread_local bool active = false;
        return active;
    }

    bool outer_;
};

} // namespace orvanth::model
