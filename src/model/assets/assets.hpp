#pragma once

#include "model/document_node.hpp"

namespace orvanth::model {

/// The document's asset store: the root of the document tree.
class Assets : public DocumentNode
{
    Q_OBJECT
    ORVANTH_OBJECT(Assets)

public:
    explicit Assets(Document* document);

    QString type_name_human() const override;
    QIcon tree_icon() const override;
    QIcon instance_icon() const override;
    DocumentNode* docnode_parent() const override;
    int docnode_child_count() const override;
    DocumentNode* docnode_child(int index) const override;
    int docnode_child_index(DocumentNode* child) const override;
};

} // namespace orvanth::model
