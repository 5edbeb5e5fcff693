#pragma once

#include <functional>

class QThreadPool;

namespace orvanth::model {

/**
 * The application's shared pool, where bands are drawn: Qt's raster engine hands the spans
 * of a large fill to that pool, unless it already runs on it, and waits for them. A band on
 * a thread of its own would hand out nearly every fill and wait for other threads each time.
 */
QThreadPool& band_pool();

/// Threads the band pool may run at once.
int band_pool_threads();

/// Whether this thread is one of the band pool's.
bool on_band_pool();

/// Whether the thread that shares bands out draws some of them itself.
enum class BandCaller
{
    Waits,
    Draws,
};

/**
 * Draws bands 0 to @p bands - 1 with @p draw on up to @p threads threads, the calling one
 * among them when @p caller draws, and returns once every band is drawn. Bands are handed out
 * one at a time to whichever thread is free: on a busy machine a pool thread may start late,
 * and the others take what it would have drawn instead of waiting for it.
 */
void share_bands(int bands, int threads, const std::function<void(int)>& draw, BandCaller caller);

} // namespace orvanth::model
