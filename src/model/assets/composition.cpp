#include "model/assets/composition.hpp"

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Composition)

Composition::Composition(Document* document)
    : VisualNode(document)
{
}

} // namespace orvanth::model
