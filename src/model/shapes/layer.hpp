#pragma once

#include "model/shapes/group.hpp"

namespace orvanth::model {

/// A group drawn as a layer of its composition.
class Layer : public Group
{
    Q_OBJECT
    ORVANTH_OBJECT(Layer)

public:
    explicit Layer(Document* document);

    static QString static_type_name_human() { return tr("Layer"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("folder"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override { return static_tree_icon(); }
};

} // namespace orvanth::model
