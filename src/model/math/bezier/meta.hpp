#pragma once

namespace orvanth::math::bezier {

/**
 * Registers Point and Bezier with Qt's meta types (names, streaming, and
 * conversions between Point and QPointF). Runs on its own at start-up;
 * calling it again does nothing.
 */
void register_meta();

} // namespace orvanth::math::bezier
