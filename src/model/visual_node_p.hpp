#pragma once

#include <memory>

#include <QPixmap>

#include "model/document_node_p.hpp"
#include "model/visual_node.hpp"

namespace orvanth::model {

class VisualNode::Private : public DocumentNode::Private
{
public:
    std::unique_ptr<QPixmap> group_icon;
};

} // namespace orvanth::model
