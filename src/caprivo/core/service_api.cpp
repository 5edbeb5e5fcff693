// The caprivo_producer_, caprivo_consumer_, caprivo_service_ and
// caprivo_multitrack_ calls over the producer and consumer classes.

#include "caprivo/consumers/consumer.hpp"
#include "caprivo/producers/playlist.hpp"

using caprivo::Consumer;
using caprivo::Playlist;
using caprivo::Producer;

namespace {

// The class is checked at run time: a null handle or one of another class comes back as null,
// which the calls below answer with a fallback value or a failure code.
Producer* as_producer(caprivo_properties handle)
{
    return dynamic_cast<Producer*>(handle);
}

Consumer* as_consumer(caprivo_properties handle)
{
    return dynamic_cast<Consumer*>(handle);
}

} // namespace

extern "C" {

void caprivo_producer_close(caprivo_producer self)
{
    caprivo_properties_close(self);
}

double caprivo_producer_get_fps(caprivo_producer self)
{
    Producer* producer = as_producer(self);
    return producer ? producer->fps() : 0.0;
}

int caprivo_producer_get_length(caprivo_producer self)
{
    Producer* producer = as_producer(self);
    return producer ? producer->length() : 0;
}

int caprivo_producer_get_playtime(caprivo_producer self)
{
    Producer* producer = as_producer(self);
    return producer ? producer->playtime() : 0;
}

double caprivo_producer_get_speed(caprivo_producer self)
{
    Producer* producer = as_producer(self);
    return producer ? producer->speed.load() : 0.0;
}

int caprivo_producer_position(caprivo_producer self)
{
    Producer* producer = as_producer(self);
    return producer ? producer->position.load() : 0;
}

// Returns 0 once the seek is passed on, and 1 for a handle that is not a producer.
int caprivo_producer_seek(caprivo_producer self, int position)
{
    Producer* producer = as_producer(self);
    if ( !producer )
        return 1;
    producer->seek(position);
    return 0;
}

// Sets both bounds as text properties first and then seeks to the producer's own position, so that
// the seek runs with the new range already in place.
int caprivo_producer_set_in_and_out(caprivo_producer self, int in, int out)
{
    Producer* producer = as_producer(self);
    if ( !producer )
        return 1;
    producer->set_text("in", std::to_string(in));
    producer->set_text("out", std::to_string(out));
    producer->seek(producer->position);
    return 0;
}

int caprivo_producer_set_speed(caprivo_producer self, double speed)
{
    Producer* producer = as_producer(self);
    if ( !producer )
        return 1;
    producer->speed = speed;
    return 0;
}

// A producer handle that is null or of another class is passed to connect as null and the call
// still returns 0; the 1 speaks for the consumer handle alone.
int caprivo_consumer_connect(caprivo_consumer self, caprivo_producer producer)
{
    Consumer* consumer = as_consumer(self);
    if ( !consumer )
        return 1;
    consumer->connect(as_producer(producer));
    return 0;
}

// Passes on the result of start; a handle that is not a consumer gives 1.
int caprivo_consumer_start(caprivo_consumer self)
{
    Consumer* consumer = as_consumer(self);
    return consumer ? consumer->start() : 1;
}

int caprivo_consumer_stop(caprivo_consumer self)
{
    Consumer* consumer = as_consumer(self);
    if ( !consumer )
        return 1;
    consumer->stop();
    return 0;
}

// A handle that is not a consumer counts as stopped, so a loop that waits for the stop ends.
int caprivo_consumer_is_stopped(caprivo_consumer self)
{
    Consumer* consumer = as_consumer(self);
    return consumer ? consumer->is_stopped() : 1;
}

int caprivo_consumer_position(caprivo_consumer self)
{
    Consumer* consumer = as_consumer(self);
    return consumer ? consumer->position() : 0;
}

void caprivo_consumer_purge(caprivo_consumer self)
{
    if ( Consumer* consumer = as_consumer(self) )
        consumer->purge();
}

void caprivo_consumer_close(caprivo_consumer self)
{
    caprivo_properties_close(self);
}

// Returns the pointer the producer holds, without making a new object; null when there is none or
// the handle is not a producer.
caprivo_service caprivo_service_consumer(caprivo_producer producer)
{
    Producer* source = as_producer(producer);
    return source ? source->consumer.load() : nullptr;
}

int caprivo_service_attach(caprivo_service self, caprivo_filter filter)
{
    // This build has no filters to attach.
    (void) self;
    (void) filter;
    return 1;
}

// The -1 marks a handle that is not a playlist, as 0 can be a real start.
int caprivo_multitrack_clip(caprivo_multitrack self, int whence, int index)
{
    auto* playlist = dynamic_cast<Playlist*>(self);
    return playlist ? playlist->clip_start(whence, index) : -1;
}

} // extern "C"
