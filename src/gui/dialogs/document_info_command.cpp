/*
 * Keeps two full copies of a document's info and metadata, and undo and redo each assign one of
 * them whole.
 */
#include "gui/dialogs/document_info_command.hpp"

#include <QCoreApplication>

namespace orvanth::gui {

// The old state is read from the document here, so create the command before changing anything.
SetDocumentInfo::SetDocumentInfo(model::Document* document, const model::Document::DocumentInfo& info,
                                 const QVariantMap& metadata)
    : QUndoCommand(QCoreApplication::translate("orvanth::gui::DocumentMetadataDialog", "Document Metadata")),
      document(document), info_before(document->info()), info_after(info),
      metadata_before(document->metadata()), metadata_after(metadata)
{}

void SetDocumentInfo::undo()
{
    document->info() = info_before;
    document->set_metadata(metadata_before);
}

// QUndoStack::push() calls this too, so it also makes the first change.
void SetDocumentInfo::redo()
{
    document->info() = info_after;
    document->set_metadata(metadata_after);
}

} // namespace orvanth::gui
