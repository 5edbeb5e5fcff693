/*
 * Checks the table that ties Lottie keys to model properties, and the converters its rows carry.
 * The table is grouped by class name, and a class uses the rows of its whole inheritance chain,
 * root first. The tests start with the shape of the table and the existence of each named
 * property, go on to chain order and shape types, and end with values converted in both
 * directions. The last one covers the gradient loader, which turns a flat list of numbers into Qt
 * gradient stops.
 */
#include "io/lottie/field_table.hpp"

#include <gtest/gtest.h>

#include <QGradientStops>

#include <memory>
#include <ostream>

#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/property/base_property.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/stroke.hpp"

using namespace orvanth;
using namespace orvanth::io::lottie::detail;

namespace {

// Returns the first row of the entry with that key. A miss records a failure and returns a static
// placeholder, since the function must return a reference that outlives the call; the test then
// goes on with the placeholder's values.
const FieldInfo& row(const QString& entry, const QString& key)
{
    static const FieldInfo missing("missing");
    auto it = fields.find(entry);
    if ( it != fields.end() )
        for ( const FieldInfo& field : *it )
            if ( field.lottie == key )
                return field;
    ADD_FAILURE() << "no row " << entry.toStdString() << "/" << key.toStdString();
    return missing;
}

// Flattens the rows a class uses into one list of keys, in the order field_chain gives them,
// without removing repeats.
QStringList keys_in_order(const QMetaObject* meta)
{
    QStringList keys;
    for ( const FieldList* list : field_chain(meta) )
        for ( const FieldInfo& field : *list )
            keys.push_back(field.lottie);
    return keys;
}

} // namespace

TEST(LottieFieldTable, ShapeOfTheTable)
{
    int rows = 0;
    for ( const FieldList& list : fields )
    {
        rows += list.size();
        for ( const FieldInfo& field : list )
        {
            // A row without a property name gives generic code nothing to read or set, so it may
            // not be essential or carry a converter, and its mode must be Ignored or Custom.
            if ( field.name.isEmpty() )
            {
                EXPECT_FALSE(field.essential) << field.lottie.toStdString();
                EXPECT_FALSE(field.transform) << field.lottie.toStdString();
                EXPECT_TRUE(field.mode == Ignored || field.mode == Custom) << field.lottie.toStdString();
            }
            else
            {
                EXPECT_TRUE(field.mode == Auto || field.lottie == "pt" || field.lottie == "ml2") << field.lottie.toStdString();
            }
        }
    }
    // Exact totals: adding or removing a row or an entry on purpose means changing these numbers
    // too.
    EXPECT_EQ(fields.size(), 23);
    EXPECT_EQ(rows, 122);
    // The loop accepts any mode for the keys "pt" and "ml2", so these two rows are pinned
    // separately.
    EXPECT_EQ(row("ZigZag", "pt").mode, ReadStatic);
    EXPECT_EQ(row("Stroke", "ml2").mode, ReadStatic);
}

// Every property the table names must exist on the class it is filed under, so the generic
// code never silently skips a misspelt row.
TEST(LottieFieldTable, EveryNamedPropertyExistsOnItsClass)
{
    // Abstract entries are checked on a concrete class that derives from them.
    const QMap<QString, QString> concrete = {
        {"DocumentNode", "Group"}, {"ShapeElement", "Group"}, {"Shape", "Rect"},
        {"Styler", "Fill"}, {"__Layer__", "Layer"},
    };
    model::Document document(QString{});
    for ( auto it = fields.begin(); it != fields.end(); ++it )
    {
        // An entry not listed above stands for itself: "Shape" is checked on a Rect, "Trim" on a
        // Trim.
        const QString type = concrete.value(it.key(), it.key());
        std::unique_ptr<model::Object> object(model::Factory::static_build(type, &document));
        // Must stop the test, because the lines below dereference the object.
        ASSERT_TRUE(object) << type.toStdString();
        // "__Layer__" is not a class name, so no superclass could match it; its properties are
        // still checked on a Layer.
        if ( it.key() != "__Layer__" )
        {
            bool in_chain = false;
            for ( auto meta = object->metaObject(); meta; meta = meta->superClass() )
                in_chain = in_chain || model::detail::naked_type_name(meta) == it.key();
            EXPECT_TRUE(in_chain) << it.key().toStdString() << " is no class of " << type.toStdString();
        }
        for ( const FieldInfo& field : *it )
        {
            if ( !field.name.isEmpty() )
            {
                EXPECT_TRUE(object->has(field.name)) << type.toStdString() << "." << field.name.toStdString();
            }
        }
    }
}

