/*
 * Builds a fixed document in its constructor and keeps pointers to the nodes that tests select or
 * compare. Assets are created first, then the layers and shapes that refer to them, since a
 * reference is set from a pointer to an existing node. Tests reach shapes and assets by index as
 * well as through these pointers, so the order of insertion is part of the contract: adding a node
 * in the middle shifts the indexes after it.
 */
#pragma once

// One document using as much of the model as exists: layers with a parent, shapes
// and every path modifier, fills with a gradient and a named colour, keyframes with
// every kind of transition, a precomposition, an embedded bitmap and font, metadata
// and info.

#include <memory>

#include <QBuffer>
#include <QImage>

#include "support/png.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/text/font_files.hpp"

namespace orvanth::test {

// The document owns the nodes; the pointers below merely refer to them and must not be used after
// this object is gone. Nodes are created with the address of the document member, so the object
// has to stay where it was constructed.
struct RichDocument
{
    model::Document document;
    model::Composition* main = nullptr;
    model::Composition* precomp = nullptr;
    model::Layer* parent_layer = nullptr;
    model::Layer* child_layer = nullptr;
    model::Fill* gradient_fill = nullptr;
    model::Gradient* gradient = nullptr;
    model::Bitmap* bitmap = nullptr;
    /// Null when the DejaVu fonts are not installed.
    model::EmbeddedFont* font = nullptr;

    // Gives ownership of a new T to the list and returns the inserted node under its own type. The
    // cast from the list's element type is unchecked but holds, because the object was created as
    // a T in the same expression.
    template<class T>
    T* add(model::ShapeListProperty& list)
    {
        return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
    }

    RichDocument()
    {
        using namespace model;
        Assets* assets = document.assets();

        // Added before the precomposition, so Main is composition 0 of the document and Inner is
        // composition 1.
        main = assets->add_comp_no_undo();
        main->name.set(QStringLiteral("Main"));
        main->width.set(320);
        main->height.set(240);
        main->fps.set(30);
        // At 30 frames per second, 90 frames make three seconds, and the keyframes below up to
        // frame 60 fall inside that range.
        main->animation->last_frame.set(90);

        precomp = assets->add_comp_no_undo();
        precomp->name.set(QStringLiteral("Inner"));

        auto stops = std::make_unique<GradientColors>(&document);
        stops->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {0.5, QColor(0, 255, 0, 128)}, {1, QColor(0, 0, 255)}});
        // The unique_ptr is empty after the move, so the returned pointer is what the gradient
        // refers to.
        GradientColors* colors = assets->gradient_colors->values.insert(std::move(stops));
        // The keyframe has two stops where the static value has three, so the number of stops
        // isn't constant within one property.
        colors->colors.set_keyframe(10, QGradientStops{{0, QColor(10, 20, 30)}, {1, QColor(40, 50, 60, 70)}});

        gradient = assets->gradients->values.insert(std::make_unique<Gradient>(&document));
        gradient->colors.set_ref(colors);
        gradient->type.set(Gradient::Radial);
        gradient->start_point.set(QPointF(1.5, 2.25));
        // 0.1 has no exact binary form, so this coordinate changes if a writer rounds it too
        // coarsely.
        gradient->end_point.set(QPointF(100, 0.1));
        gradient->highlight.set(QPointF(3, 4));

        auto swatch = std::make_unique<NamedColor>(&document);
        swatch->name.set(QStringLiteral("Brand"));
        swatch->color.set(QColor(18, 52, 86, 128));
        // Kept for the fill in the child layer's group, which refers to this colour further down.
        NamedColor* named = assets->colors->values.insert(std::move(swatch));

        bitmap = assets->images->values.insert(std::make_unique<Bitmap>(&document));
        bitmap->data.set(png_bytes(4, 3, QColor(200, 100, 50)));

