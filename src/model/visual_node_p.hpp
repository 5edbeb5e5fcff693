#pragma once

#include "model/document_node_p.hpp"
#include "model/visual_node.hpp"

namespace orvanth::model {

/// Its icon lies in the rare part of the node's: few of a drawing's nodes ever show one.
class VisualNode::Private : public DocumentNode::Private
{
public:
    /// The transform signals of a node.
    enum Placement : quint8
    {
        Full = 1,
        InGroup = 2,
        Local = 4,
    };

    /// Whether anything ever connected to the transform signals of @p which: a change of
    /// time moves every layer, and each emission to nobody still looked through the
    /// node's connections (the most of a shape's part in the change), and the matrices
    /// were worked out for it.
    bool placement_listened(Placement which) const { return placement_listeners & which; }

    /// Set when connected, never cleared: a disconnected signal is only emitted to nobody.
    quint8 placement_listeners = 0;
};

} // namespace orvanth::model
