/*
 * Builds small drawings in which a path modifier stands at different places among the shapes of a
 * group. modified_shapes() returns named recipes, and a recipe draws nothing until its build
 * function is called with a document, a group and a centre. The helpers in detail insert shapes
 * into the group one call after another. That order is what sets several recipes apart, so the
 * lines of a recipe can't be swapped freely.
 */
#pragma once

// Shapes rewritten by modifiers other than trims, in the places a modifier can stand, for
// the exports that write what the modifiers make of them.

#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::test {

struct ModifiedShapes
{
    const char* name;
    /// Fills @p group of @p document, drawn about @p centre, over 60 frames.
    std::function<void(model::Document* document, model::Group* group, QPointF centre)> build;
};

namespace detail {

template<class T>
T* add_to(model::Document* document, model::Group* group)
{
    // The group's list takes over the new object, so the caller uses the returned pointer to set
    // properties and must not delete it.
    return static_cast<T*>(group->shapes.insert(std::make_unique<T>(document)));
}

inline void add_square(model::Document* document, model::Group* group, QPointF centre)
{
    auto rect = add_to<model::Rect>(document, group);
    rect->position.set(centre);
    rect->size.set(QSizeF(60, 60));
}

inline void add_black_fill(model::Document* document, model::Group* group)
{
    add_to<model::Fill>(document, group)->color.set(Qt::black);
}

} // namespace detail

/// The modifier before the shape, before the paint, before a group, moving, and under paints of different shapes.
inline std::vector<ModifiedShapes> modified_shapes()
{
    using namespace detail;
    return {
        {"round corners before the shape",
         [](model::Document* document, model::Group* group, QPointF centre) {
             add_black_fill(document, group);
             add_to<model::RoundCorners>(document, group)->radius.set(22);
             add_square(document, group, centre);
         }},
        {"round corners before the paint",
         [](model::Document* document, model::Group* group, QPointF centre) {
             add_to<model::RoundCorners>(document, group)->radius.set(22);
             add_black_fill(document, group);
             add_square(document, group, centre);
         }},
        {"zig-zag before a group",
         [](model::Document* document, model::Group* group, QPointF centre) {
             add_black_fill(document, group);
             auto zig_zag = add_to<model::ZigZag>(document, group);
             zig_zag->amplitude.set(10);
             zig_zag->frequency.set(6);
             // The inner add_to puts a second group beside the zig-zag and the outer one puts the
             // ellipse inside it, so modifier and ellipse are on different levels.
             auto ellipse = add_to<model::Ellipse>(document, add_to<model::Group>(document, group));
             ellipse->position.set(centre);
             ellipse->size.set(QSizeF(50, 50));
         }},
        {"growing radius",
         [](model::Document* document, model::Group* group, QPointF centre) {
             add_black_fill(document, group);
             auto corners = add_to<model::RoundCorners>(document, group);
             corners->radius.set_keyframe(0, 2);
             // Frames 0 and 60 bound the drawing's 60 frames; the final radius of 30 is half the
             // square's side.
             corners->radius.set_keyframe(60, 30);
             add_square(document, group, centre);
         }},
        {"paints of different shapes",
         [](model::Document* document, model::Group* group, QPointF centre) {
             add_black_fill(document, group);
             add_to<model::RoundCorners>(document, group)->radius.set(22);
             // The fill went in before the modifier and the stroke goes in after it, so the two
             // paints stand on opposite sides of the rounding.
             auto stroke = add_to<model::Stroke>(document, group);
             stroke->color.set(Qt::red);
             stroke->width.set(4);
             add_square(document, group, centre);
         }},
    };
}

} // namespace orvanth::test