        // Shape 0 of Main. It exists before the child layer because that one takes it as its
        // parent.
        parent_layer = add<Layer>(main->shapes);
        parent_layer->name.set(QStringLiteral("Parent"));
        parent_layer->transform->position.set_keyframe(0, QPointF(10, 20));
        // set_keyframe returns a base type, and the cast gives access to set_point, which sets the
        // tangents of the motion path along with the position.
        auto moving = static_cast<model::Keyframe<QPointF>*>(parent_layer->transform->position.set_keyframe(30, QPointF(60, 80)));
        moving->set_point(math::bezier::Point(QPointF(60, 80), QPointF(50, 70), QPointF(70, 90), math::bezier::Smooth));
        parent_layer->transform->position.set_keyframe(60, QPointF(5, 5));
        // Transitions are set by keyframe index, so they follow once the keyframes at 0, 30 and 60
        // exist as indexes 0, 1 and 2.
        parent_layer->transform->position.keyframe(0)->set_transition(KeyframeTransition(KeyframeTransition::Ease));
        // The second control point has a y of -0.3, below the 0 to 1 range, so a reader that
        // clamps y would change it.
        parent_layer->transform->position.keyframe(1)->set_transition(KeyframeTransition(QPointF(0.1, 0.9), QPointF(0.7, -0.3)));
        parent_layer->transform->position.keyframe(2)->set_transition(KeyframeTransition(KeyframeTransition::Hold));
        parent_layer->transform->rotation.set_keyframe(0, 0.f);
        parent_layer->transform->rotation.set_keyframe(45, 0.1f);
        parent_layer->transform->rotation.keyframe(0)->set_transition(KeyframeTransition(KeyframeTransition::Linear));
        parent_layer->transform->scale.set(QVector2D(1.5f, 0.25f));
        parent_layer->mask->mask.set(MaskSettings::Alpha);
        parent_layer->mask->inverted.set(true);

        auto star = add<PolyStar>(parent_layer->shapes);
        star->type.set(PolyStar::Polygon);
        star->points.set_keyframe(0, 3);
        star->points.set_keyframe(20, 8);
        star->points.set_keyframe(40, 5);
        // The two arguments give the start and the end of the transition different kinds, a mix
        // that a single name can't express.
        star->points.keyframe(0)->set_transition(KeyframeTransition(KeyframeTransition::Fast, KeyframeTransition::Overshoot));
        star->points.keyframe(1)->set_transition(KeyframeTransition(KeyframeTransition::Overshoot, KeyframeTransition::Hold));
        star->outer_radius.set(40.5f);
        star->angle.set(0.1f);
        // Shape 1 of the parent layer, after the star; the clipboard test looks it up there.
        gradient_fill = add<Fill>(parent_layer->shapes);
        gradient_fill->use.set_ref(gradient);
        gradient_fill->fill_rule.set(Fill::EvenOdd);

        child_layer = add<Layer>(main->shapes);
        child_layer->name.set(QStringLiteral("Child"));
        child_layer->parent.set_ref(parent_layer);
        child_layer->animation->first_frame.set(5);
        child_layer->animation->last_frame.set(50);
        // Shape 0 of the child layer, which the clipboard test compares after a round trip.
        auto group = add<Group>(child_layer->shapes);
        group->opacity.set_keyframe(0, 1.f);
        group->opacity.set_keyframe(10, 0.3f);
        auto path = add<Path>(group->shapes);
        math::bezier::Bezier triangle;
        // The first point has explicit tangents and the other two have a position alone, so both
        // forms occur in one curve.
        triangle.add_point(QPointF(0, 0), QPointF(-1, 0), QPointF(1, 0)).add_point(QPointF(10, 5)).add_point(QPointF(0, 10));
        triangle.close();
        path->shape.set_keyframe(0, QVariant::fromValue(triangle));
        // An empty curve as the second keyframe: the two keyframes have three points and none, so
        // they can't be matched point by point.
        path->shape.set_keyframe(12, QVariant::fromValue(math::bezier::Bezier()));
        path->closed.set(true);
        auto rect = add<Rect>(group->shapes);
        rect->size.set(QSizeF(30, 20.5));
        rect->rounded.set(2);
        add<Ellipse>(group->shapes)->size.set(QSizeF(8, 8));
        auto stroke = add<Stroke>(group->shapes);
        // This reference is how the child layer depends on the named colour, and the clipboard
        // test expects that colour among the dependencies.
        add<Fill>(group->shapes)->use.set_ref(named);
        stroke->cap.set(Stroke::SquareCap);
        stroke->join.set(Stroke::BevelJoin);
        stroke->width.set(2.5f);
        stroke->color.set_keyframe(0, QColor(255, 255, 255));
        stroke->color.set_keyframe(15, QColor(0, 0, 0, 10));

