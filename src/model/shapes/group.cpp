#include "model/shapes/group.hpp"

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Group)

Group::Group(Document* document)
    : ShapeElement(document)
{
}

} // namespace orvanth::model
