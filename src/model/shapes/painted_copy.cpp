#include "model/shapes/painted_copy.hpp"

#include <QPainter>

#include "model/render/paint_recording.hpp"

namespace orvanth::model {

QPainterPath painted_copy(QPainter* painter, const QPainterPath& path)
{
    // A recording never converts the path here, and whoever replays it draws a copy of their own.
    if ( RecordingDevice::from(painter->device()) )
        return path;
    return painted_copy(path);
}

} // namespace orvanth::model