        auto modified = add<Group>(child_layer->shapes);
        modified->name.set(QStringLiteral("Modified"));
        // Gives the modifiers that follow a path in the same group to work on.
        add<Rect>(modified->shapes)->size.set(QSizeF(12, 6));
        auto trim = add<Trim>(modified->shapes);
        trim->multiple.set(Trim::Simultaneously);
        trim->start.set_keyframe(0, 0.f);
        trim->start.set_keyframe(20, 0.75f);
        trim->offset.set(0.1f);
        add<RoundCorners>(modified->shapes)->radius.set(3.5f);
        add<InflateDeflate>(modified->shapes)->amount.set(-0.25f);
        auto offset = add<OffsetPath>(modified->shapes);
        offset->amount.set(2);
        offset->join.set(Stroke::MiterJoin);
        auto zig_zag = add<ZigZag>(modified->shapes);
        zig_zag->style.set(ZigZag::Wave);
        zig_zag->frequency.set(4);
        auto repeater = add<Repeater>(modified->shapes);
        repeater->copies.set_keyframe(0, 2);
        repeater->copies.set_keyframe(30, 6);
        repeater->end_opacity.set(0.2f);
        repeater->transform->rotation.set(15);

        const QByteArray font_data = test::read_font_bytes("DejaVuSans.ttf");
        // Without the font file the data is empty, font stays null and the document is otherwise
        // the same, so tests have to check the pointer before using it.
        if ( !font_data.isEmpty() )
        {
            font = assets->fonts->values.insert(std::make_unique<EmbeddedFont>(&document));
            font->data.set(font_data);
            font->source_url.set(QStringLiteral("https://fonts.example/dejavu.ttf"));
        }

        auto text = add<TextShape>(child_layer->shapes);
        // The line break makes this a two-line text and has to be escaped when it is written as
        // JSON.
        text->text.set(QStringLiteral("Hello\nworld"));
        text->position.set(QPointF(3, 30));
        text->font->size.set(24);
        text->font->line_height.set(1.25f);
        // The family is taken from the embedded font and stored as a name, not as a reference to
        // the asset, so selecting the child layer doesn't bring the font along as a dependency.
        if ( font )
            text->font->family.set(font->family());

        // Shape 2 of Main, after the two layers; the clipboard test relies on this index.
        auto precomp_layer = add<PreCompLayer>(main->shapes);
        precomp_layer->composition.set_ref(precomp);
        precomp_layer->timing->start_time.set(4);
        precomp_layer->timing->stretch.set(2);
        // The one top-level shape of Inner; the ellipse and the fill go inside it, so the
        // composition's own list has a size of 1.
        auto inner = add<Layer>(precomp->shapes);
        add<Ellipse>(inner->shapes);
        add<Fill>(inner->shapes)->color.set(QColor(1, 2, 3));
        auto picture = add<Image>(main->shapes);
        picture->image.set_ref(bitmap);
        picture->transform->position.set(QPointF(7, 9));

        // One metadata value is a string and the next a number, so the type of each has to survive
        // along with its content.
        document.metadata()[QStringLiteral("license")] = QStringLiteral("CC-BY");
        document.metadata()[QStringLiteral("rating")] = 4;
        document.info().author = QStringLiteral("Ada");
        document.info().description = QStringLiteral("A test document");
        document.info().keywords = QStringList{QStringLiteral("alpha"), QStringLiteral("beta")};
    }
};

} // namespace orvanth::test
