#include "model/model_types.hpp"

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/factory.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::model {

void register_model_types(Factory& factory)
{
    factory.register_type<Assets>();
    factory.register_type<Composition>();
    factory.register_type<Group>();
    factory.register_type<Layer>();
}

} // namespace orvanth::model
