#pragma once

#include <memory>
#include <vector>

#include "model/shapes/shape_element.hpp"

namespace orvanth::model {
class Document;
class Layer;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * Keeps shapes where they are on the canvas while they leave the coordinates they were
 * drawn in: taken out of a transformed group, moved into another list, or following
 * another parent layer. Each shape is noted before it moves, while its old coordinates
 * can still be measured; once the moves are pushed, apply() pushes, in the same undo
 * step, what puts it back in place:
 * - a shape with a transform of its own gets the composed transform;
 * - a path without one gets its points mapped, and a stroke a width scaled alike;
 * - a shape placed by a position takes a translation on its position;
 * - anything else, and a shear a transform cannot hold, goes into a wrapping group
 *   (two when the shear needs them) that carries the change.
 * An animated change is baked at each time where a keyframe of the transforms involved
 * or of the shape's own placement lies, with that keyframe's easing: exact at those
 * times, and between them as the baked keyframes interpolate.
 */
class PlaceKeeper
{
public:
    PlaceKeeper();
    ~PlaceKeeper();
    PlaceKeeper(const PlaceKeeper&) = delete;
    PlaceKeeper& operator=(const PlaceKeeper&) = delete;

    /// @p shape, still in its list, is about to go into @p target (for a list inside a
    /// precomposition: the list showing it, @p shown_in).
    void keep(model::ShapeElement* shape, const model::ShapeListProperty* target);
    void keep(model::ShapeElement* shape, const model::VisualNode* shown_in);
    /// @p layer is about to follow @p new_parent (none: no parent layer).
    void keep_for_parent(model::Layer* layer, const model::Layer* new_parent);

    /// Whether any noted shape needs a change to stay in place.
    bool empty() const;
    /// After the moves: pushes the changes on @p document, then forgets them.
    void apply(model::Document* document);

    /// What keeps one shape in place; opaque outside the code that makes it.
    struct Plan;

    /// The coordinates a shape is drawn in, as the nodes whose placements make them.
    struct Chain;

private:
    void add(model::ShapeElement* shape, const Chain& from, const Chain& to);

    std::vector<std::unique_ptr<Plan>> plans;
};

} // namespace orvanth::gui
