#pragma once

#include <QString>
#include <QVariantMap>

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io
namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * Writes @p composition with @p format to the file @p path through a save file: the
 * file is replaced only once the format reported success and every byte reached the
 * disk, so a failed save leaves the previous file whole. A file that cannot be opened,
 * written or completed is reported through the format's error message (so whoever
 * follows the format, the status dialog, sees why) and counts as a failure.
 *
 * Safe to call on a worker thread.
 */
bool save_composition_file(io::ImportExport* format, const QString& path, model::Composition* composition,
                           const QVariantMap& settings);

} // namespace orvanth::gui
