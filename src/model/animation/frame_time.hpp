#pragma once

namespace orvanth::model {

/// A time in frames of the owning composition; fractional frames are allowed.
using FrameTime = double;

} // namespace orvanth::model
