#include "model/shapes/layer.hpp"

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Layer)

Layer::Layer(Document* document)
    : Group(document)
{
}

} // namespace orvanth::model
