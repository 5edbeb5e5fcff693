#pragma once

namespace orvanth::model {

class Factory;

/**
 * Registers every concrete model class with @p factory.
 * A new model class adds its line in model_types.cpp next to its ORVANTH_OBJECT.
 */
void register_model_types(Factory& factory);

} // namespace orvanth::model
