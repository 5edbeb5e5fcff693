#pragma once

#include <optional>

#include <QString>

namespace orvanth::model {
class AnimationContainer;
class Document;
} // namespace orvanth::model

namespace orvanth::io {

/// The whole frames an animation shows: first <= frame < end, as many as whole frames fit in its range.
struct FrameRange
{
    /// Most frames a file may declare: an hour at 60 frames per second. Files name
    /// their ranges, and every frame of an export costs a render and, for frame files, a file.
    static constexpr int max_frames = 3600 * 60;

    int first = 0;
    int end = 0;

    int count() const { return end - first; }

    /**
     * The frames of @p animation, counted in integers so that a loop over them always
     * advances. Null, with @p error set, when the range is not finite or longer than
     * max_frames; an empty range is returned as it is.
     */
    static std::optional<FrameRange> of(const model::AnimationContainer& animation, QString* error);

    /// Checks the range of every composition of @p document, for readers; false with @p error set.
    static bool check_document(model::Document* document, QString* error);
};

} // namespace orvanth::io
