#pragma once

// The document the timeline tests start from: one composition of frames 0 to 60
// holding one layer over the same range.

#include <memory>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::test {

struct LayerDocument
{
    LayerDocument()
        : composition(document.assets()->add_comp_no_undo()),
          layer(static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document))))
    {
        composition->animation->last_frame.set(60);
        layer->animation->last_frame.set(60);
    }

    model::Document document;
    model::Composition* composition;
    model::Layer* layer;
};

} // namespace orvanth::test