TEST(LottieFieldTable, ChainRunsFromTheRootClassAndSkipsClassesWithoutEntries)
{
    // A fill: DocumentNode, ShapeElement, Styler, Fill rows, in that order.
    QStringList fill = keys_in_order(&model::Fill::staticMetaObject);
    EXPECT_EQ(fill, (QStringList{"nm", "mn", "ty", "ix", "cix", "bm", "hd", "o", "c", "fillEnabled", "r"}));

    // A layer has no entry of its own and never reaches "__Layer__" through the chain.
    QStringList layer = keys_in_order(&model::Layer::staticMetaObject);
    EXPECT_EQ(layer, keys_in_order(&model::Group::staticMetaObject));
    EXPECT_FALSE(layer.contains("ao"));
    EXPECT_EQ(layer.last(), "it");
}

TEST(LottieFieldTable, ShapeTypes)
{
    // Types and classes do not pair one to one. Layer is written as "gr", yet "gr" reads back as
    // Group, and the gradient types "gf" and "gs" lead to the ordinary Fill and Stroke. An unknown
    // type such as "mm" gives an empty name.
    EXPECT_EQ(shape_types.size(), 14);
    EXPECT_EQ(shape_types.value("Layer"), "gr");
    EXPECT_EQ(shape_class_for_type("gr"), "Group");
    EXPECT_EQ(shape_class_for_type("rc"), "Rect");
    EXPECT_EQ(shape_class_for_type("gf"), "Fill");
    EXPECT_EQ(shape_class_for_type("gs"), "Stroke");
    EXPECT_EQ(shape_class_for_type("mm"), "");
    EXPECT_EQ(unsupported_layers.value(9), "Video");
}

