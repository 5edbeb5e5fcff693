#pragma once

#include <vector>

#include <QPointer>

#include "model/shapes/styler.hpp"

namespace orvanth::gui {

/// The styles a panel edits, guarded: one removed from the document before the next
/// selection change is skipped rather than touched.
using StylerTargets = std::vector<QPointer<model::Styler>>;

template<class T>
StylerTargets guard_targets(const std::vector<T*>& stylers)
{
    return {stylers.begin(), stylers.end()};
}

/// The targets still alive, in order.
inline std::vector<model::Styler*> alive_targets(const StylerTargets& targets)
{
    std::vector<model::Styler*> alive;
    for ( const auto& target : targets )
    {
        if ( target )
            alive.push_back(target);
    }
    return alive;
}

} // namespace orvanth::gui
