/*
 * Copies a property's keyframes into a new list, cutting a transition wherever its progress peaks
 * outside 0 to 1. One keyframe is held back as current until its transition to the next has been
 * examined.
 */
#include "io/keyframe_splitter.hpp"

namespace orvanth::io {

std::vector<std::unique_ptr<model::KeyframeBase>> split_keyframes(const model::AnimatableBase* property)
{
    std::vector<std::unique_ptr<model::KeyframeBase>> result;
    const int count = property->keyframe_count();
    if ( count == 0 )
        return result;

    result.reserve(count);
    std::unique_ptr<model::KeyframeBase> current = property->keyframe(0)->clone();

    for ( int i = 1; i < count; i++ )
    {
        const model::KeyframeBase* next = property->keyframe(i);
        const model::KeyframeTransition& transition = current->transition();

        std::vector<double> cuts;
        if ( !transition.hold() )
        {
            const auto& curve = transition.bezier();
            auto [t1, t2] = curve.extrema(1);
            for ( double t : {t1, t2} )
            {
                double progress = curve.solve_component(t, 1);
                // An extremum at 1.2 is cut; one at 0.8 is not, as the curve stays in range there.
                if ( progress < 0 || progress > 1 )
                    cuts.push_back(t);
            }
        }

        if ( cuts.empty() )
        {
            result.push_back(std::move(current));
            current = next->clone();
            continue;
        }

        auto pieces = current->split(next, cuts);
        // The last piece takes the place of the next keyframe's clone, so the following pass
        // examines its transition.
        current = std::move(pieces.back());
        pieces.pop_back();
        for ( auto& piece : pieces )
            result.push_back(std::move(piece));
    }

    // The final keyframe has no successor, so it is added unexamined.
    result.push_back(std::move(current));
    return result;
}

} // namespace orvanth::io
