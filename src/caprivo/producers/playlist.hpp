#pragma once

// Clips in sequence: each clip is a producer cut at its in and out points.
// The graph built from a command line is one playlist; it also answers the
// clip queries of the transport (start of the current, next or previous clip).

#include <vector>

#include "caprivo/producers/producer.hpp"

namespace caprivo {

class Playlist : public Producer
{
public:
    explicit Playlist(caprivo_profile profile);
    ~Playlist() override;

    /// Appends `clip` (the playlist owns it from now on), cut at its own in and out points.
    void append(Producer* clip);

    int clip_count() const { return int(clips.size()); }
    Producer* clip_producer(int index) const { return clips[std::size_t(index)].producer; }

    /// Start frame of clip `index`, counted from the first clip (whence 0) or from the clip
    /// under the current position (whence 1); past the end the total length, -1 when empty.
    int clip_start(int whence, int index) const;

    /// The graph as a property set, for serialising.
    caprivo_properties describe() const;

    bool fetch(int frame, const FrameRequest& request, Frame& out) override;

private:
    struct Clip
    {
        Producer* producer;
        int in;
        int out;
        int start;
    };

    std::vector<Clip> clips;
    int total = 0;
};

} // namespace caprivo
