/*
 * Builds, in the constructor of one struct, a composition of 200 by 160 that runs for 30 frames at
 * 30 per second. Three layers go in one after the other: a still background, a box that moves,
 * turns and changes colour, and a fading layer with a star, a dot and a wave. The struct owns the
 * document, while comp and the pointers that add returns are borrowed from it, so a test must keep
 * the scene alive while it uses them.
 */
#pragma once

// A composition made of what players draw alike: solid fills and strokes, rectangles,
// ellipses, stars, paths, groups, nested transforms and keyframes.

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "model/transform.hpp"

namespace orvanth::test {

struct LottieScene
{
    model::Document document{QString{}};
    // The initialiser calls into document, so document has to be declared before comp: members are
    // initialised in the order of their declaration.
    model::Composition* comp = document.assets()->add_comp_no_undo();

    template<class T>
    T* add(model::ShapeListProperty& list)
    {
        // The list takes over the new object and returns it through a base pointer; the cast
        // restores the type it was made with.
        return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
    }

    LottieScene()
    {
        using namespace model;
        comp->width.set(200);
        comp->height.set(160);
        comp->fps.set(30);
        comp->animation->last_frame.set(30);

        auto background = add<Layer>(comp->shapes);
        auto bg_rect = add<Rect>(background->shapes);
        bg_rect->position.set(QPointF(100, 80));
        // Centred on (100, 80), this leaves a margin of 10 on each side of the composition.
        bg_rect->size.set(QSizeF(180, 140));
        bg_rect->rounded.set(12);
        add<Fill>(background->shapes)->color.set(QColor(40, 90, 160));

        auto moving = add<Layer>(comp->shapes);
        // The anchor is the centre of the box, so the box turns and scales about its own middle,
        // and the position keyframes say where that middle goes.
        moving->transform->anchor_point.set(QPointF(20, 20));
        moving->transform->position.set_keyframe(0, QPointF(50, 50));
        moving->transform->position.set_keyframe(30, QPointF(150, 110));
        moving->transform->rotation.set_keyframe(0, 0.f);
        moving->transform->rotation.set_keyframe(30, 90.f);
        // Unequal factors make the 40 by 40 box 48 by 32 before it is rotated, so applying
        // rotation and scale in the wrong order would show.
        moving->transform->scale.set(QVector2D(1.2f, 0.8f));
        auto box = add<Rect>(moving->shapes);
        box->position.set(QPointF(20, 20));
        box->size.set(QSizeF(40, 40));
        auto stroke = add<Stroke>(moving->shapes);
        stroke->color.set(QColor(255, 255, 255));
        stroke->width.set(4);
        stroke->join.set(Stroke::MiterJoin);
        // A right-angled corner has a miter ratio of about 1.41, well below 4, so the corners stay
        // pointed.
        stroke->miter_limit.set(4);
        auto box_fill = add<Fill>(moving->shapes);
        box_fill->color.set_keyframe(0, QColor(230, 60, 40));
        box_fill->color.set_keyframe(30, QColor(240, 200, 30));

        auto shapes = add<Layer>(comp->shapes);
        // Set on the layer, so the star, the dot and the wave fade together.
        shapes->opacity.set_keyframe(0, 1.f);
        shapes->opacity.set_keyframe(30, 0.4f);
        auto group = add<Group>(shapes->shapes);
        group->transform->position.set(QPointF(140, 40));
        auto star = add<PolyStar>(group->shapes);
        star->outer_radius.set(25);
        star->inner_radius.set(11);
        star->points.set(5);
        add<Fill>(group->shapes)->color.set(QColor(250, 250, 120));

        auto dot = add<Ellipse>(shapes->shapes);
        dot->position.set(QPointF(45, 120));
        dot->size.set_keyframe(0, QSizeF(20, 20));
        dot->size.set_keyframe(30, QSizeF(40, 30));
        auto path = add<Path>(shapes->shapes);
        math::bezier::Bezier wave;
        wave.add_point(QPointF(90, 140), {}, QPointF(10, -30)).add_point(QPointF(130, 140), QPointF(-10, 30), {});
        path->shape.set(wave);
        // This stroke and the fill after it stand in the layer's own list, after the dot and the
        // wave; the star has its own fill inside the group. The wave is left open, so the round
        // caps show at its two ends.
        auto line = add<Stroke>(shapes->shapes);
        line->color.set(QColor(20, 220, 120));
        line->width.set(3);
        line->cap.set(Stroke::RoundCap);
        add<Fill>(shapes->shapes)->color.set(QColor(120, 255, 140));
    }
};

} // namespace orvanth::test
