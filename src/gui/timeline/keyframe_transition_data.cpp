/*
 * Maps an easing preset, and the side it is seen from, to a translated label and an icon name.
 * from_descriptive() fills the record and icon() builds the image path from the stored name, so
 * the names set in the switch have to match the icon files.
 */
#include "gui/timeline/keyframe_transition_data.hpp"

#include <QObject>

#include "gui/style/data_icon.hpp"

namespace orvanth::gui {

KeyframeTransitionData KeyframeTransitionData::from_descriptive(model::KeyframeTransition::Descriptive value,
                                                                Side side)
{
    using Transition = model::KeyframeTransition;
    KeyframeTransitionData data;
    data.side = side;
    // The switch has no default branch: a value outside the range has to become Custom first, or
    // the name would stay null.
    data.value = value < Transition::Hold || value > Transition::Custom ? Transition::Custom : value;
    switch ( data.value )
    {
        case Transition::Hold:
            data.name = "hold";
            data.label = QObject::tr("Hold");
            break;
        case Transition::Linear:
            data.name = "linear";
            data.label = QObject::tr("Linear");
            break;
        case Transition::Ease:
            data.name = "ease";
            data.label = side == Start ? QObject::tr("Ease In")
                         : side == Finish ? QObject::tr("Ease Out") : QObject::tr("Ease");
            break;
        case Transition::Fast:
            data.name = "fast";
            data.label = QObject::tr("Fast");
            break;
        case Transition::Overshoot:
            data.name = "overshoot";
            data.label = side == Start ? QObject::tr("Anticipate") : QObject::tr("Overshoot");
            break;
        case Transition::Custom:
            data.name = "custom";
            data.label = QObject::tr("Custom");
            break;
    }
    return data;
}

QIcon KeyframeTransitionData::icon(Side side) const
{
    // The side comes from the argument, not from the stored field: "ease" gives
    // images/keyframe/start/ease.svg for Start and images/keyframe/ease.svg for Full.
    const char* folder = side == Start ? "/start" : side == Finish ? "/finish" : "";
    return style::data_icon(
        QStringLiteral("images/keyframe%1/%2.svg").arg(QLatin1String(folder), QLatin1String(name ? name : "")));
}

} // namespace orvanth::gui
