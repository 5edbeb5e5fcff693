/*
 * Creates the factory on first use and registers the model types in it.
 */
#include "model/factory.hpp"

#include "model/model_types.hpp"

namespace orvanth::model {

Factory::Factory()
{
    register_model_types(*this);
}

Factory& Factory::instance()
{
    static Factory factory;
    return factory;
}

} // namespace orvanth::model
