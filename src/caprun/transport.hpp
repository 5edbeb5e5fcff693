#pragma once

// Keyboard transport of a running graph: the key loop with its help box and
// status line, the key actions, and the listeners for fatal consumer errors
// and JACK transport events.

#include <csignal>

#include "caprivo/caprivo.hpp"

/// The producer built from the command line; null before it exists and after it is released.
extern caprivo_producer caprun;

/// Set by stop_handler; the transport loop turns it into the producer's "done".
extern volatile std::sig_atomic_t stop_requested;

void transport(caprivo_producer producer, caprivo_consumer consumer);
void transport_action(caprivo_producer producer, const char* value);
void stop_handler(int signal);
void on_fatal_error(caprivo_properties owner, void* consumer, caprivo_event_data data);
void on_jack_started(caprivo_properties owner, void* consumer, caprivo_event_data data);
void on_jack_stopped(caprivo_properties owner, void* consumer, caprivo_event_data data);
