#pragma once

#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/assets/network_downloader.hpp"
#include "model/document_node.hpp"
#include "model/property/sub_object_property.hpp"

namespace orvanth::model {

/// The document's asset store: the root of the document tree, holding one list per kind of asset.
class Assets : public DocumentNode
{
    Q_OBJECT
    ORVANTH_OBJECT(Assets)

    ORVANTH_SUBOBJECT(NamedColorList, colors)
    ORVANTH_SUBOBJECT(BitmapList, images)
    ORVANTH_SUBOBJECT(GradientColorsList, gradient_colors)
    ORVANTH_SUBOBJECT(GradientList, gradients)
    ORVANTH_SUBOBJECT(CompositionList, compositions)

public:
    explicit Assets(Document* document);
    ~Assets() override;

    /// The one object through which the document's bitmaps fetch remote images.
    NetworkDownloader network_downloader;

    QString type_name_human() const override;
    QIcon tree_icon() const override;
    QIcon instance_icon() const override;
    DocumentNode* docnode_parent() const override;
    int docnode_child_count() const override;
    DocumentNode* docnode_child(int index) const override;
    int docnode_child_index(DocumentNode* child) const override;

private:
    /// The lists in tree order.
    std::vector<DocumentNode*> lists() const;
};

} // namespace orvanth::model
