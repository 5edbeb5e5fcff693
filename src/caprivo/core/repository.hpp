#pragma once

// The services this framework provides, their metadata, and the factories
// that make them by identifier.

#include <string>

#include "caprivo/caprivo.hpp"

namespace caprivo {

class Consumer;

/// The module folder given to caprivo_factory_init, or empty.
std::string repository_directory();

/// A consumer of service `id`, with "target" set from `argument` when there is one; null for an unknown id.
Consumer* make_consumer(caprivo_profile profile, const std::string& id, const std::string& argument, bool has_argument);

} // namespace caprivo
