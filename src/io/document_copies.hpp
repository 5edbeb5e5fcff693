#pragma once

#include <functional>

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::io {

/**
 * Fills @p copy, an empty document made on the calling thread, with a copy of another
 * document; false when no faithful copy could be made.
 *
 * A document read from a file that nothing has changed since can be copied by reading
 * the file again, which costs a fraction of saving the document and reading that back.
 */
using DocumentCopier = std::function<bool(model::Document& copy)>;

/// Copies of @p document are made by @p copier until @p document is destroyed; may be
/// called from any thread.
void set_document_copier(model::Document* document, DocumentCopier copier);

/// How copies of @p document are made; empty when it has no copier of its own.
DocumentCopier document_copier(const model::Document* document);

} // namespace orvanth::io
