#pragma once

#include "model/document_node_p.hpp"
#include "model/visual_node.hpp"

namespace orvanth::model {

/// Its icon lies in the rare part of the node's: few of a drawing's nodes ever show one.
class VisualNode::Private : public DocumentNode::Private
{
};

} // namespace orvanth::model