namespace {

// Both values are compared as doubles, so booleans and enumerators count as numbers: true is 1.
struct ConvertCase
{
    const char* name;
    const char* entry;
    const char* key;
    QVariant model;
    QVariant lottie;
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class LottieFieldConvert : public ::testing::TestWithParam<ConvertCase> {};

} // namespace

// Model values go out as the Lottie value and read back to themselves.
TEST_P(LottieFieldConvert, BothWays)
{
    const ConvertCase& c = GetParam();
    const FieldInfo& field = row(c.entry, c.key);
    QVariant out = field.transform.to_lottie(c.model, 0);
    EXPECT_EQ(out.toDouble(), c.lottie.toDouble());
    // Reads from the expected Lottie value, not from the output above, so that errors in the two
    // directions cannot cancel out.
    EXPECT_EQ(field.transform.from_lottie(c.lottie, 0).toDouble(), c.model.toDouble());
}

// Fractions become percentages, 0.5 to 50, but the trim offset counts turns and becomes degrees:
// 0.25 * 360 = 90. Fractions such as 0.25 and 0.5 are exact in binary, which lets the test compare
// without a tolerance.
INSTANTIATE_TEST_SUITE_P(Rows, LottieFieldConvert, ::testing::Values(
    ConvertCase{"TrimStart", "Trim", "s", 0.5f, 50},
    ConvertCase{"TrimEndQuarter", "Trim", "e", 0.25f, 25},
    ConvertCase{"TrimOffsetTurns", "Trim", "o", 0.25f, 90},
    ConvertCase{"InflatePercent", "InflateDeflate", "a", 0.5f, 50},
    ConvertCase{"StarRoundness", "PolyStar", "os", 0.5f, 50},
    ConvertCase{"RoundCap", "Stroke", "lc", int(model::Stroke::RoundCap), 2},
    ConvertCase{"SquareCap", "Stroke", "lc", int(model::Stroke::SquareCap), 3},
    ConvertCase{"ButtCap", "Stroke", "lc", int(model::Stroke::ButtCap), 1},
    ConvertCase{"BevelJoin", "Stroke", "lj", int(model::Stroke::BevelJoin), 3},
    ConvertCase{"RoundJoin", "OffsetPath", "lj", int(model::Stroke::RoundJoin), 2},
    ConvertCase{"EvenOdd", "Fill", "r", int(model::Fill::EvenOdd), 2},
    ConvertCase{"NonZero", "Fill", "r", int(model::Fill::NonZero), 1},
    ConvertCase{"Reversed", "Shape", "d", true, 3},
    ConvertCase{"NotReversed", "Shape", "d", false, 1},
    ConvertCase{"AutoOrient", "__Layer__", "ao", true, 1}
), [](const auto& info) { return std::string(info.param.name); });

// A value without a counterpart gives 0 or false in either direction, not an error: fill rule 7
// reads as 0, and 5 is written as direction 0.
TEST(LottieFieldTable, UnmatchedLottieValuesReadAsZero)
{
    EXPECT_EQ(row("Fill", "r").transform.from_lottie(7, 0).toInt(), 0);
    EXPECT_EQ(row("Shape", "d").transform.from_lottie(2, 0).toBool(), false);
    EXPECT_EQ(row("Shape", "d").transform.to_lottie(5, 0).toInt(), 0);
    EXPECT_EQ(row("__Layer__", "ao").transform.from_lottie(0, 0), QVariant(false));
}

TEST(LottieFieldTable, OpacityIsScaledInSinglePrecision)
{
    QVariant out = row("Styler", "o").transform.to_lottie(0.3f, 0);
    EXPECT_EQ(out.typeId(), QMetaType::Float);
    EXPECT_EQ(out.toFloat(), 0.3f * 100.f);
    // 0.3f is slightly more than 0.3, and its product with 100 rounds to the float just above 30,
    // about 30.0000019.
    EXPECT_GT(out.toDouble(), 30.0);
}

// A row without a converter tests as false, yet can still be called and returns its input
// unchanged, whatever its type.
TEST(LottieFieldTable, EmptyConverterPassesValuesThrough)
{
    const FieldInfo& fps = row("Composition", "fr");
    EXPECT_FALSE(fps.transform);
    EXPECT_EQ(fps.transform.to_lottie(QVariant(24.5), 0), QVariant(24.5));
    EXPECT_EQ(fps.transform.from_lottie(QVariant("x"), 0), QVariant("x"));
}

TEST(LottieGradientLoad, StopsWithAndWithoutOpacity)
{
    // The 2 is the number of colour stops. The first 2 * 4 = 8 numbers are offset, red, green and
    // blue of each stop; what follows are pairs of offset and opacity.
    GradientLoad load(2);
    QGradientStops opaque = load.from_lottie(QVariantList{0, 1, 0, 0, 1, 0, 0, 1}, 0).value<QGradientStops>();
    ASSERT_EQ(opaque.size(), 2);
    EXPECT_EQ(opaque[0].first, 0);
    EXPECT_EQ(opaque[0].second, QColor(255, 0, 0));
    EXPECT_EQ(opaque[1].first, 1);
    EXPECT_EQ(opaque[1].second, QColor(0, 0, 255));

    QGradientStops alpha = load.from_lottie(QVariantList{0, 1, 0, 0, 1, 0, 0, 1, 0, 0.5, 1, 0.25}, 0).value<QGradientStops>();
    ASSERT_EQ(alpha.size(), 2);
    // QColor stores alpha as a 16-bit integer, so 0.5 comes back only approximately.
    EXPECT_NEAR(alpha[0].second.alphaF(), 0.5, 1e-4);
    EXPECT_NEAR(alpha[1].second.alphaF(), 0.25, 1e-4);

    // Between 4 and 6 numbers per stop: the opacities are incomplete and ignored.
    QGradientStops partial = load.from_lottie(QVariantList{0, 1, 0, 0, 1, 0, 0, 1, 0, 0.5}, 0).value<QGradientStops>();
    ASSERT_EQ(partial.size(), 2);
    EXPECT_EQ(partial[1].second.alpha(), 255);

    // Seven numbers cannot fill two colour stops, so the result is an invalid QVariant, not a
    // shorter gradient.
    EXPECT_FALSE(load.from_lottie(QVariantList{0, 1, 0, 0, 1, 0, 0}, 0).isValid());

    // Opacity stops at offsets of their own: every offset of either list is a stop, each
    // colour and opacity blended from its own list.
    QGradientStops merged =
        load.from_lottie(QVariantList{0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0.5, 0, 1, 0}, 0).value<QGradientStops>();
    // The colours have offsets 0 and 1, the opacities 0, 0.5 and 1, which makes three stops. At
    // 0.5 the colour is halfway from red to blue, and the opacity is the listed 0.
    ASSERT_EQ(merged.size(), 3);
    EXPECT_EQ(merged[1].first, 0.5);
    // rgb() leaves alpha out, so the colour of this fully transparent stop can be checked on its
    // own.
    EXPECT_EQ(merged[1].second.rgb(), QColor::fromRgbF(0.5, 0, 0.5).rgb());
    EXPECT_NEAR(merged[0].second.alphaF(), 1, 1e-4);
    EXPECT_NEAR(merged[1].second.alphaF(), 0, 1e-4);
    EXPECT_NEAR(merged[2].second.alphaF(), 0, 1e-4);
    // The converter works in the loading direction only; the other one gives an invalid value.
    EXPECT_FALSE(load.to_lottie(QVariant::fromValue(opaque), 0).isValid());
}
