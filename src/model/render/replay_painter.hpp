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

/**
 * What identifies the data @p path shares with its copies. A QPainterPath holds nothing but
 * the pointer to its data, which copy-on-write never changes under a copy that is kept: two
 * paths with the same pointer are the same path, found without reading their elements one
 * call at a time (most of a comparison for the outlines of text, which stay shared).
 */
const void* shared_data(const QPainterPath& path);

/// Whether @p a and @p b have the same elements to the last bit: QPainterPath's own
/// comparison forgives small differences, which can change pixels.
bool same_path(const QPainterPath& a, const QPainterPath& b);

/// Equal in every entry, exactly.
bool same_matrix(const QTransform& a, const QTransform& b);

/// Whether two recorded clips clip alike, exactly.
bool same_clip(const PaintRecording::Clip& a, const PaintRecording::Clip& b);

/// Gives @p painter exactly @p hints.
void set_hints(QPainter& painter, QPainter::RenderHints hints);

/// Applies a recorded clip with @p operation, at the transform and hints it was recorded at.
void apply_clip(QPainter& painter, const PaintRecording::Clip& clip, Qt::ClipOperation operation);

} // namespace orvanth::model
