#pragma once

#include "model/shapes/shape_element.hpp"

namespace orvanth::model {

/// A shape element holding other shape elements.
class Group : public ShapeElement
{
    Q_OBJECT
    ORVANTH_OBJECT(Group)

    ORVANTH_SHAPE_LIST(shapes)

public:
    explicit Group(Document* document);

    static QString static_type_name_human() { return tr("Group"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("object-group"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override { return static_tree_icon(); }

    int docnode_child_count() const override { return shapes.size(); }
    DocumentNode* docnode_child(int index) const override { return shapes[index]; }
    int docnode_child_index(DocumentNode* child) const override { return shapes.position_of(child); }
    QRectF local_bounding_rect(FrameTime t) const override { return shapes.bounding_rect(t); }
};

} // namespace orvanth::model
