/*
 * Identifies itself as the real-time "null" service and asks for pictures without audio, as no
 * sound is played.
 */
#include "caprivo/consumers/null_consumer.hpp"

namespace caprivo {

NullConsumer::NullConsumer(caprivo_profile profile) : Consumer(profile)
{
    set_text("caprivo_service", "null");
    set_text("real_time", "1");
}

FrameRequest NullConsumer::request() const
{
    FrameRequest r = Consumer::request();
    r.audio = false;
    return r;
}

} // namespace caprivo
