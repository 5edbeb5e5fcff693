#pragma once

#include <cmath>
#include <type_traits>

#include <QUndoCommand>

#include "model/document.hpp"
#include "model/object.hpp"

namespace orvanth::command {

/// Scales the times of a composition, an object or a whole document.
template<class T>
class StretchTimeCommand : public QUndoCommand
{
public:
    StretchTimeCommand(const QString& name, T* target, double multiplier)
        : QUndoCommand(name), target(target), multiplier(multiplier)
    {}

    void redo() override
    {
        if ( !usable() )
            return;
        if constexpr ( std::is_same_v<T, model::Document> )
            time_before = target->current_time();
        stretch(multiplier);
    }

    void undo() override
    {
        if ( !usable() )
            return;
        stretch(1 / multiplier);
        // The document rounds its current time to a frame when stretching, so
        // stretching back would not land on the frame shown before.
        if constexpr ( std::is_same_v<T, model::Document> )
            target->set_current_time(time_before);
    }

private:
    /// A zero, negative or non-finite factor would collapse or reverse keyframe order.
    bool usable() const
    {
        return std::isfinite(multiplier) && multiplier > 0 && std::isfinite(1 / multiplier);
    }

    void stretch(double factor)
    {
        target->stretch_time(factor);
        if constexpr ( !std::is_same_v<T, model::Document> )
        {
            if ( model::Document* document = target->document() )
                target->set_time(document->current_time());
        }
    }

    T* target;
    double multiplier;
    model::FrameTime time_before = 0;
};

} // namespace orvanth::command
