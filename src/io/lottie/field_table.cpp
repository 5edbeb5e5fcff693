/*
 * Converts values between the model's form and Lottie's, and holds the tables that tie Lottie keys
 * and shape codes to model properties and classes. Each table row may carry a converter, which its
 * TransformFunc applies in either direction. field_chain() collects the rows for an object by
 * walking up its class chain, and shape_class_for_type() searches the shape tables backwards, from
 * code to class. GradientLoad is in no row, as each instance needs the stop count of its own
 * gradient.
 */
#include "io/lottie/field_table.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <QGradientStops>
#include <QMetaObject>

#include "model/object.hpp"

namespace orvanth::io::lottie::detail {

QVariant IntBool::to_lottie(const QVariant& value, double) const
{
    return int(value.toBool());
}

QVariant IntBool::from_lottie(const QVariant& value, double) const
{
    return bool(value.toInt());
}

QVariant EnumMap::to_lottie(const QVariant& value, double) const
{
    return values.value(value.toInt(), 0);
}

// Takes the first match in ascending model value. With the line joins, 2 finds 128, while an
// unlisted 7 gives 0, which there is the miter join and not a sign of failure.
QVariant EnumMap::from_lottie(const QVariant& value, double) const
{
    const int lottie = value.toInt();
    for ( auto it = values.begin(); it != values.end(); ++it )
        if ( it.value() == lottie )
            return it.key();
    return 0;
}

QVariant FloatMult::to_lottie(const QVariant& value, double) const
{
    return value.toFloat() * factor;
}

// Undoes to_lottie(), so the factor must not be zero: with 360, an offset of 0.25 is written as 90
// and read back as 0.25.
QVariant FloatMult::from_lottie(const QVariant& value, double) const
{
    return value.toFloat() / factor;
}

QVariant GradientLoad::to_lottie(const QVariant&, double) const
{
    return {};
}

namespace {

/// The value at @p offset of stops given as (offset, value) pairs, held flat beyond both ends.
double value_at(const std::vector<std::pair<double, double>>& stops, double offset)
{
    // Needs at least one stop. Returning here for early offsets also means the loop has a stop
    // before the one it tests.
    if ( offset <= stops.front().first )
        return stops.front().second;
    for ( std::size_t i = 1; i < stops.size(); i++ )
    {
        // The first stop at or past the offset ends the segment: between (0, 0.2) and (0.5, 0.6),
        // offset 0.25 gives factor 0.5 and value 0.4. Where stops share an offset, the earliest
        // gives the value there.
        if ( offset <= stops[i].first )
        {
            const double span = stops[i].first - stops[i - 1].first;
            const double factor = span > 0 ? (offset - stops[i - 1].first) / span : 1;
            return stops[i - 1].second + (stops[i].second - stops[i - 1].second) * factor;
        }
    }
    return stops.back().second;
}

} // namespace

QVariant GradientLoad::from_lottie(const QVariant& value, double) const
{
    const QVariantList list = value.toList();
    const qsizetype n = list.size();
    // Keeps the indexes of the colour loop in range: a count of 2 reads up to index 7 and so needs
    // 8 numbers. Failure gives an invalid variant, whereas a count of zero gives a valid, empty
    // stop list.
    if ( count < 0 || n < 4 * qsizetype(count) )
        return {};
    if ( count == 0 )
        return QVariant::fromValue(QGradientStops());

    // Opacity stops follow the colour stops with offsets of their own; players blend both
    // lists, so every offset of either list becomes a stop.
    std::vector<std::pair<double, double>> channels[3];
    std::vector<double> offsets;
    for ( int i = 0; i < count; i++ )
    {
        offsets.push_back(list[4 * i].toDouble());
        for ( int c = 0; c < 3; c++ )
            channels[c].emplace_back(offsets.back(), list[4 * i + 1 + c].toDouble());
    }
    // Fewer numbers than an opacity per colour stop are taken for an incomplete list and ignored.
    std::vector<std::pair<double, double>> alphas;
    // With a count of 2, a list of 12 or more numbers has its opacities from index 8 on; with 11
    // the start is the end of the list and the loop adds nothing. An unpaired last number is
    // dropped.
    const qsizetype alpha_start = n >= 6 * qsizetype(count) ? 4 * qsizetype(count) : n;
    for ( qsizetype i = alpha_start; i + 1 < n; i += 2 )
    {
        alphas.emplace_back(list[i].toDouble(), list[i + 1].toDouble());
        offsets.push_back(alphas.back().first);
    }
    // std::unique removes only equal neighbours, so the sort must come first. Colour offsets 0 and
    // 1 with opacity offsets 0, 0.5 and 1 leave 0, 0.5 and 1, and the stop at 0.5 gets the colour
    // halfway between.
    std::stable_sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());

