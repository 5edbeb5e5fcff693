/*
 * Feeds several outputs from one producer. Opening makes a child consumer from each numbered
 * record, and the parent's playback thread then passes every position to the children that play.
 * The children get no thread or producer connection of their own.
 */
#include "caprivo/consumers/multi_consumer.hpp"

#include "caprivo/core/repository.hpp"

namespace caprivo {

MultiConsumer::MultiConsumer(caprivo_profile profile) : Consumer(profile)
{
    set_text("caprivo_service", "multi");
    set_text("real_time", "0");
}

// Stops the thread before closing the children, since its loop still calls into them.
MultiConsumer::~MultiConsumer()
{
    stop();
    release();
}

void MultiConsumer::release()
{
    for ( Consumer* child : children )
        caprivo_properties_close(child);
    children.clear();
}

bool MultiConsumer::open(std::string& error)
{
    release();
    bool real_time = false;
    for ( int index = 0;; ++index )
    {
        // Records are read from "0" upwards and the first gap ends the list: with "0", "1" and
        // "3", only two outputs are made.
        auto* record = static_cast<caprivo_properties>(data(std::to_string(index)));
        if ( !record )
            break;
        const std::string id = record->text_copy("caprivo_service");
        const char* target = record->text("target");
        Consumer* child = make_consumer(has_profile ? &profile : nullptr, id, target ? std::string(target) : std::string(),
                                        target != nullptr);
        if ( !child )
        {
            error = "no consumer \"" + id + "\" for output " + std::to_string(index);
            return false;
        }
        children.push_back(child);
        // Has to come before open(), which reads the child's settings from its properties.
        caprivo_properties_inherit(child, record);
        if ( integer("audio_off") )
            child->set_text("audio_off", "1");
        // Calls open() rather than start(), leaving the child without a loop of its own.
        if ( !child->open(error) )
        {
            error = id + ": " + error;
            return false;
        }
        real_time = real_time || child->integer("real_time") > 0;
    }
    if ( children.empty() )
    {
        error = "no outputs";
        return false;
    }
    // One real-time child is enough to pace them all, as they share the loop.
    set_text("real_time", real_time ? "1" : "0");
    return true;
}

bool MultiConsumer::deliver(Producer& source, int at, double speed, std::string& error)
{
    for ( Consumer* child : children )
        if ( child->plays() && !child->deliver(source, at, speed, error) )
            return false;
    return true;
}

void MultiConsumer::finish()
{
    for ( Consumer* child : children )
        child->finish();
}

void MultiConsumer::on_purge()
{
    for ( Consumer* child : children )
        child->on_purge();
}

} // namespace caprivo
