/*
 * Keeps changes to a document's metadata and information undoable: each command copies the present
 * value on construction and later assigns whole values, so it must be built before the document is
 * changed, or undo would restore the changed value.
 */
#include "model/command/document_commands.hpp"

#include <QObject>

namespace orvanth::command {

SetDocumentMetadata::SetDocumentMetadata(model::Document* document, QVariantMap after)
    : QUndoCommand(QObject::tr("Change Metadata")), document(document), before(document->metadata()),
      after(std::move(after))
{
}

void SetDocumentMetadata::undo()
{
    document->set_metadata(before);
}

void SetDocumentMetadata::redo()
{
    document->set_metadata(after);
}

SetDocumentInfo::SetDocumentInfo(model::Document* document, model::Document::DocumentInfo after)
    : QUndoCommand(QObject::tr("Change Document Information")), document(document), before(document->info()),
      after(std::move(after))
{
}

void SetDocumentInfo::undo()
{
    document->info() = before;
}

void SetDocumentInfo::redo()
{
    document->info() = after;
}

} // namespace orvanth::command
