#include "io/lottie/lottie_exporter.hpp"

#include <cmath>

#include <QCoreApplication>
#include <QGradientStops>
#include <QSizeF>
#include <QVector2D>

#include "io/base.hpp"
#include "io/keyframe_splitter.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/joined_animatable.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/styler.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/transform.hpp"

namespace orvanth::io::lottie::detail {

namespace {

QString format_tr(const char* text)
{
    return QCoreApplication::translate("orvanth::io::lottie::LottieFormat", text);
}

} // namespace

void LottieExporterState::convert_object_from_meta(model::Object* object, const QMetaObject* meta, QCborMap& output)
{
    auto it = field_chains.find(meta);
    if ( it == field_chains.end() )
        it = field_chains.insert(meta, field_chain(meta));
    for ( const FieldList* rows : *it )
        convert_object_properties(object, *rows, output);
}

void LottieExporterState::convert_object_properties(model::Object* object, const FieldList& rows, QCborMap& output)
{
    for ( const FieldInfo& field : rows )
    {
        if ( field.mode != Auto || (strip && !field.essential) )
            continue;

        model::BaseProperty* prop = object->get_property(field.name);
        if ( !prop )
        {
            logger.stream(app::log::Warning) << field.name << "is not a property";
            continue;
        }

        if ( prop->traits().flags & model::PropertyTraits::Animated )
            output[field.lottie] = convert_animated(static_cast<model::AnimatableBase*>(prop), field.transform);
        else
            output[field.lottie] = value_from_variant(field.transform.to_lottie(prop->value(), 0));
    }
}

QCborMap LottieExporterState::convert_animated(const model::AnimatableBase* property, const TransformFunc& transform)
{
    QCborMap json;
    if ( property->keyframe_count() < 2 )
    {
        json[QLatin1String("a")] = 0;
        json[QLatin1String("k")] = value_from_variant(transform.to_lottie(property->value(), 0));
        return json;
    }

    json[QLatin1String("a")] = 1;
    const bool position = property->traits().type == model::PropertyTraits::Point;
    auto keyframes = io::split_keyframes(property);

    auto point_of = [](const model::KeyframeBase* keyframe) {
        auto point_kf = dynamic_cast<const model::Keyframe<QPointF>*>(keyframe);
        return point_kf ? point_kf->point() : math::bezier::Point(keyframe->value().toPointF());
    };

    QCborArray list;
    QCborMap previous;
    const int count = int(keyframes.size());
    for ( int i = 0; i < count; i++ )
    {
        const model::KeyframeBase* keyframe = keyframes[i].get();
        QCborValue value = keyframe_value_from_variant(transform.to_lottie(keyframe->value(), keyframe->time()));

        if ( i > 0 )
        {
            if ( old_kf )
                previous[QLatin1String("e")] = value;
            if ( position )
            {
                auto point = point_of(keyframe);
                previous[QLatin1String("ti")] = point_to_lottie(point.tan_in - point.pos);
            }
            list.push_back(previous);
        }

        QCborMap kf;
        kf[QLatin1String("t")] = double(keyframe->time());
        kf[QLatin1String("s")] = value;
        if ( i < count - 1 )
        {
            const model::KeyframeTransition& transition = keyframe->transition();
            if ( transition.hold() )
            {
                kf[QLatin1String("h")] = 1;
            }
            else
            {
                kf[QLatin1String("h")] = 0;
                kf[QLatin1String("o")] = keyframe_bezier_handle(transition.before());
                kf[QLatin1String("i")] = keyframe_bezier_handle(transition.after());
            }
        }
        if ( position )
        {
            auto point = point_of(keyframe);
            kf[QLatin1String("to")] = point_to_lottie(point.tan_out - point.pos);
        }
        previous = kf;
    }

    if ( position )
        previous.remove(QLatin1String("to"));
    list.push_back(previous);
    json[QLatin1String("k")] = list;
    return json;
}

QCborValue LottieExporterState::value_from_variant(const QVariant& value)
{
    const int type = value.userType();

    if ( type == QMetaType::QSizeF )
    {
        QSizeF size = value.toSizeF();
        return QCborArray{size.width(), size.height()};
    }
    if ( type == QMetaType::QPointF )
        return point_to_lottie(value.toPointF());
    if ( type == QMetaType::QUuid )
        return value.toUuid().toString();
    if ( type == QMetaType::QColor )
    {
        QColor color = value.value<QColor>().toRgb();
        return QCborArray{double(color.redF()), double(color.greenF()), double(color.blueF())};
    }
    if ( type == QMetaType::QVector2D )
    {
        QVector2D scale = value.value<QVector2D>();
        return QCborArray{double(scale.x()) * 100, double(scale.y()) * 100};
    }
    if ( type == qMetaTypeId<math::bezier::Bezier>() )
    {
        auto bezier = value.value<math::bezier::Bezier>();
        QCborArray vertices, in_tangents, out_tangents;
        for ( const auto& point : bezier.points() )
        {
            vertices.push_back(point_to_lottie(point.pos));
            in_tangents.push_back(point_to_lottie(point.tan_in - point.pos));
            out_tangents.push_back(point_to_lottie(point.tan_out - point.pos));
        }
        QCborMap json;
        json[QLatin1String("c")] = bezier.closed();
        json[QLatin1String("v")] = vertices;
        json[QLatin1String("i")] = in_tangents;
        json[QLatin1String("o")] = out_tangents;
        return json;
    }
    if ( type == qMetaTypeId<math::bezier::Point>() )
        return point_to_lottie(value.value<math::bezier::Point>().pos);
    if ( type == qMetaTypeId<QGradientStops>() )
    {
        const auto stops = value.value<QGradientStops>();
        QCborArray flat;
        bool alpha = false;
        for ( const auto& stop : stops )
        {
            flat.push_back(stop.first);
            flat.push_back(double(stop.second.redF()));
            flat.push_back(double(stop.second.greenF()));
            flat.push_back(double(stop.second.blueF()));
            alpha = alpha || stop.second.alpha() != 0;
        }
        if ( alpha )
        {
            for ( const auto& stop : stops )
            {
                flat.push_back(stop.first);
                flat.push_back(double(stop.second.alphaF()));
            }
        }
        return flat;
    }
    if ( type >= QMetaType::User && value.canConvert<int>() )
        return value.toInt();

    return QCborValue::fromVariant(value);
}

QCborValue LottieExporterState::keyframe_value_from_variant(const QVariant& value)
{
    QCborValue converted = value_from_variant(value);
    if ( converted.isArray() )
        return converted;
    return QCborArray{converted};
}

QCborArray LottieExporterState::point_to_lottie(const QPointF& point)
{
    return QCborArray{point.x(), point.y()};
}

QCborMap LottieExporterState::keyframe_bezier_handle(const QPointF& handle)
{
    QCborMap json;
    json[QLatin1String("x")] = QCborArray{handle.x()};
    json[QLatin1String("y")] = QCborArray{handle.y()};
    return json;
}

QCborMap LottieExporterState::fake_animated(const QCborValue& value)
{
    QCborMap json;
    json[QLatin1String("a")] = 0;
    json[QLatin1String("k")] = value;
    return json;
}

void LottieExporterState::convert_transform(model::Transform* transform, const model::AnimatableBase* opacity,
                                            QCborMap& output)
{
    convert_object_from_meta(transform, transform->metaObject(), output);
    if ( opacity )
        output[QLatin1String("o")] = convert_animated(opacity, FloatMult(100));
    else
        output[QLatin1String("o")] = fake_animated(100);
}

void LottieExporterState::write_shapes(const model::ObjectListProperty<model::ShapeElement>& shapes, bool hidden,
                                       JsonSink& sink, const QCborMap* last)
{
    // Lottie lists the topmost shape first: choose in order, then write in reverse.
    std::vector<model::ShapeElement*> items;
    items.reserve(shapes.size());
    for ( const auto& shape : shapes )
    {
        if ( qobject_cast<model::Image*>(shape.get()) )
        {
            if ( format )
                format->warning(format_tr("Images cannot be grouped with other shapes, they must be inside a layer"));
            continue;
        }
        if ( qobject_cast<model::PreCompLayer*>(shape.get()) )
        {
            if ( format )
                format->warning(format_tr("Composition layers cannot be grouped with other shapes, they must be inside a layer"));
            continue;
        }
        if ( strip && !shape->visible.get() )
            continue;
        items.push_back(shape.get());
    }

    sink.begin_array();
    for ( auto it = items.rbegin(); it != items.rend(); ++it )
        write_shape(*it, hidden, sink);
    if ( last )
        sink.value(*last);
    sink.end_array();
}

void LottieExporterState::write_shape(model::ShapeElement* shape, bool hidden, JsonSink& sink)
{
    if ( auto text = qobject_cast<model::TextShape*>(shape) )
    {
        std::unique_ptr<model::ShapeElement> path = text->to_path();
        if ( !path )
        {
            sink.begin_object();
            sink.end_object();
            return;
        }
        write_shape(path.get(), hidden || !shape->visible.get(), sink);
        return;
    }

    QCborMap json;
    json[QLatin1String("ty")] = shape_types.value(shape->type_name());
    if ( hidden || !shape->visible.get() )
        json[QLatin1String("hd")] = true;
    convert_object_from_meta(shape, shape->metaObject(), json);

    if ( auto group = qobject_cast<model::Group*>(shape) )
    {
        if ( qobject_cast<model::Layer*>(shape) )
        {
            if ( format )
                format->information(format_tr("Lottie only supports layers in the top level"));
        }
        else if ( group->auto_orient.get() && format )
        {
            format->information(format_tr("Lottie only supports auto-orient layers in the top level"));
        }

        // The group's own members, then its items, written as they are converted.
        sink.begin_object();
        for ( auto it = json.cbegin(); it != json.cend(); ++it )
        {
            sink.key(it.key().toString());
            sink.value(it.value());
        }
        QCborMap transform;
        transform[QLatin1String("ty")] = QStringLiteral("tr");
        convert_transform(group->transform.get(), &group->opacity, transform);
        sink.key(QStringLiteral("it"));
        write_shapes(group->shapes, hidden || !group->visible.get(), sink, &transform);
        sink.end_object();
        return;
    }

    if ( auto styler = qobject_cast<model::Styler*>(shape) )
    {
        convert_styler(styler, json);
    }
    else if ( auto star = qobject_cast<model::PolyStar*>(shape) )
    {
        if ( star->type.get() == model::PolyStar::Polygon )
        {
            json.remove(QLatin1String("is"));
            json.remove(QLatin1String("ir"));
        }
    }
    else if ( auto repeater = qobject_cast<model::Repeater*>(shape) )
    {
        QCborMap transform;
        convert_object_from_meta(repeater->transform.get(), repeater->transform->metaObject(), transform);
        transform[QLatin1String("so")] = convert_animated(&repeater->start_opacity, FloatMult(100));
        transform[QLatin1String("eo")] = convert_animated(&repeater->end_opacity, FloatMult(100));
        json[QLatin1String("o")] = fake_animated(0);
        json[QLatin1String("m")] = 1;
        json[QLatin1String("tr")] = transform;
    }

    sink.value(json);
}

void LottieExporterState::convert_styler(model::Styler* styler, QCborMap& output)
{
    model::BrushStyle* use = styler->use.get();

    auto gradient = qobject_cast<model::Gradient*>(use);
    if ( gradient && gradient->colors.get() )
    {
        model::GradientColors* colors = gradient->colors.get();
        convert_object_from_meta(gradient, gradient->metaObject(), output);
        output[QLatin1String("ty")] = styler->type_name() == QLatin1String("Fill") ? QStringLiteral("gf") : QStringLiteral("gs");
        convert_gradient_highlight(gradient, output);
        QCborMap stops;
        stops[QLatin1String("p")] = colors->colors.get().size();
        stops[QLatin1String("k")] = convert_animated(&colors->colors, {});
        output[QLatin1String("g")] = stops;
        return;
    }

    const model::AnimatableBase* color = &styler->color;
    if ( auto named = qobject_cast<model::NamedColor*>(use) )
        color = &named->color;

    output[QLatin1String("c")] = convert_animated(color, {});

    // Lottie colours have no alpha: fold it into the opacity.
    model::JoinedAnimatable opacity(
        {color, &styler->opacity},
        [](const std::vector<QVariant>& values) -> QVariant {
            return values[0].value<QColor>().alphaF() * values[1].toFloat() * 100.f;
        }
    );
    output[QLatin1String("o")] = convert_animated(&opacity, {});
}

void LottieExporterState::convert_gradient_highlight(model::Object* object, QCborMap& output)
{
    auto gradient = static_cast<model::Gradient*>(object);
    std::vector<const model::AnimatableBase*> sources = {
        &gradient->start_point, &gradient->end_point, &gradient->highlight
    };

    // Length in percent of the start-to-end distance and angle in degrees, measured
    // the way the importer rebuilds the highlight: start + d (cos(a + 90°), sin(a + 90°)).
    model::JoinedAnimatable length(sources, [](const std::vector<QVariant>& values) -> QVariant {
        QPointF start = values[0].toPointF();
        double axis = std::hypot(values[1].toPointF().x() - start.x(), values[1].toPointF().y() - start.y());
        QPointF offset = values[2].toPointF() - start;
        double distance = std::hypot(offset.x(), offset.y());
        return axis > 0 ? float(distance / axis * 100) : 0.f;
    });
    model::JoinedAnimatable angle(sources, [](const std::vector<QVariant>& values) -> QVariant {
        QPointF offset = values[2].toPointF() - values[0].toPointF();
        if ( offset.isNull() )
            return 0.f;
        return float(std::atan2(offset.y(), offset.x()) * 180 / M_PI - 90);
    });
    output[QLatin1String("h")] = convert_animated(&length, {});
    output[QLatin1String("a")] = convert_animated(&angle, {});
}

} // namespace orvanth::io::lottie::detail
