/*
 * Rewrites one JSON object of an older layout, in place, into the current one. The steps run from
 * the oldest change to the newest, and a later step may depend on the type name or keys an earlier
 * one wrote, so their order matters. An object whose type no step names is left as it is. Besides
 * the object itself, the result depends on the document's version and, for precompositions, on the
 * first composition already in the document.
 */
#include <array>
#include <utility>

#include <QJsonArray>
#include <QUuid>

#include "io/orvanth/import_state.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::io::orvanth::detail {

namespace {

// The layout version in which each change was made: data below it gets the step.
constexpr int version_animation_container = 2;
constexpr int version_assets = 3;
constexpr int version_fonts = 4;
constexpr int version_trim_multiple = 5;
constexpr int version_mask_mode = 6;
// No step is tied to 7, so data of version 6 or 7 gets only this one: 6 < 6 is false for the mask
// step, 6 < 8 is true here.
constexpr int version_single_composition_list = 8;

constexpr int mask_no_mask = 0;
constexpr int mask_alpha = 1;

/// Asset keys of the old definitions object and the list type that wraps each.
const std::array<std::pair<const char*, const char*>, 5> types = {{
    {"colors", "NamedColorList"},
    {"gradient_colors", "GradientColorsList"},
    {"gradients", "GradientList"},
    {"images", "BitmapList"},
    {"precompositions", "PrecompositionList"},
}};

// value() gives Undefined for a missing key, and storing Undefined in a QJsonObject removes the
// key. An explicit null keeps it present.
QJsonValue value_or_null(const QJsonObject& json, const QString& key)
{
    return json.contains(key) ? json.value(key) : QJsonValue(QJsonValue::Null);
}

/// In the first layout the frame range stood in the composition or layer itself.
void fix_ac(QJsonObject& json)
{
    // Built before the removals below, which would otherwise lose the values. With first_frame 0
    // and last_frame 60, both keys leave the object and reappear inside "animation".
    QJsonObject animation{
        {QStringLiteral("__type__"), QStringLiteral("AnimationContainer")},
        {QStringLiteral("first_frame"), value_or_null(json, QStringLiteral("first_frame"))},
        {QStringLiteral("last_frame"), value_or_null(json, QStringLiteral("last_frame"))},
    };
    json.remove(QStringLiteral("first_frame"));
    json.remove(QStringLiteral("last_frame"));
    json[QStringLiteral("animation")] = animation;
}

} // namespace

void ImportState::version_fixup(QJsonObject& json) const
{
    const int v = document_version;
    // Read through the const interface: a non-const lookup would copy the whole
    // subtree of every object, whether a step applies or not.
    const QJsonObject& view = json;
    // Read anew at each test, since the steps change the type. Version 2 "Defs" become "Assets" in
    // one step, and the fonts and composition list steps must then see the new name.
    auto type = [&view]() { return view.value(QLatin1String("__type__")).toString(); };

    if ( v == 1 )
    {
        if ( type() == QLatin1String("MainComposition") )
        {
            fix_ac(json);
            json[QStringLiteral("shapes")] = value_or_null(json, QStringLiteral("layers"));
            json.remove(QStringLiteral("layers"));
        }
        else if ( type() == QLatin1String("ShapeLayer") )
        {
            fix_ac(json);
            json[QStringLiteral("__type__")] = QStringLiteral("Layer");
        }
        else if ( type() == QLatin1String("EmptyLayer") )
        {
            fix_ac(json);
            json[QStringLiteral("__type__")] = QStringLiteral("Layer");
            json[QStringLiteral("shapes")] = QJsonArray();
        }
    }

    if ( v < version_assets && type() == QLatin1String("Defs") )
    {
        for ( const auto& [key, list_type] : types )
        {
            const QString name = QString::fromLatin1(key);
            // The compositions already come as a complete list object: wrapping
            // it again would hide every composition.
            if ( view.value(name).isArray() )
                json[name] = fixed_asset_list(QString::fromLatin1(list_type), view.value(name));
        }
        // The uuid is random, so two loads of the same old data give different ones.
        json[QStringLiteral("uuid")] = QUuid::createUuid().toString();
        json[QStringLiteral("__type__")] = QStringLiteral("Assets");
    }

    if ( v < version_fonts && type() == QLatin1String("Assets") )
        json[QStringLiteral("fonts")] = fixed_asset_list(QStringLiteral("FontList"), QJsonArray());

    // Must run once per object, as a second pass would swap the values back. Anything but
    // "Individually", a missing value included, becomes "Individually".
    if ( v < version_trim_multiple && type() == QLatin1String("Trim") )
    {
        // The two values had their meanings swapped.
        json[QStringLiteral("multiple")] = view.value(QLatin1String("multiple")).toString() == QLatin1String("Individually")
                                               ? QStringLiteral("Simultaneously")
                                               : QStringLiteral("Individually");
    }

    if ( v < version_mask_mode && type() == QLatin1String("MaskSettings") )
    {
        // Only a JSON true gives mask_alpha; false, a missing key or a value of another type gives
        // mask_no_mask.
        const QJsonValue mask = view.value(QLatin1String("mask"));
        json[QStringLiteral("mask")] = mask.isBool() && mask.toBool() ? mask_alpha : mask_no_mask;
    }

    if ( v < version_single_composition_list )
    {
        if ( type() == QLatin1String("MainComposition") )
        {
            json[QStringLiteral("__type__")] = QStringLiteral("Composition");
        }
        else if ( type() == QLatin1String("Precomposition") )
        {
            json[QStringLiteral("__type__")] = QStringLiteral("Composition");
            const auto& compositions = document->assets()->compositions->values;
            // The first composition has to be loaded before any precomposition for this to fill
            // anything in; with an empty list the missing keys stay missing. If the first is 512
            // by 512 at 30 fps, a precomposition that has only a width of 100 keeps it and gets
            // height 512 and 30 fps.
            if ( compositions.size() > 0 )
            {
                const model::Composition* first = compositions[0];
                if ( !json.contains(QStringLiteral("fps")) )
                    json[QStringLiteral("fps")] = double(first->fps.get());
                if ( !json.contains(QStringLiteral("width")) )
                    json[QStringLiteral("width")] = first->width.get();
                if ( !json.contains(QStringLiteral("height")) )
                    json[QStringLiteral("height")] = first->height.get();
            }
        }
        else if ( type() == QLatin1String("PrecompositionList") )
        {
            json[QStringLiteral("__type__")] = QStringLiteral("CompositionList");
        }
        else if ( type() == QLatin1String("Assets") )
        {
            // A missing list becomes an empty object. The moved list keeps its own type name,
            // which the PrecompositionList case above changes when given that object.
            json[QStringLiteral("compositions")] = view.value(QLatin1String("precompositions")).toObject();
            json.remove(QStringLiteral("precompositions"));
        }
    }
}

} // namespace orvanth::io::orvanth::detail
