#pragma once

#include <QString>

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * Lets the threads that draw the frames of an export copy @p document by reading
 * @p filename again with a reader of @p importer's kind, when that reader builds the very
 * same document on any thread; other documents are copied by saving them.
 *
 * Only for a document as it was read: a change made since would be missing from the copies.
 */
void copy_by_reading_again(model::Document* document, const io::ImportExport* importer, const QString& filename);

} // namespace orvanth::gui
