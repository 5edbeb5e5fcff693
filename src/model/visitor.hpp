#pragma once

namespace orvanth::model {

class Composition;
class Document;
class DocumentNode;

/// Depth-first walk of a node tree or of a whole document, parents before children.
class Visitor
{
public:
    virtual ~Visitor() = default;

    /// Skips locked visual nodes with their subtree when @p skip_locked is set.
    void visit(DocumentNode* node, bool skip_locked = false);
    /// Walks every asset of the document; @p main only reaches the document hooks.
    void visit(Document* document, Composition* main, bool skip_locked = false);

protected:
    virtual void on_visit(DocumentNode* node) = 0;
    virtual void on_visit_end(DocumentNode* /*node*/) {}
    virtual void on_visit(Document* /*document*/, Composition* /*main*/) {}
    virtual void on_visit_end(Document* /*document*/, Composition* /*main*/) {}
};

} // namespace orvanth::model
