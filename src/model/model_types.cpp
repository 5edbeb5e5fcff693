#include "model/model_types.hpp"

#include "model/assets/assets.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

void register_model_types(Factory& factory)
{
    factory.register_type<Assets>();
}

} // namespace orvanth::model
