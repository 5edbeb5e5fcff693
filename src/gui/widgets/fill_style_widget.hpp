#pragma once

#include <QPointer>

#include "gui/widgets/color_selector.hpp"
#include "model/shapes/fill.hpp"

namespace orvanth::gui {

/// The fill panel of the "Fill" dock. Its editing comes with the style panels; it
/// already keeps the fill it shows, which colour links apply to.
class FillStyleWidget : public ColorSelector
{
    Q_OBJECT

public:
    using ColorSelector::ColorSelector;

    model::Fill* current() const { return fill; }
    void set_current(model::Fill* current) { fill = current; }

private:
    QPointer<model::Fill> fill;
};

} // namespace orvanth::gui
