#pragma once

#include <functional>

namespace orvanth::model {

/**
 * Calls @p work with 0 to @p count - 1 on this thread and on up to @p helpers threads of
 * their own, and returns once every call returned. Items go to whichever thread is free.
 * Threads of their own rather than the application's pool: a caller on a pool thread, with
 * the pool full, would otherwise wait on helpers that cannot start.
 */
void side_by_side(int count, int helpers, const std::function<void(int)>& work);

} // namespace orvanth::model
