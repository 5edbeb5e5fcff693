/*
 * Builds the table that maps each supported shape item to its converter, and turns a list of such
 * items into model elements. Plain shapes, stylers and modifiers are described by rows, while
 * groups, gradients and repeaters are handed to functions. The table is made on first use and
 * shared by later calls. load_shape_list walks the items in file order, looks each up, drops a
 * rectangle that serves only as a clip for an intersecting merge, and inserts the result in
 * reverse. Groups call it again for their own contents.
 */
#include "io/aep/shape_converters.hpp"

#include <algorithm>
#include <array>

#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::aep {

namespace {

/// The merge type that intersects: a rectangle before it only clips the group.
constexpr double merge_intersect = 4;
// An absolute tolerance, in the units of the path's coordinates.
constexpr double axis_epsilon = 1e-12;

// The returned reference is for chaining rows onto a converter the factory already owns.
// match_name must be new to the factory: for a name already there, try_emplace leaves the
// converter with this function, which destroys it on return.
template<class T>
ObjectConverter<T, model::ShapeElement>& add(ShapeFactory& factory, const char* match_name)
{
    auto converter = std::make_unique<ObjectConverter<T, model::ShapeElement>>();
    auto raw = converter.get();
    factory.try_emplace(QString::fromUtf8(match_name), std::move(converter));
    return *raw;
}

// F is the closure's own type, so each function gets its own ObjectConverterFunctor, stored behind
// the common base.
template<class F>
void add_functor(ShapeFactory& factory, const char* match_name, F functor)
{
    factory.try_emplace(QString::fromUtf8(match_name),
                        std::make_unique<ObjectConverterFunctor<model::ShapeElement, F>>(std::move(functor)));
}

ShapeFactory build_factory()
{
    using namespace model;
    ShapeFactory factory;

    // Loading a group needs the finished factory again, but only when the lambda runs, not while
    // the table is being built.
    add_functor(factory, "ADBE Vector Group", [](ImportExport* ie, Document* document, const PropertyPair& pair) {
        return load_group(ie, document, pair);
    });

    // Each converter has a map of its own, so the direction row inherited from Shape has to be
    // repeated for each shape that supports it.
    add<Rect>(factory, "ADBE Vector Shape - Rect")
        .prop(&Shape::reversed, "ADBE Vector Shape Direction", convert_shape_reverse())
        .prop(&Rect::position, "ADBE Vector Rect Position")
        .prop(&Rect::size, "ADBE Vector Rect Size")
        .prop(&Rect::rounded, "ADBE Vector Rect Roundness");

    add<Ellipse>(factory, "ADBE Vector Shape - Ellipse")
        .prop(&Shape::reversed, "ADBE Vector Shape Direction", convert_shape_reverse())
        .prop(&Ellipse::position, "ADBE Vector Ellipse Position")
        .prop(&Ellipse::size, "ADBE Vector Ellipse Size");

    add<PolyStar>(factory, "ADBE Vector Shape - Star")
        .prop(&Shape::reversed, "ADBE Vector Shape Direction", convert_shape_reverse())
        .prop(&PolyStar::position, "ADBE Vector Star Position")
        .prop(&PolyStar::type, "ADBE Vector Star Type", convert_enum<PolyStar::StarType>())
        .prop(&PolyStar::points, "ADBE Vector Star Points")
        .prop(&PolyStar::angle, "ADBE Vector Star Rotation")
        .prop(&PolyStar::inner_radius, "ADBE Vector Star Inner Radius")
        .prop(&PolyStar::outer_radius, "ADBE Vector Star Outer Radius")
        // The program's own spelling of these two names.
        .prop(&PolyStar::inner_roundness, "ADBE Vector Star Inner Roundess", convert_divide<100, double>())
        .prop(&PolyStar::outer_roundness, "ADBE Vector Star Outer Roundess", convert_divide<100, double>());

    // Despite the word Group in the match name, this item is a single path; real groups have the
    // row at the top.
    add<Path>(factory, "ADBE Vector Shape - Group")
        .prop(&Shape::reversed, "ADBE Vector Shape Direction", convert_shape_reverse())
        .prop(&Path::shape, "ADBE Vector Shape");

    // The color's default covers a file without that child. Opacity and rule have none and then
    // keep what the model's constructor gave them. Ignored names are known but not converted, so
    // they cause no message.
    add<Fill>(factory, "ADBE Vector Graphic - Fill")
        .prop(&Styler::color, "ADBE Vector Fill Color", DefaultConverter<QColor>(), QColor(255, 0, 0, 255))
        .prop(&Styler::opacity, "ADBE Vector Fill Opacity", convert_divide<100, double>())
        .prop(&Fill::fill_rule, "ADBE Vector Fill Rule", convert_enum<Fill::Rule>())
        .ignore("ADBE Vector Blend Mode")
        .ignore("ADBE Vector Composite Order");

    // Widths, limits and radii are fractional: a half-pixel hairline must not vanish.
    add<Stroke>(factory, "ADBE Vector Graphic - Stroke")
        .prop(&Styler::color, "ADBE Vector Stroke Color", DefaultConverter<QColor>(), QColor(255, 255, 255, 255))
        .prop(&Styler::opacity, "ADBE Vector Stroke Opacity", convert_divide<100, double>())
        .prop(&Stroke::width, "ADBE Vector Stroke Width", DefaultConverter<float>(), 2.f)
        .prop(&Stroke::cap, "ADBE Vector Stroke Line Cap", convert_enum<Stroke::Cap>(), Stroke::ButtCap)
        .prop(&Stroke::join, "ADBE Vector Stroke Line Join", convert_enum<Stroke::Join>(), Stroke::MiterJoin)
        .prop(&Stroke::miter_limit, "ADBE Vector Stroke Miter Limit", DefaultConverter<float>(), 4.f)
        .ignore("ADBE Vector Blend Mode")
        .ignore("ADBE Vector Stroke Dashes")
        .ignore("ADBE Vector Stroke Taper")
        .ignore("ADBE Vector Stroke Wave")
        .ignore("ADBE Vector Composite Order");

    // The float literal matters: the default's type is deduced from it and kept apart from the
    // converter's result type.
    add<RoundCorners>(factory, "ADBE Vector Filter - RC")
        .prop(&RoundCorners::radius, "ADBE Vector RoundCorner Radius", DefaultConverter<float>(), 10.f);

    add<Trim>(factory, "ADBE Vector Filter - Trim")
        .prop(&Trim::start, "ADBE Vector Trim Start", convert_divide<100, double>())
        .prop(&Trim::end, "ADBE Vector Trim End", convert_divide<100, double>())
        .prop(&Trim::offset, "ADBE Vector Trim Offset", convert_divide<360, double>())
        .prop(&Trim::multiple, "ADBE Vector Trim Type", convert_enum<Trim::MultipleShapes>());

    // Joins use the same enum and converter as the stroke's, so a change to Stroke::Join affects
    // both.
    add<OffsetPath>(factory, "ADBE Vector Filter - Offset")
        .prop(&OffsetPath::amount, "ADBE Vector Offset Amount")
        .prop(&OffsetPath::join, "ADBE Vector Offset Line Join", convert_enum<Stroke::Join>(), Stroke::MiterJoin)
        .prop(&OffsetPath::miter_limit, "ADBE Vector Offset Miter Limit", DefaultConverter<float>(), 4.f);

    add<InflateDeflate>(factory, "ADBE Vector Filter - PB")
        .prop(&InflateDeflate::amount, "ADBE Vector PuckerBloat Amount", convert_divide<100, double>());

    add<ZigZag>(factory, "ADBE Vector Filter - Zigzag")
        .prop(&ZigZag::amplitude, "ADBE Vector Zigzag Size", DefaultConverter<float>(), 5.f)
        .prop(&ZigZag::frequency, "ADBE Vector Zigzag Detail", DefaultConverter<float>(), 10.f)
        .prop(&ZigZag::style, "ADBE Vector Zigzag Points", convert_enum<ZigZag::Style>());

    // The cast is unchecked and relies on this name having been added as add<Fill>. The row must
    // exist by now as well: at() throws for a missing key.
    auto fill = static_cast<const ObjectConverter<Fill, ShapeElement>*>(
        factory.at(QStringLiteral("ADBE Vector Graphic - Fill")).get());
    // The captured pointer stays valid when the factory is returned, because the converter lives
    // on the heap and moving the map does not move it. A gradient fill thus shares the rows of the
    // plain fill, such as opacity and fill rule.
    add_functor(factory, "ADBE Vector Graphic - G-Fill",
                [fill](ImportExport* ie, Document* document, const PropertyPair& pair) {
                    return load_gradient_styler(fill, ie, document, pair);
                });
    // The same arrangement for strokes: width, cap, join and the ignored names come from the plain
    // stroke's rows.
    auto stroke = static_cast<const ObjectConverter<Stroke, ShapeElement>*>(
        factory.at(QStringLiteral("ADBE Vector Graphic - Stroke")).get());
    add_functor(factory, "ADBE Vector Graphic - G-Stroke",
                [stroke](ImportExport* ie, Document* document, const PropertyPair& pair) {
                    return load_gradient_styler(stroke, ie, document, pair);
                });
    add_functor(factory, "ADBE Vector Filter - Repeater", [](ImportExport* ie, Document* document, const PropertyPair& pair) {
        return load_repeater(ie, document, pair);
    });

    return factory;
}

// Takes the array by value, so sorting leaves the caller's data alone. Sorted, the x positions 0,
// 100, 100, 0 become 0, 0, 100, 100, whose halves each agree; 0, 50, 100, 100 fails on the first
// pair.
bool axis_pair_close(std::array<double, 4> values)
{
    std::sort(values.begin(), values.end());
    return std::abs(values[0] - values[1]) <= axis_epsilon && std::abs(values[2] - values[3]) <= axis_epsilon;
}

/// A closed path of four corners without handles on two x and two y positions.
bool is_axis_aligned_rectangle(const math::bezier::Bezier& bezier)
{
    // The size check also guards the fixed arrays and the loop over four points below.
    if ( !bezier.closed() || bezier.size() != 4 )
        return false;
    std::array<double, 4> xs;
    std::array<double, 4> ys;
    for ( int i = 0; i < 4; i++ )
    {
        const auto& point = bezier[i];
        // A handle that lies on its point means straight edges there. Handles are compared as
        // absolute positions, not as offsets from the point.
        for ( const QPointF& handle : {point.tan_in, point.tan_out} )
            if ( !qFuzzyCompare(handle.x(), point.pos.x()) || !qFuzzyCompare(handle.y(), point.pos.y()) )
                return false;
        xs[i] = point.pos.x();
        ys[i] = point.pos.y();
    }
    return axis_pair_close(xs) && axis_pair_close(ys);
}

// Tells whether a merge item is a fixed intersection. A missing type, a value of another class or
// an animated type gives false, and the caller then treats the merge like any other item.
bool merge_consumes(const PropertyPair& merge)
{
    if ( !merge.value )
        return false;
    const PropertyPair* type = merge.value->get_pair(QStringLiteral("ADBE Vector Merge Type"));
    if ( !type || !type->value || type->value->class_type() != PropertyBase::Property )
        return false;
    // The class_type check above is what makes this cast valid.
    const auto& property = static_cast<const Property&>(*type->value);
    return !property.animated && qFuzzyCompare(property.value.magnitude(), merge_intersect);
}

} // namespace

