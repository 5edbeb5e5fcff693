#pragma once

// Turns the "-consumer id[:arg] [name=value]*" groups of the command line into
// the consumer: one consumer for a single group, a "multi" wrapper holding
// numbered group records for several.

#include "caprivo/caprivo.hpp"

/// Fills `slot` from the command line; 1 when an SDL1 consumer name refuses the line, else 0.
int load_consumer(caprivo_consumer* slot, caprivo_profile profile, int argc, char** argv);
