#pragma once

#include <QUndoCommand>
#include <QVariantMap>

#include "model/document.hpp"

namespace orvanth::gui {

/**
 * Replaces a document's descriptive data (author, description, keywords and the
 * metadata map) as one undo step, so the edit marks the document modified and a
 * close asks to save it.
 */
class SetDocumentInfo : public QUndoCommand
{
public:
    SetDocumentInfo(model::Document* document, const model::Document::DocumentInfo& info,
                    const QVariantMap& metadata);

    void undo() override;
    void redo() override;

private:
    model::Document* document;
    model::Document::DocumentInfo info_before;
    model::Document::DocumentInfo info_after;
    QVariantMap metadata_before;
    QVariantMap metadata_after;
};

} // namespace orvanth::gui
