#pragma once

#include <QPainter>
#include <QPainterPath>

#include "model/render/paint_recording.hpp"

namespace orvanth::model {

/**
 * A copy of @p path of its own: Qt keeps the bounds and its conversion of a path inside
 * the shared data, made when first drawn, so a path drawn by several threads at once needs
 * one copy per thread. Changing the fill rule detaches the copy without copying the elements.
 */
QPainterPath thread_copy(const QPainterPath& path);

/// Gives @p painter exactly @p hints.
void set_hints(QPainter& painter, QPainter::RenderHints hints);

/// Applies a recorded clip with @p operation, at the transform and hints it was recorded at.
void apply_clip(QPainter& painter, const PaintRecording::Clip& clip, Qt::ClipOperation operation);

} // namespace orvanth::model
