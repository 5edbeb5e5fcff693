#pragma once

#include <QString>

namespace orvanth::gui {

/// Digits of the frame numbers in the files of a full render ending at `last_frame`.
int frame_digits(float last_frame);

/// The file of frame `frame` for the output `output`: in its folder, its base name
/// (up to the first dot), the frame zero-padded to `digits`, a dot and its complete suffix.
QString frame_file_name(const QString& output, int frame, int digits);

/// Whether an image of @p format (else chosen by the suffix of @p path) is a PNG.
bool is_png(const QByteArray& format, const QString& path);

} // namespace orvanth::gui
