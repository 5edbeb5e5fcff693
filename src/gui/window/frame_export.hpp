#pragma once

#include <QString>

#include "gui/window/window_access.hpp"

namespace orvanth::gui {

/**
 * Render Single Frame: what the canvas shows at the current time, saved as a raster
 * image or as a static SVG file chosen in a file dialog. The file appears only once it
 * is complete, and a failed write is reported.
 */
class FrameExport
{
public:
    using Host = WindowAccess;

    explicit FrameExport(Host& host);

    void save_frame_bmp();
    void save_frame_svg();

    /// Writes the image of the composition at its current time; false when it could not
    /// be saved (no writer for the suffix, a place that refuses the file).
    static bool write_raster_frame(model::Composition* composition, const QString& path);
    /// Writes the composition at its current time as a static SVG file.
    static bool write_svg_frame(model::Composition* composition, const QString& path);

    /// "Frame12.png" at time 12.75 for @p extension "png", "Frame12.svg" for "svg".
    static QString proposed_name(double time, const QString& extension);
    /// "Image files (*.png *.jpg ... )": every image writer, each pattern followed by a space.
    static QString raster_name_filter();

private:
    /// The chosen file, empty when the dialog was cancelled.
    QString ask_file(const QString& extension, const QString& filter);

    Host& host;
};

} // namespace orvanth::gui
