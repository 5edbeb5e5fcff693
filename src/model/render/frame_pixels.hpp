#pragma once

namespace orvanth::model {

/// The pixels a frame is drawn in.
enum class FramePixels
{
    /// RGBA8888, as Composition::render_image() draws them.
    Straight,
    /// ARGB32_Premultiplied, as Composition::render_premultiplied() draws them.
    Premultiplied,
};

} // namespace orvanth::model
