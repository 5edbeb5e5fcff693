#pragma once

// Builds the graph of the "caprun" producer service from command-line words:
// producers in sequence, each followed by the name=value words that set its
// properties. The command line's own options are passed over; graph options
// this build doesn't provide are refused with a message.

#include <string>

#include "caprivo/caprivo.hpp"

namespace caprivo {

class Playlist;

/// The graph of `words` (null-terminated), or null with `error` set (empty when
/// there's nothing to say, such as a line without producers).
Playlist* build_graph(caprivo_profile profile, const char* const* words, std::string& error);

/// A single producer for a word such as "colour:red" or a file path.
caprivo_producer make_producer(caprivo_profile profile, const std::string& word, std::string& error);

} // namespace caprivo
