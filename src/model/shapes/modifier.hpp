#pragma once

#include "model/shapes/shape_element.hpp"

namespace orvanth::model {

/// Base of the elements that rewrite the shapes collected before them.
class Modifier : public ShapeElement
{
    Q_OBJECT

public:
    using ShapeElement::ShapeElement;
};

} // namespace orvanth::model
