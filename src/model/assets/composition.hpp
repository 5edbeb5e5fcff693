#pragma once

#include "model/shapes/shape_element.hpp"

namespace orvanth::model {

/// A drawable timeline holding a list of shapes.
class Composition : public VisualNode
{
    Q_OBJECT
    ORVANTH_OBJECT(Composition)

    ORVANTH_SHAPE_LIST(shapes)

public:
    explicit Composition(Document* document);

    QString type_name_human() const override { return tr("Composition"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("video-x-generic"); }

    int docnode_child_count() const override { return shapes.size(); }
    DocumentNode* docnode_child(int index) const override { return shapes[index]; }
    int docnode_child_index(DocumentNode* child) const override { return shapes.position_of(child); }
    QRectF local_bounding_rect(FrameTime t) const override { return shapes.bounding_rect(t); }
};

} // namespace orvanth::model