    QGradientStops stops;
    stops.reserve(qsizetype(offsets.size()));
    for ( double offset : offsets )
    {
        auto channel = [&](const std::vector<std::pair<double, double>>& of) {
            return float(std::clamp(value_at(of, offset), 0.0, 1.0));
        };
        // value_at() cannot take an empty list, so missing opacities mean opaque here. The colour
        // lists have an entry by now, as a zero count has already returned.
        const float alpha = alphas.empty() ? 1.f : channel(alphas);
        stops.push_back({offset, QColor::fromRgbF(channel(channels[0]), channel(channels[1]), channel(channels[2]), alpha)});
    }
    return QVariant::fromValue(stops);
}

FieldInfo::FieldInfo(const char* lottie, FieldMode mode)
    : lottie(QString::fromLatin1(lottie)), essential(false), mode(mode)
{}

FieldInfo::FieldInfo(const char* lottie, const char* name, bool essential, TransformFunc transform)
    : name(QString::fromLatin1(name)), lottie(QString::fromLatin1(lottie)), essential(essential),
      mode(Auto), transform(std::move(transform))
{}

// Needed beside the bool overload: without it, ReadStatic would convert to true and the row would
// become an essential one in Auto mode, written as well as read.
FieldInfo::FieldInfo(const char* lottie, const char* name, FieldMode mode)
    : name(QString::fromLatin1(name)), lottie(QString::fromLatin1(lottie)), essential(true), mode(mode)
{}

namespace {

// Model enumerator values are those of the classes' meta-objects.
EnumMap line_joins()
{
    return EnumMap({{0, 1}, {64, 3}, {128, 2}}); // Miter, Bevel, Round
}

QMap<QString, FieldList> build_fields()
{
    // A key has meaning only within its class: "r" is the fill rule in Fill, the angle in PolyStar
    // and the radius in RoundCorners. The type of the third item in a row selects the FieldInfo
    // constructor.
    return {
        {"DocumentNode", {
            {"nm", "name", false},
            {"mn", "uuid", false},
        }},
        {"Composition", {
            {"layers", Custom},
            {"id", Custom},
            {"op", Custom},
            {"ip", Custom},
            {"v", Custom},
            {"fr", "fps"},
            {"w", "width"},
            {"h", "height"},
            {"ddd"},
            {"assets"},
            {"comps"},
            {"fonts"},
            {"chars"},
            {"markers"},
            {"motion_blur"},
            {"tgs"},
            {"meta", Custom},
            {"props"},
            {"slots"},
        }},
        {"__Layer__", {
            {"op", Custom},
            {"ip", Custom},
            {"ddd"},
            {"hd", Custom},
            {"ty", Custom},
            {"parent", Custom},
            {"sr"},
            {"ks", Custom},
            {"ao", "auto_orient", true, IntBool()},
            {"st", Custom},
            {"bm"},
            {"tt"},
            {"td"},
            {"ind", Custom},
            {"cl"},
            {"ln"},
            {"hasMasks", Custom},
            {"masksProperties", Custom},
            {"ef"},
            {"bounds"},
            {"ct"},
        }},
        {"Transform", {
            {"a", "anchor_point"},
            {"px", Custom},
            {"py", Custom},
            {"pz", Custom},
            {"p", "position"},
            {"s", "scale"},
            {"r", "rotation"},
            {"rx", Custom},
            {"ry", Custom},
            {"rz", Custom},
            {"o"},
            {"sk"},
            {"sa"},
            {"nm"},
        }},
        {"ShapeElement", {
            {"ty", Custom},
            {"ix"},
            {"cix"},
            {"bm"},
            {"hd", Custom},
        }},
        {"Shape", {
            {"d", "reversed", true, EnumMap({{0, 1}, {1, 3}})},
            {"closed", Custom},
        }},
        {"Rect", {
            {"p", "position"},
            {"s", "size"},
            {"r", "rounded"},
        }},
        {"Ellipse", {
            {"p", "position"},
            {"s", "size"},
        }},
        {"Path", {
            {"ks", "shape"},
            {"ind"},
        }},
        {"PolyStar", {
            {"p", "position"},
            {"or", "outer_radius"},
            {"ir", "inner_radius"},
            {"is", "inner_roundness", true, FloatMult(100)},
            {"os", "outer_roundness", true, FloatMult(100)},
            {"r", "angle"},
            {"pt", "points"},
            {"sy", "type"},
        }},
        {"Group", {
            {"np"},
            {"it", Custom},
        }},
        {"Styler", {
            {"o", "opacity", true, FloatMult(100)},
            {"c", Custom},
            {"fillEnabled", Custom},
        }},
        {"Fill", {
            {"r", "fill_rule", true, EnumMap({{0, 2}, {1, 1}})}, // EvenOdd, NonZero
        }},
        {"Stroke", {
            {"lc", "cap", true, EnumMap({{0, 1}, {16, 3}, {32, 2}})}, // Butt, Square, Round
            {"lj", "join", true, line_joins()},
            {"ml", "miter_limit"},
            // The animatable form later versions write beside "ml"; its still value is read.
            {"ml2", "miter_limit", ReadStatic},
            {"w", "width"},
            {"d"},
        }},
        {"Bitmap", {
            {"h", "height"},
            {"w", "width"},
            {"id", Custom},
            {"p", Custom},
            {"u", Custom},
            {"e", Custom},
        }},
        {"Gradient", {
            {"s", "start_point"},
            {"e", "end_point"},
            {"t", "type"},
            {"h", Custom},
            {"a", Custom},
            {"g", Custom},
        }},
        {"PreCompLayer", {
            {"refId", Custom},
            {"w", Custom},
            {"h", Custom},
            {"tm", Custom},
        }},
        {"Repeater", {
            {"c", "copies"},
            {"o"},
            {"m"},
            {"tr", Custom},
        }},
        {"Trim", {
            {"s", "start", true, FloatMult(100)},
            {"e", "end", true, FloatMult(100)},
            {"o", "offset", true, FloatMult(360)},
            {"m", "multiple"},
        }},
        {"InflateDeflate", {
            {"a", "amount", true, FloatMult(100)},
        }},
        {"RoundCorners", {
            {"r", "radius"},
        }},
        {"OffsetPath", {
            {"a", "amount"},
            {"lj", "join", true, line_joins()},
            {"ml", "miter_limit"},
        }},
        {"ZigZag", {
            {"s", "amplitude"},
            {"r", "frequency"},
            {"pt", "style", ReadStatic},
        }},
    };
}

} // namespace

