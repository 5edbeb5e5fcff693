#pragma once

#include <QVariantList>

#include "model/document.hpp"
#include "model/document_node.hpp"
#include "model/property/object_list_property.hpp"

namespace orvanth::model {

class Assets;

namespace detail {

/// The asset store of @p document, which every asset list names as its parent.
Assets* defs(Document* document);
/// The same node seen as the parent of the asset lists.
DocumentNode* defs_node(Document* document);

} // namespace detail

/**
 * One list of assets of a kind T, a child of the document's asset store; Derived is
 * the concrete list class. The list's hooks tell item models of every change of
 * "values" through the node's child signals.
 */
template<class T, class Derived>
class AssetListBase : public DocumentNode
{
public:
    explicit AssetListBase(Document* document) : DocumentNode(document) {}

    ObjectListProperty<T> values{
        this, QStringLiteral("values"),
        &AssetListBase::on_added,
        &AssetListBase::on_removed,
        &DocumentNode::docnode_child_add_begin,
        &DocumentNode::docnode_child_remove_begin,
        &DocumentNode::docnode_child_move_begin,
        &DocumentNode::docnode_child_move_end,
    };

    DocumentNode* docnode_parent() const override { return detail::defs_node(this->document()); }
    int docnode_child_count() const override { return values.size(); }
    /// Null for an index out of range.
    DocumentNode* docnode_child(int index) const override { return values[index]; }
    int docnode_child_index(DocumentNode* node) const override { return values.position_of(node); }
    QIcon instance_icon() const override { return this->tree_icon(); }

    QVariantList get_values() const { return values.value().toList(); }

protected:
    virtual void on_added(T* node, int row)
    {
        node->attach();
        Q_EMIT this->docnode_child_add_end(node, row);
    }

    virtual void on_removed(T* node, int row)
    {
        node->detach();
        Q_EMIT this->docnode_child_remove_end(node, row);
    }
};

} // namespace orvanth::model

/// The meta-object entries every asset list publishes for its "values".
#define ORVANTH_ASSET_LIST_VALUES(element)                                           \
private:                                                                            \
    Q_PROPERTY(QVariantList values READ get_values)                                 \
    Q_CLASSINFO("values", "property list " #element)                                \
public:
