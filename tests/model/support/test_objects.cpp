/*
 * Registers three of the test node and object types with the factory.
 */
#include "model/support/test_objects.hpp"

#include "model/factory.hpp"

namespace orvanth::model::test {

ORVANTH_REGISTER(Sample)
ORVANTH_REGISTER(Node)
ORVANTH_REGISTER(User)

} // namespace orvanth::model::test
