#pragma once

#include <QString>
#include <QVariantMap>

class QFile;

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * Reads @p file, named @p filename, into @p document with @p importer->open(). When that
 * reader builds the very same document on any thread, the threads that draw
 * the frames of an export then copy @p document by loading what was read once more, as long
 * as the file is unchanged; other documents are copied by saving them.
 *
 * Only for a document as it was read: a change made since would be missing from the copies.
 */
bool open_for_copies(io::ImportExport* importer, QFile& file, const QString& filename, model::Document* document,
                     const QVariantMap& options);

} // namespace orvanth::gui
