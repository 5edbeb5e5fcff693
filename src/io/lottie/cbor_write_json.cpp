/*
 * Runs the map through a writer without a device, so the text gathers in memory.
 */
#include "io/lottie/cbor_write_json.hpp"

#include "io/lottie/json_text_writer.hpp"

namespace orvanth::io::lottie {

QByteArray cbor_write_json(const QCborMap& object, bool compact)
{
    JsonTextWriter writer(nullptr, compact);
    writer.value(object);
    return writer.take();
}

} // namespace orvanth::io::lottie
