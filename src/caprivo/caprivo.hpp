/*
 * Gives C callers, and C++ ones through extern "C", one flat set of functions over the framework's
 * objects. Playback is put together from a profile, a producer and a consumer;
 * caprivo_consumer_connect joins the last two and caprivo_consumer_start begins pulling frames.
 * From then on both sides work on the producer's position and speed, so seeking and changing speed
 * are done on the producer, while the consumer reports the frame it last showed and fires its
 * failures as events.
 */
#pragma once

// The C interface of the Caprivo media framework: property sets and events,
// profiles, the factory of producers, consumers and filters, the repository
// of services and the log level. Producer, consumer and filter handles are
// property sets too, so every caprivo_properties_ call takes them.
//
// Every call accepts null handles: getters then give 0 or null, closes and
// fires do nothing. Texts passed in are copied.

#ifdef __cplusplus
extern "C" {
#endif

// The struct is only named here, so callers can hold handles but not look inside. The aliases
// below are all this one pointer type, which means the compiler accepts a filter where a producer
// is expected.
typedef struct caprivo_properties_s* caprivo_properties;
typedef caprivo_properties caprivo_producer;
typedef caprivo_properties caprivo_consumer;
typedef caprivo_properties caprivo_filter;
typedef caprivo_properties caprivo_service;
typedef caprivo_properties caprivo_repository;
typedef caprivo_properties caprivo_multitrack;

typedef void (*caprivo_destructor)(void* data);
typedef char* (*caprivo_serialiser)(void* data, int length);

// The numbers are passed as plain ints to caprivo_repository_metadata. They have gaps, so they
// can't be looped over or used as array indexes without care.
enum caprivo_service_type
{
    caprivo_type_producer = 2,
    caprivo_type_filter = 6,
    caprivo_type_transition = 7,
    caprivo_type_consumer = 8,
    caprivo_type_link = 10,
};

// A higher number lets more through. Apart from timings, which sits between verbose and debug, the
// values equal libavutil's AV_LOG_ levels.
enum caprivo_log_levels
{
    caprivo_log_quiet = -8,
    caprivo_log_panic = 0,
    caprivo_log_fatal = 8,
    caprivo_log_error = 16,
    caprivo_log_warning = 24,
    caprivo_log_info = 32,
    caprivo_log_verbose = 40,
    caprivo_log_timings = 44,
    caprivo_log_debug = 48,
};

struct caprivo_profile_s
{
    // Copying the struct shares this pointer, so Consumer sets it to null in the copy it keeps.
    char* description;
    // The rate is num / den, kept as integers to stay exact: 30000 / 1001 is about 29.97 frames a
    // second. A consumer that plays refuses to start when either is zero or negative.
    int frame_rate_num;
    int frame_rate_den;
    int width;
    int height;
    int progressive;
    // Width to height of one pixel. 720x576 with 16:15 pixels displays as 720 * 16 / (576 * 15) =
    // 4:3.
    int sample_aspect_num;
    int sample_aspect_den;
    int display_aspect_num;
    int display_aspect_den;
    // The avformat consumer tags its video BT.709 for 709 and SMPTE 170M for any other value.
    int colorspace;
    int is_explicit;
};
typedef struct caprivo_profile_s* caprivo_profile;

typedef struct caprivo_event_data_s
{
    int has_value;
    int value;
} caprivo_event_data;

// A consumer fires "consumer-fatal-error" on the thread that called start when starting fails, but
// on its playback thread when playback fails.
typedef void (*caprivo_listener)(caprivo_properties owner, void* object, caprivo_event_data data);

// Framework and factories.
caprivo_repository caprivo_factory_init(const char* directory);
void caprivo_factory_close(void);
caprivo_producer caprivo_factory_producer(caprivo_profile profile, const char* service, const void* input);
caprivo_consumer caprivo_factory_consumer(caprivo_profile profile, const char* id, const void* input);
caprivo_filter caprivo_factory_filter(caprivo_profile profile, const char* id, const void* input);
// Takes void* rather than a handle, as caprivo_properties_close does, so both match
// caprivo_destructor without a cast.
void caprivo_filter_close(void* filter);
void caprivo_log_set_level(int level);
int caprivo_log_get_level(void);

// Profiles.
caprivo_profile caprivo_profile_init(const char* name);
caprivo_profile caprivo_profile_clone(caprivo_profile profile);
void caprivo_profile_from_producer(caprivo_profile profile, caprivo_producer producer);
void caprivo_profile_close(caprivo_profile profile);
caprivo_properties caprivo_profile_list(void);
double caprivo_profile_fps(caprivo_profile profile);

// Property sets.
caprivo_properties caprivo_properties_new(void);
int caprivo_properties_set(caprivo_properties self, const char* name, const char* value);
int caprivo_properties_set_int(caprivo_properties self, const char* name, int value);
int caprivo_properties_set_double(caprivo_properties self, const char* name, double value);
// Data entries can hold further property sets: the multi consumer reads one for each output from
// the names "0", "1" and so on.
int caprivo_properties_set_data(caprivo_properties self, const char* name, void* value, int length,
                                caprivo_destructor destructor, caprivo_serialiser serialiser);
const char* caprivo_properties_get(caprivo_properties self, const char* name);
int caprivo_properties_get_int(caprivo_properties self, const char* name);
double caprivo_properties_get_double(caprivo_properties self, const char* name);
void* caprivo_properties_get_data(caprivo_properties self, const char* name, int* length);
int caprivo_properties_parse(caprivo_properties self, const char* name_value);
int caprivo_properties_count(caprivo_properties self);
const char* caprivo_properties_get_name(caprivo_properties self, int index);
const char* caprivo_properties_get_value(caprivo_properties self, int index);
// Pairs with caprivo_properties_close: a consumer takes a reference to its producer on connecting
// and closes it on disconnecting.
int caprivo_properties_inc_ref(caprivo_properties self);
int caprivo_properties_inherit(caprivo_properties self, caprivo_properties that);
char* caprivo_properties_serialise_yaml(caprivo_properties self);
void caprivo_properties_close(void* self);

// Events.
void caprivo_events_listen(caprivo_properties owner, void* object, const char* name, caprivo_listener listener);
void caprivo_events_fire(caprivo_properties owner, const char* name, caprivo_event_data data);
caprivo_event_data caprivo_event_data_none(void);
caprivo_event_data caprivo_event_data_from_int(int value);
int caprivo_event_data_to_int(caprivo_event_data data);

// Producers.
void caprivo_producer_close(caprivo_producer self);
double caprivo_producer_get_fps(caprivo_producer self);
int caprivo_producer_get_length(caprivo_producer self);
// Consumers play positions 0 to playtime - 1 and stop on reaching playtime while moving forward.
int caprivo_producer_get_playtime(caprivo_producer self);
double caprivo_producer_get_speed(caprivo_producer self);
int caprivo_producer_position(caprivo_producer self);
int caprivo_producer_seek(caprivo_producer self, int position);
int caprivo_producer_set_in_and_out(caprivo_producer self, int in, int out);
// Zero pauses and a negative speed plays backwards. Consumers move by whole frames, so the speed
// is rounded to a step of at least one.
int caprivo_producer_set_speed(caprivo_producer self, double speed);

// Consumers and services.
int caprivo_consumer_connect(caprivo_consumer self, caprivo_producer producer);
int caprivo_consumer_start(caprivo_consumer self);
// Consumer::stop waits for the playback thread, which ends the output first, unless it is called
// on that very thread.
int caprivo_consumer_stop(caprivo_consumer self);
int caprivo_consumer_is_stopped(caprivo_consumer self);
int caprivo_consumer_position(caprivo_consumer self);
void caprivo_consumer_purge(caprivo_consumer self);
void caprivo_consumer_close(caprivo_consumer self);
caprivo_service caprivo_service_consumer(caprivo_producer producer);
int caprivo_service_attach(caprivo_service self, caprivo_filter filter);
int caprivo_multitrack_clip(caprivo_multitrack self, int whence, int index);

// Repository.
caprivo_properties caprivo_repository_consumers(caprivo_repository self);
caprivo_properties caprivo_repository_filters(caprivo_repository self);
caprivo_properties caprivo_repository_links(caprivo_repository self);
caprivo_properties caprivo_repository_producers(caprivo_repository self);
caprivo_properties caprivo_repository_transitions(caprivo_repository self);
caprivo_properties caprivo_repository_metadata(caprivo_repository self, int type, const char* id);
caprivo_properties caprivo_repository_presets(void);

#ifdef __cplusplus
}
#endif
