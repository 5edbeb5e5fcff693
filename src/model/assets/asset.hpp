#pragma once

#include "model/assets/asset_base.hpp"
#include "model/document_node.hpp"

namespace orvanth::model {

/// A document node kept in one of the asset lists; assets have no children.
class Asset : public DocumentNode, public AssetBase
{
    Q_OBJECT

public:
    using DocumentNode::DocumentNode;

    QIcon tree_icon() const override { return instance_icon(); }
    int docnode_child_count() const override { return 0; }
    DocumentNode* docnode_child(int) const override { return nullptr; }
    int docnode_child_index(DocumentNode*) const override { return -1; }
};

} // namespace orvanth::model
