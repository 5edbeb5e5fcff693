#pragma once

#include "gui/widgets/shape_tool_widget.hpp"

namespace orvanth::gui {

/// The shape options plus the star's type, spoke ratio and number of corners.
class StarToolWidget : public ShapeToolWidget
{
public:
    explicit StarToolWidget(QWidget* parent = nullptr);

    /// A model::PolyStar::StarType value.
    int star_type() const;
    double spoke_ratio() const;
    int points() const;

private:
    class Private;
    Private* star() const;
};

} // namespace orvanth::gui
