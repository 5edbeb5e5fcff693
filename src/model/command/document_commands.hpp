#pragma once

#include <QUndoCommand>
#include <QVariantMap>

#include "model/document.hpp"

namespace orvanth::command {

/// Replaces a document's free-form metadata, so that the change is saved as an edit and undone like one.
class SetDocumentMetadata : public QUndoCommand
{
public:
    SetDocumentMetadata(model::Document* document, QVariantMap after);

    void undo() override;
    void redo() override;

private:
    model::Document* document;
    QVariantMap before;
    QVariantMap after;
};

/// Replaces a document's author, description and keywords as one edit.
class SetDocumentInfo : public QUndoCommand
{
public:
    SetDocumentInfo(model::Document* document, model::Document::DocumentInfo after);

    void undo() override;
    void redo() override;

private:
    model::Document* document;
    model::Document::DocumentInfo before;
    model::Document::DocumentInfo after;
};

} // namespace orvanth::command