// Filled during static initialisation, so static initialisers in other source files must not
// depend on it.
const QMap<QString, FieldList> fields = build_fields();

// Classes may share a code only if the one to create on reading sorts first by name.
const QMap<QString, QString> shape_types = {
    {"Rect", "rc"},
    {"PolyStar", "sr"},
    {"Ellipse", "el"},
    {"Path", "sh"},
    {"Group", "gr"},
    {"Layer", "gr"},
    {"Fill", "fl"},
    {"Stroke", "st"},
    {"Trim", "tm"},
    {"Repeater", "rp"},
    {"RoundCorners", "rd"},
    {"InflateDeflate", "pb"},
    {"OffsetPath", "op"},
    {"ZigZag", "zz"},
};

// Maps code to class, the reverse of shape_types, and is used for reading only after that table
// has no match.
const QMap<QString, QString> shape_types_repeat = {
    {"gf", "Fill"},
    {"gs", "Stroke"},
};

const QMap<int, QString> unsupported_layers = {
    {6, "Audio"},
    {7, "Pholder Video"},
    {8, "Image Sequence"},
    {9, "Video"},
};

QList<const FieldList*> field_chain(const QMetaObject* meta)
{
    // The walk goes from the class up to its root, so prepending puts the root's rows first. A
    // null meta gives an empty list.
    QList<const FieldList*> chain;
    for ( ; meta; meta = meta->superClass() )
    {
        auto it = fields.find(model::detail::naked_type_name(meta));
        // The pointer refers to the entry inside the constant global map, not to a copy; it stays
        // valid while the program runs, and the caller must not delete it.
        if ( it != fields.end() )
            chain.prepend(&*it);
    }
    return chain;
}

QString shape_class_for_type(const QString& ty)
{
    // Ascending class names: "Group" comes before "Layer", so "gr" is a group.
    for ( auto it = shape_types.begin(); it != shape_types.end(); ++it )
        if ( it.value() == ty )
            return it.key();
    // Reached by "gf", which gives "Fill"; a code in neither table gives an empty string.
    return shape_types_repeat.value(ty);
}

} // namespace orvanth::io::lottie::detail
