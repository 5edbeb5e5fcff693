#pragma once

#include <functional>

#include <QImage>

namespace orvanth::model {

/**
 * The picture @p draw makes, drawn on a thread of Qt's shared pool while this one waits,
 * or here when this thread is one of the pool's. Callers outside the pool share one thread
 * of it, which keeps its font and glyph caches from one picture to the next.
 *
 * On a thread outside the pool, Qt's raster engine shares the spans of a large fill out
 * among the pool's threads, and waits for them: handing them over takes about a fifth of a
 * light drawing, and where it cuts them changes how a gradient is fetched along a row, so a
 * pixel may differ by one step from the same drawing made on a pool thread. Drawings made
 * through here are alike whichever thread asks for them.
 */
QImage drawn_in_pool(const std::function<QImage()>& draw);

} // namespace orvanth::model
