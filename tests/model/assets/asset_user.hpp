#pragma once

#include "model/document_node.hpp"
#include "model/property/reference_property.hpp"

namespace orvanth::model::test {

/// Refers to any asset, as a fill refers to its colour or an image shape to its bitmap.
class AssetUser : public DocumentNode
{
    Q_OBJECT

public:
    explicit AssetUser(Document* document) : DocumentNode(document) {}

    ReferenceProperty<DocumentNode> use{this, QStringLiteral("use"), {}, &AssetUser::accepts};

    QString type_name_human() const override { return QStringLiteral("Asset User"); }
    QIcon tree_icon() const override { return {}; }
    QIcon instance_icon() const override { return {}; }
    int docnode_child_count() const override { return 0; }
    DocumentNode* docnode_child(int) const override { return nullptr; }
    int docnode_child_index(DocumentNode*) const override { return -1; }

private:
    bool accepts(DocumentNode*) const { return true; }
};

} // namespace orvanth::model::test
