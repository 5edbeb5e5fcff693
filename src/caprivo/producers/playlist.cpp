/*
 * Plays producers one after another on a single timeline. append fixes a clip's cut and gives it
 * the total so far as its start; clip_start, describe and fetch work from those stored numbers, so
 * changing a producer's in or out point later doesn't move clips. The playlist closes its
 * producers when it is destroyed.
 */
#include "caprivo/producers/playlist.hpp"

#include <algorithm>
#include <string>

namespace caprivo {

Playlist::Playlist(caprivo_profile profile) : Producer(profile)
{
    set_text("caprivo_service", "playlist");
    set_text("length", "0");
}

Playlist::~Playlist()
{
    for ( auto& clip : clips )
        caprivo_properties_close(clip.producer);
}

// Ownership passes in both cases: a producer with nothing to play is closed at once, so the caller
// must not rely on the pointer afterwards. Clips of 100 and 50 frames start at 0 and 100 and bring
// the length to 150.
void Playlist::append(Producer* producer)
{
    const int time = producer->playtime();
    if ( time <= 0 )
    {
        caprivo_properties_close(producer);
        return;
    }
    clips.push_back({producer, producer->in_point(), producer->out_point(), total});
    total += time;
    // The base class takes the length from this property, so it must follow `total`.
    set_text("length", std::to_string(total));
}

int Playlist::clip_start(int whence, int index) const
{
    if ( clips.empty() )
        return -1;
    int base = 0;
    if ( whence == 1 )
    {
        // The position counts from the in point but starts count from frame 0.
        const int here = in_point() + position;
        // Starts ascend, so the last match is the clip under the position. With starts 0 and 100
        // and `here` at 120, base is 1.
        for ( std::size_t i = 0; i < clips.size(); ++i )
            if ( here >= clips[i].start )
                base = int(i);
    }
    const int target = base + index;
    if ( target < 0 )
        return 0;
    if ( target >= int(clips.size()) )
        return total;
    return clips[std::size_t(target)].start;
}

caprivo_properties Playlist::describe() const
{
    caprivo_properties graph = caprivo_properties_new();
    caprivo_properties_set(graph, "caprivo_service", "playlist");
    caprivo_properties_set_int(graph, "length", total);
    caprivo_properties_set_int(graph, "in", in_point());
    caprivo_properties_set_int(graph, "out", out_point());
    caprivo_properties list = caprivo_properties_new();
    for ( std::size_t i = 0; i < clips.size(); ++i )
    {
        caprivo_properties entry = caprivo_properties_new();
        const Clip& clip = clips[i];
        caprivo_properties_set(entry, "caprivo_service", clip.producer->text_copy("caprivo_service").c_str());
        caprivo_properties_set(entry, "resource", clip.producer->text_copy("resource").c_str());
        caprivo_properties_set_int(entry, "in", clip.in);
        caprivo_properties_set_int(entry, "out", clip.out);
        caprivo_properties_set_int(entry, "start", clip.start);
        caprivo_properties_set_data(list, std::to_string(i).c_str(), entry, 0, caprivo_properties_close, nullptr);
    }
    caprivo_properties_set_data(graph, "clips", list, 0, caprivo_properties_close, nullptr);
    return graph;
}

bool Playlist::fetch(int frame, const FrameRequest& request, Frame& out)
{
    // For start 100, in 10 and out 59 the clip covers frames 100 to 149, and frame 120 asks its
    // producer for frame 30.
    for ( const auto& clip : clips )
        if ( frame >= clip.start && frame < clip.start + (clip.out - clip.in + 1) )
            return clip.producer->fetch(clip.in + frame - clip.start, request, out);
    return false;
}

} // namespace caprivo
