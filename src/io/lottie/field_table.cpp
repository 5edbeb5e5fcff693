#include "io/lottie/field_table.hpp"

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

QVariant FloatMult::from_lottie(const QVariant& value, double) const
{
    return value.toFloat() / factor;
}

QVariant GradientLoad::to_lottie(const QVariant&, double) const
{
    return {};
}

QVariant GradientLoad::from_lottie(const QVariant& value, double) const
{
    const QVariantList list = value.toList();
    const qsizetype n = list.size();
    if ( count < 0 || n < 4 * qsizetype(count) )
        return {};

    const bool has_alpha = n >= 6 * qsizetype(count);
    QGradientStops stops;
    stops.reserve(count);
    for ( int i = 0; i < count; i++ )
    {
        const double offset = list[4 * i].toDouble();
        QColor color = QColor::fromRgbF(
            float(list[4 * i + 1].toDouble()),
            float(list[4 * i + 2].toDouble()),
            float(list[4 * i + 3].toDouble()),
            has_alpha ? float(list[4 * count + 2 * i + 1].toDouble()) : 1.f
        );
        stops.push_back({offset, color});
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
            {"tm"},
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

const QMap<QString, FieldList> fields = build_fields();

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
    QList<const FieldList*> chain;
    for ( ; meta; meta = meta->superClass() )
    {
        auto it = fields.find(model::detail::naked_type_name(meta));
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
    return shape_types_repeat.value(ty);
}

} // namespace orvanth::io::lottie::detail