// A null ie drops the message. Both names go into one arg call, so a percent sign in the first is
// not taken for a placeholder of the second.
void unknown_mn(ImportExport* ie, const QString& object, const QString& property)
{
    if ( ie )
        ie->information(aep_tr("Unknown property \"%1\" of \"%2\"").arg(property, object));
}

const ShapeFactory& shape_factory()
{
    // Initialized once, even if several threads come here first together. A nested call from a
    // group finds it complete, since building the table loads no items.
    static const ShapeFactory factory = build_factory();
    return factory;
}

void load_shape_list(ImportExport* ie, model::Document* document, const PropertyBase& shapes,
                     model::ObjectListProperty<model::ShapeElement>& list)
{
    const ShapeFactory& factory = shape_factory();
    // The first fixed rectangle found and not yet used up by a merge. It borrows from elements;
    // growth of that vector moves the owning pointers but not the objects, so it stays valid.
    model::ShapeElement* candidate = nullptr;
    // Built in file order and inserted once, reversed: one list change per element,
    // not a shift of everything inserted before it.
    std::vector<std::unique_ptr<model::ShapeElement>> elements;
    static const QString merge_name = QStringLiteral("ADBE Vector Filter - Merge");

    for ( const PropertyPair* child = shapes.begin(); child != shapes.end(); ++child )
    {
        // For rectangle, ellipse, intersecting merge, fill, the merge removes the rectangle and
        // itself, leaving ellipse and fill. Without a candidate or with another merge type the
        // item goes on to the factory, which has no row for merges, and is reported as unknown.
        if ( candidate && child->match_name == merge_name && merge_consumes(*child) )
        {
            auto it = std::find_if(elements.begin(), elements.end(), [candidate](const auto& e) { return e.get() == candidate; });
            if ( it != elements.end() )
                elements.erase(it);
            // Must be cleared, as the element has just been destroyed. A rectangle after this
            // merge can then become the candidate for a later one.
            candidate = nullptr;
            if ( ie )
                ie->information(aep_tr("A rectangle intersected with its group is left out; the art outside it still shows"));
            continue;
        }

        auto row = factory.find(child->match_name);
        std::unique_ptr<model::ShapeElement> element;
        if ( row != factory.end() )
            element = row->second->load(ie, document, *child);
        // An item without a row and a loader that returns null end the same way: with a message,
        // and with the rest of the list still loaded.
        if ( !element )
        {
            if ( ie )
                ie->information(aep_tr("Unknown shape %1").arg(child->match_name));
            continue;
        }

        // Visibility is a field of the group itself, not one of its children, so no converter row
        // can set it. Other kinds of value leave the element's own setting.
        if ( child->value && child->value->class_type() == PropertyBase::PropertyGroup )
            element->visible.set(static_cast<const PropertyGroup&>(*child->value).visible);

        // Only a path without keyframes qualifies, since an animated one could be a rectangle at
        // one moment and not at the next. A second rectangle does not replace the first.
        if ( !candidate )
            if ( auto path = qobject_cast<model::Path*>(element.get()) )
                if ( path->shape.keyframe_count() == 0 && is_axis_aligned_rectangle(path->shape.get()) )
                    candidate = path;

        // Comes after the candidate check, because the move leaves element empty.
        elements.push_back(std::move(element));
    }

    // File order A, B, C is inserted as C at 0, B at 1 and A at 2. The index grows with each step,
    // so each insertion goes behind those already made here.
    int index = 0;
    for ( auto it = elements.rbegin(); it != elements.rend(); ++it )
        list.insert(std::move(*it), index++);
}

} // namespace orvanth::io::aep
