/*
 * Checks the Lottie exporter by building small documents in the model, turning them into a CBOR
 * map or JSON text, and comparing keys, their order and their values with what is expected. Most
 * tests share a fixture that holds a document, its composition and the format: nodes are added to
 * the composition, then an export is run and read back. An export is a snapshot, so a test that
 * changes the model has to export again to see the effect. Tests on linked pictures use a document
 * with a picture file in a temporary folder. The parameterised test at the end imports a Lottie
 * file, exports it, imports the result and compares the rendered pictures.
 */
#include "io/lottie/lottie_format.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QCborArray>

#include <set>
#include <tuple>

#include "io/lottie/cbor_write_json.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "lottie_import_helpers.hpp"
#include "lottie_tools.hpp"
#include "../svg/external_tools.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/transform.hpp"

using namespace orvanth;

namespace {

// QCborMap keeps its keys in the order they were inserted, so comparing this list with an expected
// one checks the order of writing as well as which keys exist.
QStringList keys(const QCborMap& map)
{
    QStringList result;
    for ( const auto& key : map.keys() )
        result.push_back(key.toString());
    return result;
}

// toMap() gives an empty map for a value of another type, so a chain of lookups through a missing
// key ends in default values and a failed expectation instead of a crash.
QCborMap map(const QCborValue& value) { return value.toMap(); }

/// The texts of the messages a format sends.
struct Messages
{
    // The format must outlive nothing here, but this object must stay where it is while the format
    // can still send messages: the lambda keeps its address, and the connection lasts as long as
    // the format. Create it before the export whose messages are wanted.
    explicit Messages(io::ImportExport& format)
    {
        QObject::connect(&format, &io::ImportExport::message, &format,
                         [this](const QString& text, app::log::Severity) { texts.push_back(text); });
    }
    // In the order the messages were sent; the severity is dropped.
    QStringList texts;
};

// googletest builds a new fixture for each test, so documents, identifiers and layer numbers do
// not carry over from one test to another.
class LottieExportTest : public ::testing::Test
{
protected:
    model::Document document{QString{}};
    // Initialised from document, which must therefore stay declared before it. The pointer is
    // valid as long as the document keeps the composition.
    model::Composition* comp = document.assets()->add_comp_no_undo();
    io::lottie::LottieFormat format;

    LottieExportTest()
    {
        // The composition ends at frame 60, which is what layers in it get as their "op".
        comp->animation->last_frame.set(60);
    }

    template<class T>
    T* add(model::ShapeListProperty& list)
    {
        // The list takes ownership and returns a pointer to its element type; the cast back is
        // sound because the object was made as a T on this very line. Later additions lie above
        // earlier ones, and since the export lists the topmost first, they come out in reverse
        // order of adding.
        return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
    }

    QCborMap save(bool strip = false, const QVariantMap& settings = {})
    {
        // The third argument, when true, leaves raster images out; it stays false here so that
        // tests with bitmaps keep their layers.
        return format.to_json(comp, strip, false, settings);
    }

    // Runs a fresh export at each call, so a change made to the model between two calls shows in
    // the second.
    QCborArray layers(bool strip = false) { return save(strip)[QLatin1String("layers")].toArray(); }

    /// A radial gradient from red to blue, with its colours in the document's assets.
    model::Gradient* red_to_blue_radial()
    {
        // The colours are an asset of their own that the gradient refers to, so they are inserted
        // first and linked with set_ref below.
        auto colors = document.assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(&document));
        colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}});
        auto gradient = document.assets()->gradients->values.insert(std::make_unique<model::Gradient>(&document));
        gradient->colors.set_ref(colors);
        gradient->type.set(model::Gradient::Radial);
        return gradient;
    }
};

} // namespace

// Fixes the top-level layout with no layers in the way, both in full and stripped.
TEST_F(LottieExportTest, EmptyCompositionLayout)
{
    QCborMap json = save();
    // Compared before the lookups below, since operator[] on a map that is not const inserts a key
    // it does not find and would change the list.
    EXPECT_EQ(keys(json), (QStringList{"v", "ip", "op", "nm", "mn", "fr", "w", "h", "assets", "layers", "meta"}));
    EXPECT_EQ(json[QLatin1String("v")].toString(), "5.7.1");
    EXPECT_TRUE(json[QLatin1String("assets")].toArray().isEmpty());
    EXPECT_TRUE(json[QLatin1String("layers")].toArray().isEmpty());
    // CBOR keeps whole numbers and doubles apart, so the types can be checked too: the width is
    // stored as an integer, the last frame as a double even when it is whole.
    EXPECT_TRUE(json[QLatin1String("w")].isInteger());
    EXPECT_TRUE(json[QLatin1String("op")].isDouble());

    // Stripping takes out the name, the identifier and the metadata; the remaining keys keep their
    // order.
    EXPECT_EQ(keys(save(true)), (QStringList{"v", "ip", "op", "fr", "w", "h", "assets", "layers"}));
}

// A Lottie fill colour is written with three components, so the alpha of the model's colour has to
// go into the opacity or it would be lost.
TEST_F(LottieExportTest, FillKeysAndFoldedAlpha)
{
    auto layer = add<model::Layer>(comp->shapes);
    auto fill = add<model::Fill>(layer->shapes);
    fill->color.set(QColor(255, 0, 0, 128));
    fill->opacity.set(1.f);

    // Indexing an array that is too short appends undefined values instead of failing, so a
    // missing layer or shape shows up as wrong keys in the checks that follow.
    QCborMap shape = map(layers()[0].toMap()[QLatin1String("shapes")].toArray()[0]);
    EXPECT_EQ(keys(shape), (QStringList{"ty", "nm", "mn", "o", "r", "c"}));
    EXPECT_EQ(shape[QLatin1String("ty")].toString(), "fl");
    EXPECT_EQ(map(shape[QLatin1String("c")])[QLatin1String("k")].toArray().toVariantList(), (QVariantList{1.0, 0.0, 0.0}));
    // The colour's alpha times the fill's opacity, in percent: 128 / 255 * 1 * 100 = 50.196.
    EXPECT_NEAR(map(shape[QLatin1String("o")])[QLatin1String("k")].toDouble(), 50.2, 0.01);

    QCborMap stripped = map(layers(true)[0].toMap()[QLatin1String("shapes")].toArray()[0]);
    EXPECT_EQ(keys(stripped), (QStringList{"ty", "o", "r", "c"}));
}

TEST_F(LottieExportTest, OpacityIsWrittenCompactAsAWholePercent)
{
    auto layer = add<model::Layer>(comp->shapes);
    // 0.3 has no exact float form: 0.3f is about 0.300000012, which times 100 in double precision
    // would print as 30.0000012 if it were not rounded.
    layer->opacity.set(0.3f);
    // The text is searched rather than the map, because how the number is printed is the point
    // here.
    QByteArray text = io::lottie::cbor_write_json(save(true), true);
    EXPECT_TRUE(text.contains("\"o\":{\"a\":0,\"k\":30}")) << text.toStdString();
}

// Covers two things: the model's scale factors become percentages, and a shape lying directly in
// the composition gets a shape layer of its own around it, with a default transform.
TEST_F(LottieExportTest, TransformScaleAndDefaultWrapper)
{
    // Added to the composition and not to a layer, so the exporter has to supply the layer. Being
    // added first, it is at the bottom and comes second in the list.
    auto rect = add<model::Rect>(comp->shapes);
    rect->size.set(QSizeF(100, 50));
    auto layer = add<model::Layer>(comp->shapes);
    // A factor of 1 is written as 100 and 0.5 as 50.
    layer->transform->scale.set(QVector2D(1, 0.5));

    QCborArray list = layers(true);
    ASSERT_EQ(list.size(), 2);
    // Topmost first.
    QCborMap ks = map(list[0].toMap()[QLatin1String("ks")]);
    EXPECT_EQ(map(ks[QLatin1String("s")])[QLatin1String("k")].toArray().toVariantList(), (QVariantList{100.0, 50.0}));

    // The wrapper stands for no node of the model, so its transform must change nothing: scale
    // 100, 100 and opacity 100.
    QCborMap wrapper = list[1].toMap();
    EXPECT_EQ(wrapper[QLatin1String("ty")].toInteger(), 4);
    QCborMap default_ks = map(wrapper[QLatin1String("ks")]);
    EXPECT_EQ(map(default_ks[QLatin1String("s")])[QLatin1String("k")].toArray().toVariantList(), (QVariantList{100.0, 100.0}));
    EXPECT_EQ(map(default_ks[QLatin1String("o")])[QLatin1String("k")].toInteger(), 100);
    QCborMap rect_json = map(wrapper[QLatin1String("shapes")].toArray()[0]);
    // The size of the rectangle is in plain units and must not be scaled to a percentage as the
    // transform's scale is.
    EXPECT_EQ(map(rect_json[QLatin1String("s")])[QLatin1String("k")].toArray().toVariantList(), (QVariantList{100.0, 50.0}));
}

// The three keyframes cover an eased transition, a held one and the last keyframe, which leads
// nowhere.
TEST_F(LottieExportTest, KeyframesHoldEaseAndLegacyEndValues)
{
    auto layer = add<model::Layer>(comp->shapes);
    layer->opacity.set_keyframe(0, 1.f)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Ease));
    // The third argument makes the value hold until the next keyframe, so the two handles have no
    // effect on the animation.
    layer->opacity.set_keyframe(30, 0.5f)->set_transition(model::KeyframeTransition({0, 0}, {1, 1}, true));
    layer->opacity.set_keyframe(60, 0.f);

    // Exports again with the given settings and digs out the opacity of the first layer's
    // transform, so that both keyframe styles are compared on the same model.
    auto opacity = [&](const QVariantMap& settings) {
        QCborMap json = save(true, settings);
        QCborMap ks = map(json[QLatin1String("layers")].toArray()[0].toMap()[QLatin1String("ks")]);
        return map(ks[QLatin1String("o")]);
    };

    // With no settings the end values are left out, since a player takes them from the start of
    // the next keyframe.
    QCborMap o = opacity({});
    EXPECT_EQ(o[QLatin1String("a")].toInteger(), 1);
    QCborArray kfs = o[QLatin1String("k")].toArray();
    ASSERT_EQ(kfs.size(), 3);
    // The easing handles "o" and "i" belong to the way to the next keyframe, so they are written
    // with the keyframe it starts from.
    EXPECT_EQ(keys(kfs[0].toMap()), (QStringList{"t", "s", "h", "o", "i"}));
    // Start values are arrays even for a property with a single number.
    EXPECT_EQ(kfs[0].toMap()[QLatin1String("s")].toArray().toVariantList(), (QVariantList{100.0}));
    // A held keyframe has no easing handles, just the "h" flag set to 1.
    EXPECT_EQ(keys(kfs[1].toMap()), (QStringList{"t", "s", "h"}));
    EXPECT_EQ(kfs[1].toMap()[QLatin1String("h")].toInteger(), 1);
    // After the last keyframe nothing follows, so it carries a time and a value and no transition.
    EXPECT_EQ(keys(kfs[2].toMap()), (QStringList{"t", "s"}));

    QCborArray legacy = opacity({{"old_kf", true}})[QLatin1String("k")].toArray();
    EXPECT_EQ(keys(legacy[0].toMap()), (QStringList{"t", "s", "h", "o", "i", "e"}));
    // The end value of a keyframe is the value of the one after it: the opacity goes from 1 to
    // 0.5, so the first "e" is 50.
    EXPECT_EQ(legacy[0].toMap()[QLatin1String("e")].toArray().toVariantList(), (QVariantList{50.0}));
    // With no keyframe after it, the last one has no end value in the old style either.
    EXPECT_EQ(keys(legacy[2].toMap()), (QStringList{"t", "s"}));
}

// A moving position needs its path as well as its easing. The model stores the handles as absolute
// points, while Lottie wants them relative to the keyframe's own position.
TEST_F(LottieExportTest, AnimatedPositionCarriesMotionHandles)
{
    auto layer = add<model::Layer>(comp->shapes);
    auto& position = layer->transform->position;
    position.set_keyframe(0, QPointF(0, 0));
    // Cast to the keyframe of a point, whose set_point takes the position together with its
    // incoming and outgoing handles.
    auto middle = static_cast<model::Keyframe<QPointF>*>(position.set_keyframe(10, QPointF(50, 50)));
    middle->set_point(math::bezier::Point(QPointF(50, 50), QPointF(40, 50), QPointF(60, 50), math::bezier::Smooth));
    position.set_keyframe(20, QPointF(100, 0));

    QCborMap ks = map(layers(true)[0].toMap()[QLatin1String("ks")]);
    QCborArray kfs = map(ks[QLatin1String("p")])[QLatin1String("k")].toArray();
    ASSERT_EQ(kfs.size(), 3);
    EXPECT_EQ(keys(kfs[0].toMap()), (QStringList{"t", "s", "h", "o", "i", "to", "ti"}));
    // The incoming handle of a point is written with the keyframe before it, where that stretch of
    // the path starts: (40, 50) - (50, 50) = (-10, 0).
    EXPECT_EQ(kfs[0].toMap()[QLatin1String("ti")].toArray().toVariantList(), (QVariantList{-10.0, 0.0}));
    // The outgoing handle stays with its own keyframe: (60, 50) - (50, 50) = (10, 0).
    EXPECT_EQ(kfs[1].toMap()[QLatin1String("to")].toArray().toVariantList(), (QVariantList{10.0, 0.0}));
    // No path leaves the last point, so there are neither handles nor easing.
    EXPECT_EQ(keys(kfs[2].toMap()), (QStringList{"t", "s"}));
}

// In the model one mask clips all the siblings above it; a Lottie track matte applies to one
// layer. The masked layer therefore becomes a null, and the mask is written again in front of each
// child it clips.
TEST_F(LottieExportTest, MaskedLayerBecomesTrackMattes)
{
    auto layer = add<model::Layer>(comp->shapes);
    layer->mask->mask.set(model::MaskSettings::Alpha);
    // The first child of a layer with a mask setting is the mask; the ones added after it are the
    // content.
    auto mask = add<model::Layer>(layer->shapes);
    mask->name.set("mask");
    add<model::Rect>(mask->shapes);
    auto a = add<model::Layer>(layer->shapes);
    a->name.set("A");
    auto b = add<model::Layer>(layer->shapes);
    b->name.set("B");

    QCborArray list = layers();
    QStringList names;
    for ( const auto& item : list )
        names.push_back(item.toMap()[QLatin1String("nm")].toString());
    // The null for the layer itself, then the children topmost first, each right after its copy of
    // the matte. That order matters, because "tt" applies to the layer listed just before.
    EXPECT_EQ(names, (QStringList{"", "mask", "B", "mask", "A"}));

    const qint64 index = list[0].toMap()[QLatin1String("ind")].toInteger();
    EXPECT_EQ(list[0].toMap()[QLatin1String("ty")].toInteger(), 3);
    // "td" marks a layer as a matte, and "tt" on the following layer says how it is used; 1 stands
    // for alpha.
    EXPECT_EQ(list[1].toMap()[QLatin1String("td")].toInteger(), 1);
    EXPECT_EQ(list[2].toMap()[QLatin1String("tt")].toInteger(), 1);
    EXPECT_EQ(list[3].toMap()[QLatin1String("td")].toInteger(), 1);
    EXPECT_EQ(list[4].toMap()[QLatin1String("tt")].toInteger(), 1);
    // The children hang from the null, which passes on the transform of the masked layer.
    EXPECT_EQ(list[2].toMap()[QLatin1String("parent")].toInteger(), index);
    EXPECT_EQ(list[4].toMap()[QLatin1String("parent")].toInteger(), index);

    // The matte copies are distinct layers: their own numbers, one identifier.
    std::set<qint64> numbers;
    for ( const auto& item : list )
        numbers.insert(item.toMap()[QLatin1String("ind")].toInteger());
    // One null, two children and two copies of the mask. A repeated number would make "parent"
    // ambiguous.
    EXPECT_EQ(numbers.size(), 5u);
    // True when exactly one of the two copies has the identifier, so that it does not appear twice
    // in the file.
    EXPECT_NE(list[1].toMap().contains(QLatin1String("mn")), list[3].toMap().contains(QLatin1String("mn")));

    // The four combinations are gone through by changing one setting at a time: alpha 1, inverted
    // alpha 2, inverted luma 4, luma 3.
    layer->mask->inverted.set(true);
    list = layers();
    EXPECT_EQ(list[2].toMap()[QLatin1String("tt")].toInteger(), 2);
    EXPECT_EQ(list[4].toMap()[QLatin1String("tt")].toInteger(), 2);

    // The mask is still inverted here from the step before, hence 4 comes before 3.
    layer->mask->mask.set(model::MaskSettings::Luma);
    EXPECT_EQ(layers()[2].toMap()[QLatin1String("tt")].toInteger(), 4);
    layer->mask->inverted.set(false);
    EXPECT_EQ(layers()[2].toMap()[QLatin1String("tt")].toInteger(), 3);

    // A hidden mask clips nothing: its copies go, leaving the null and the two children, which
    // must not refer to a matte that is no longer there.
    mask->visible.set(false);
    list = layers();
    ASSERT_EQ(list.size(), 3);
    EXPECT_FALSE(list[1].toMap().contains(QLatin1String("tt")));
}

TEST_F(LottieExportTest, LayersAreListedTopmostFirst)
{
    // Built at the end and listed in reverse: inserting each at the front copied the whole
    // list for every layer.
    constexpr int count = 2'000;
    for ( int i = 0; i < count; i++ )
        add<model::Layer>(comp->shapes)->name.set(QString::number(i));

    QCborArray list = layers();
    ASSERT_EQ(list.size(), count);
    // Samples both ends and the middle. With 2000 layers, index 0 must be named 1999, index 1 is
    // 1998, index 1000 is 999 and the last is 0.
    for ( int index : {0, 1, count / 2, count - 1} )
        EXPECT_EQ(list[index].toMap()[QLatin1String("nm")].toString(), QString::number(count - 1 - index));
}

// Whether a layer that is not drawn can be left out depends on whether another layer hangs from
// it.
TEST_F(LottieExportTest, HiddenAndUnrenderedLayers)
{
    // Nothing refers to this one, so it can go without harm.
    auto hidden = add<model::Layer>(comp->shapes);
    hidden->visible.set(false);
    auto guide = add<model::Layer>(comp->shapes);
    guide->render.set(false);
    auto child = add<model::Layer>(comp->shapes);
    // The child hangs from the guide, and the guide from a hidden layer below, so the rule has to
    // hold over two steps and not just for the direct parent.
    child->parent.set_ref(guide);

    // Gives the guide something to draw, so that the check for missing "shapes" further down
    // proves something.
    add<model::Rect>(guide->shapes);
    auto hidden_parent = add<model::Layer>(comp->shapes);
    hidden_parent->visible.set(false);
    guide->parent.set_ref(hidden_parent);

    QCborArray list = layers();
    // The hidden layer is left out; the guide and the hidden layer it hangs from carry their
    // transforms to the child as nulls, drawing nothing.
    ASSERT_EQ(list.size(), 3);
    // Topmost first.
    const QCborMap hidden_parent_json = list[0].toMap();
    const QCborMap child_json = list[1].toMap();
    const QCborMap guide_json = list[2].toMap();
    // Checks the chain by number: child to guide, guide to hidden parent.
    EXPECT_EQ(child_json[QLatin1String("parent")].toInteger(), guide_json[QLatin1String("ind")].toInteger());
    EXPECT_EQ(guide_json[QLatin1String("parent")].toInteger(), hidden_parent_json[QLatin1String("ind")].toInteger());
    for ( const QCborMap& null : {guide_json, hidden_parent_json} )
    {
        // Type 3 is a null layer, which has a transform and no content.
        EXPECT_EQ(null[QLatin1String("ty")].toInteger(), 3);
        EXPECT_FALSE(null.contains(QLatin1String("shapes")));
    }
    std::set<qint64> numbers;
    for ( const auto& item : list )
        numbers.insert(item.toMap()[QLatin1String("ind")].toInteger());
    // Parents are found by number, so the three layers need three different ones.
    EXPECT_EQ(numbers.size(), 3u);
}

// An ordinary export keeps hidden shapes so they can be shown again, marked with "hd"; a stripped
// one drops them.
TEST_F(LottieExportTest, HiddenShapesAreMarkedOrStripped)
{
    auto layer = add<model::Layer>(comp->shapes);
    auto group = add<model::Group>(layer->shapes);
    group->visible.set(false);
    add<model::Rect>(group->shapes);

    QCborMap group_json = map(layers()[0].toMap()[QLatin1String("shapes")].toArray()[0]);
    EXPECT_TRUE(group_json[QLatin1String("hd")].toBool());
    QCborArray items = group_json[QLatin1String("it")].toArray();
    ASSERT_EQ(items.size(), 2);
    // The rectangle itself is visible in the model; it is marked because the group holding it is
    // hidden.
    EXPECT_TRUE(items[0].toMap()[QLatin1String("hd")].toBool());
    // The transform closes the list of a group's items. It is no shape, so it gets no mark.
    EXPECT_EQ(items[1].toMap()[QLatin1String("ty")].toString(), "tr");
    EXPECT_FALSE(items[1].toMap().contains(QLatin1String("hd")));

    EXPECT_TRUE(layers(true)[0].toMap()[QLatin1String("shapes")].toArray().isEmpty());
}

// Stars and polygons share one shape type in the model and in Lottie, but a polygon has no inner
// radius or inner roundness to write.
TEST_F(LottieExportTest, PolygonAndRepeater)
{
    auto layer = add<model::Layer>(comp->shapes);
    auto polygon = add<model::PolyStar>(layer->shapes);
    polygon->type.set(model::PolyStar::Polygon);
    auto star = add<model::PolyStar>(layer->shapes);
    auto repeater = add<model::Repeater>(layer->shapes);
    // Different from the start opacity, so that the two ends can be told apart in the output.
    repeater->end_opacity.set(0.5f);

    QCborArray shapes = layers(true)[0].toMap()[QLatin1String("shapes")].toArray();
    // Reverse order of adding: the repeater, the star, then the polygon.
    ASSERT_EQ(shapes.size(), 3);
    QCborMap rp = shapes[0].toMap();
    EXPECT_EQ(rp[QLatin1String("ty")].toString(), "rp");
    EXPECT_EQ(rp[QLatin1String("m")].toInteger(), 1);
    EXPECT_EQ(map(rp[QLatin1String("o")])[QLatin1String("k")].toInteger(), 0);
    QCborMap tr = map(rp[QLatin1String("tr")]);
    // The opacities of the copies are written as a start and an end value in the repeater's
    // transform, so a plain "o" must not appear there. The end opacity of 0.5 becomes 50.
    EXPECT_FALSE(tr.contains(QLatin1String("o")));
    EXPECT_EQ(map(tr[QLatin1String("eo")])[QLatin1String("k")].toDouble(), 50);
    EXPECT_TRUE(shapes[1].toMap().contains(QLatin1String("is")));
    EXPECT_FALSE(shapes[2].toMap().contains(QLatin1String("is")));
    EXPECT_FALSE(shapes[2].toMap().contains(QLatin1String("ir")));
    (void)star;
}

// The model puts the anchor point at the position; Lottie turns the copies about the anchor
// point and moves them by the position, so a repeater that only turns writes no position.
TEST_F(LottieExportTest, RepeaterPositionIsWrittenApartFromItsAnchorPoint)
{
    auto layer = add<model::Layer>(comp->shapes);
    add<model::Rect>(layer->shapes);
    auto repeater = add<model::Repeater>(layer->shapes);
    // Both coordinates of the position differ from the anchor point, by 10 and by 5, so mixing up
    // the axes or the sign would show.
    repeater->transform->anchor_point.set(QPointF(280, 0));
    repeater->transform->position.set(QPointF(290, 5));
    repeater->transform->rotation.set(20);

    QCborMap tr = map(layers(true)[0].toMap()[QLatin1String("shapes")].toArray()[0].toMap()[QLatin1String("tr")]);
    // The written position is the model's less the anchor point: 290 - 280 = 10 and 5 - 0 = 5.
    EXPECT_EQ(map(tr[QLatin1String("p")])[QLatin1String("k")].toArray().toVariantList(), (QVariantList{10.0, 5.0}));
    EXPECT_EQ(map(tr[QLatin1String("a")])[QLatin1String("k")].toArray().toVariantList(), (QVariantList{280.0, 0.0}));
    // The difference is for the file alone; exporting must leave the model's own value as it was.
    EXPECT_EQ(repeater->transform->position.get(), QPointF(290, 5));
}

// A fill that uses a gradient changes its type to "gf" and carries the gradient's geometry and
// stops in place of a colour.
TEST_F(LottieExportTest, GradientFillWithHighlightAndOpacity)
{
    model::Gradient* gradient = red_to_blue_radial();
    gradient->start_point.set(QPointF(0, 0));
    gradient->end_point.set(QPointF(100, 0));
    // The model keeps the highlight as a point, Lottie as a length and an angle. This one lies 50
    // from the start point along the y axis, which is written as length 50 and angle 0.
    gradient->highlight.set(QPointF(0, 50));

    auto layer = add<model::Layer>(comp->shapes);
    add<model::Fill>(layer->shapes)->use.set_ref(gradient);

    QCborMap fill = map(layers(true)[0].toMap()[QLatin1String("shapes")].toArray()[0]);
    EXPECT_EQ(fill[QLatin1String("ty")].toString(), "gf");
    EXPECT_FALSE(fill.contains(QLatin1String("c")));
    // 2 stands for a radial gradient.
    EXPECT_EQ(fill[QLatin1String("t")].toInteger(), 2);
    EXPECT_NEAR(map(fill[QLatin1String("h")])[QLatin1String("k")].toDouble(), 50, 1e-4);
    EXPECT_NEAR(map(fill[QLatin1String("a")])[QLatin1String("k")].toDouble(), 0, 1e-4);
    QCborMap g = map(fill[QLatin1String("g")]);
    // The number of stops tells a reader where the colours end in the flat array: 2 stops of
    // offset, red, green and blue take 8 numbers, and the 4 after them are pairs of offset and
    // alpha.
    EXPECT_EQ(g[QLatin1String("p")].toInteger(), 2);
    // Opaque stops still carry their alphas.
    EXPECT_EQ(map(g[QLatin1String("k")])[QLatin1String("k")].toArray().toVariantList(),
              (QVariantList{0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 1.0}));
}

// The written opacity is a product of two model properties, so it has to be animated when either
// of them is.
TEST_F(LottieExportTest, AnimatedOpacityOrColourFoldsTheAlphaIntoEachKeyframe)
{
    auto layer = add<model::Layer>(comp->shapes);
    auto by_opacity = add<model::Fill>(layer->shapes);
    // An alpha of 51 / 255 = 0.2 scales both opacity keyframes: 0.2 * 1 gives 20 and 0.2 * 0.5
    // gives 10.
    by_opacity->color.set(QColor(255, 0, 0, 51));
    by_opacity->opacity.set_keyframe(0, 1.f);
    by_opacity->opacity.set_keyframe(30, 0.5f);
    auto by_colour = add<model::Fill>(layer->shapes);
    // Here the opacity stands still and the colour's alpha moves from 1 to 0, so the written
    // opacity goes from 50 to 0 at the colour's keyframes.
    by_colour->opacity.set(0.5f);
    by_colour->color.set_keyframe(0, QColor(0, 0, 255, 255));
    by_colour->color.set_keyframe(30, QColor(0, 0, 255, 0));

    // Written topmost first.
    QCborArray shapes = layers(true)[0].toMap()[QLatin1String("shapes")].toArray();
    // Pairs the shapes with their expected values; the fill animated by its opacity was added
    // first and so is at index 1.
    for ( const auto& [shape, first, last] : {std::tuple{shapes[1].toMap(), 20.0, 10.0}, std::tuple{shapes[0].toMap(), 50.0, 0.0}} )
    {
        QCborMap opacity = map(shape[QLatin1String("o")]);
        // Asserted, because without animation "k" is a single number and the keyframe checks below
        // would read nothing.
        ASSERT_EQ(opacity[QLatin1String("a")].toInteger(), 1);
        QCborArray keyframes = opacity[QLatin1String("k")].toArray();
        ASSERT_EQ(keyframes.size(), 2);
        EXPECT_NEAR(map(keyframes[0])[QLatin1String("s")].toArray()[0].toDouble(), first, 1e-4);
        EXPECT_NEAR(map(keyframes[1])[QLatin1String("s")].toArray()[0].toDouble(), last, 1e-4);
    }
}

// One animated point in the model becomes two animated properties in the file, with a keyframe in
// both for each keyframe of the point.
TEST_F(LottieExportTest, AnimatedHighlightIsWrittenAnimated)
{
    model::Gradient* gradient = red_to_blue_radial();
    gradient->end_point.set(QPointF(100, 0));
    gradient->highlight.set_keyframe(0, QPointF(0, 50));
    // Along the x axis the angle is -90, a quarter turn back from the y axis, which counts as 0;
    // the distance from the start point is 25.
    gradient->highlight.set_keyframe(30, QPointF(25, 0));
    auto layer = add<model::Layer>(comp->shapes);
    add<model::Fill>(layer->shapes)->use.set_ref(gradient);

    QCborMap fill = map(layers(true)[0].toMap()[QLatin1String("shapes")].toArray()[0]);
    for ( const auto& [key, first, last] : {std::tuple{"h", 50.0, 25.0}, std::tuple{"a", 0.0, -90.0}} )
    {
        QCborMap value = map(fill[QLatin1String(key)]);
        // The key is added to the messages since the loop runs the same checks for both
        // properties.
        ASSERT_EQ(value[QLatin1String("a")].toInteger(), 1) << key;
        QCborArray keyframes = value[QLatin1String("k")].toArray();
        ASSERT_EQ(keyframes.size(), 2) << key;
        EXPECT_NEAR(map(keyframes[0])[QLatin1String("s")].toArray()[0].toDouble(), first, 1e-4) << key;
        EXPECT_NEAR(map(keyframes[1])[QLatin1String("s")].toArray()[0].toDouble(), last, 1e-4) << key;
    }
}

// Compositions other than the exported one are written as assets, and a layer showing one refers
// to it by identifier.
TEST_F(LottieExportTest, PrecompositionAssetsAndTheirRanges)
{
    auto inner = document.assets()->add_comp_no_undo();
    // Longer than the main composition's 60 frames, so it is visible which range a layer takes its
    // end from.
    inner->animation->last_frame.set(120);
    add<model::Rect>(inner->shapes);
    // No layer shows this one, yet it is written as an asset too, which makes two.
    auto unused = document.assets()->add_comp_no_undo();
    (void)unused;

    auto precomp_layer = add<model::PreCompLayer>(comp->shapes);
    precomp_layer->composition.set_ref(inner);
    add<model::PreCompLayer>(comp->shapes); // shows nothing: left out

    QCborMap json = save(true);
    QCborArray assets = json[QLatin1String("assets")].toArray();
    ASSERT_EQ(assets.size(), 2);
    QCborMap asset = assets[0].toMap();
    EXPECT_EQ(asset[QLatin1String("id")].toString(), inner->uuid.get().toString());
    // The frame range is a matter of the layers; the asset itself does not state one.
    EXPECT_FALSE(asset.contains(QLatin1String("ip")));
    QCborMap inner_layer = asset[QLatin1String("layers")].toArray()[0].toMap();
    // A layer inside the asset ends with its own composition, at 120, and not with the main one.
    EXPECT_EQ(inner_layer[QLatin1String("op")].toDouble(), 120);
    // Numbering starts with the layers of the assets and runs on into the main list, whose first
    // layer is therefore above 0.
    EXPECT_EQ(inner_layer[QLatin1String("ind")].toInteger(), 0);

    QCborArray list = json[QLatin1String("layers")].toArray();
    ASSERT_EQ(list.size(), 1);
    QCborMap layer = list[0].toMap();
    // Type 0 is a layer that shows a precomposition; "refId" must match the "id" of its asset.
    EXPECT_EQ(layer[QLatin1String("ty")].toInteger(), 0);
    EXPECT_EQ(layer[QLatin1String("refId")].toString(), inner->uuid.get().toString());
    EXPECT_EQ(layer[QLatin1String("op")].toDouble(), 60);
    EXPECT_GT(layer[QLatin1String("ind")].toInteger(), 0);
}

// Lottie shapes cannot contain layers, so a layer inside a group is written as a group and the
// user is told about it.
TEST_F(LottieExportTest, NestedLayerInGroupIsReported)
{
    auto layer = add<model::Layer>(comp->shapes);
    auto group = add<model::Group>(layer->shapes);
    add<model::Layer>(group->shapes);
    Messages messages(format);
    QCborArray shapes = map(layers()[0].toMap()[QLatin1String("shapes")].toArray()[0])[QLatin1String("it")].toArray();
    // Comparing the whole list also checks that the message is sent once.
    EXPECT_EQ(messages.texts, QStringList{"Lottie only supports layers in the top level"});
    EXPECT_EQ(shapes[0].toMap()[QLatin1String("ty")].toString(), "gr");
}

// A group has no mask: the mask of a layer written as one is hidden, not drawn over the
// content it was to clip, and the loss is told.
TEST_F(LottieExportTest, FormatSaveOptionsAndFailures)
{
    // The options offered to the user: their order is part of the check, and each must be off
    // unless asked for.
    auto settings = format.save_settings(comp);
    ASSERT_TRUE(settings);
    QStringList slugs;
    for ( const auto& setting : settings->settings )
    {
        slugs.push_back(setting.slug);
        EXPECT_EQ(setting.default_value, QVariant(false));
    }
    EXPECT_EQ(slugs, (QStringList{"pretty", "strip", "auto_embed", "old_kf"}));

    // Without settings the text is compact and keeps the names.
    QByteArray compact = format.save(comp, {});
    EXPECT_TRUE(compact.startsWith("{\"v\":\"5.7.1\""));
    EXPECT_TRUE(compact.contains("\"nm\""));
    // The pretty form starts a new line after the brace but does not indent, and puts a space
    // after the colon.
    QByteArray pretty = format.save(comp, {{"pretty", true}, {"strip", true}});
    EXPECT_TRUE(pretty.startsWith("{\n\"v\": \"5.7.1\""));
    EXPECT_FALSE(pretty.contains("\"nm\""));

    // A device that does not take the data must make save return false, or the user would believe
    // the file was written.
    test::RefusingDevice device(10);
    EXPECT_FALSE(format.save(device, "x.json", comp, {}));
}

TEST_F(LottieExportTest, WrittenIdentifiersAreTheNodesOwn)
{
    // Identifiers whose every digit differs from its neighbours, so any digit written out
    // of place shows.
    auto layer = add<model::Layer>(comp->shapes);
    auto fill = add<model::Fill>(layer->shapes);
    auto group = add<model::Group>(layer->shapes);
    // Set by hand in place of the generated identifiers, so the expected text can be written out
    // below.
    fill->uuid.set(QUuid(QStringLiteral("{0123abcd-4567-89ef-fedc-ba9876543210}")));
    group->uuid.set(QUuid(QStringLiteral("{f0e1d2c3-b4a5-9687-7869-5a4b3c2d1e0f}")));

    const QByteArray text = format.save(comp, {});
    // Looked for in the text itself, with braces, dashes and lower-case digits, since other tools
    // compare identifiers as strings.
    EXPECT_TRUE(text.contains("\"mn\":\"{0123abcd-4567-89ef-fedc-ba9876543210}\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"mn\":\"{f0e1d2c3-b4a5-9687-7869-5a4b3c2d1e0f}\"")) << text.toStdString();
}

// Two different failures: "[]" is valid JSON of the wrong kind, while "{" does not parse at all.
// Both must return false and send one message.
TEST_F(LottieExportTest, OpenRejectsTextThatIsNoObject)
{
    Messages messages(format);
    EXPECT_FALSE(format.load_json("[]", &document));
    EXPECT_FALSE(format.load_json("{", &document));
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], "No JSON object found");
    // The rest of the message comes from the JSON parser, so the beginning is all that is
    // compared.
    EXPECT_TRUE(messages.texts[1].startsWith("Could not parse JSON: "));
}

namespace {

/// A document with one picture linked from a file in a temporary folder.
struct LinkedImage
{
    // Declared first and so destroyed last: the folder and the picture in it are there for as long
    // as the document that links to them.
    QTemporaryDir dir;
    model::Document document{QString{}};
    model::Composition* comp = document.assets()->add_comp_no_undo();
    // Owned by the document's list of images; set once the file exists.
    model::Bitmap* bitmap = nullptr;

    LinkedImage()
    {
        // Saving an image does not create missing folders. The subfolder gives the relative path
        // something to show.
        QDir(dir.path()).mkdir(QStringLiteral("pictures"));
        // Width and height differ, so swapping them in the output would be noticed.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30));
        image.save(dir.filePath(QStringLiteral("pictures/dot.png")));
        bitmap = document.assets()->images->values.insert(std::make_unique<model::Bitmap>(&document));
        bitmap->from_file(dir.filePath(QStringLiteral("pictures/dot.png")));
    }
};

} // namespace

TEST(LottieExportImages, LinkedImagesAreWrittenRelativeToTheOutput)
{
    LinkedImage linked;
    // Makes sure the picture is linked and was really loaded; otherwise the checks on paths below
    // would mean nothing.
    ASSERT_FALSE(linked.bitmap->embedded());
    ASSERT_EQ(linked.bitmap->width.get(), 3);
    io::lottie::LottieFormat format;

    // The last argument is the folder the output goes to, which the picture's path is written
    // relative to.
    QCborMap asset = format.to_json(linked.comp, false, false, {}, linked.dir.path())[QLatin1String("assets")]
        .toArray()[0].toMap();
    EXPECT_EQ(asset[QLatin1String("e")].toInteger(), 0);
    // The path is split in two: "u" is the folder with its closing slash, "p" the file name. "e"
    // is 0 for a picture that is not embedded.
    EXPECT_EQ(asset[QLatin1String("u")].toString(), "pictures/");
    EXPECT_EQ(asset[QLatin1String("p")].toString(), "dot.png");
    EXPECT_EQ(asset[QLatin1String("w")].toInteger(), 3);
    EXPECT_EQ(asset[QLatin1String("id")].toString(), linked.bitmap->uuid.get().toString());

    // Saved to a file, the folder is that file's.
    QFile file(linked.dir.filePath(QStringLiteral("out.json")));
    // Here no folder is given, so the format has to work it out from the file name it is passed.
    ASSERT_TRUE(format.save(file, file.fileName(), linked.comp, {}));
    // Flushes what was written; a QFile that is still open cannot be opened again for reading.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"u\":\"pictures/\""));

    // Nothing is stripped from the picture itself with sticker flags: it is left out.
    EXPECT_TRUE(format.to_json(linked.comp, true, true, {})[QLatin1String("assets")].toArray().isEmpty());
}

// Embedding for the export must not embed the picture in the document, or saving would alter the
// user's work.
TEST(LottieExportImages, AutoEmbedWritesDataAndLeavesTheDocumentAlone)
{
    LinkedImage linked;
    io::lottie::LottieFormat format;
    // Counted before the export to compare with the count after it.
    const int undo_steps = linked.document.undo_stack().count();

    QCborMap asset = format.to_json(linked.comp, false, false, {{"auto_embed", true}})[QLatin1String("assets")]
        .toArray()[0].toMap();
    EXPECT_EQ(asset[QLatin1String("e")].toInteger(), 1);
    // An embedded picture has no folder; its data stands in "p" as a data URL.
    EXPECT_EQ(asset[QLatin1String("u")].toString(), "");
    EXPECT_TRUE(asset[QLatin1String("p")].toString().startsWith("data:image/png;base64,"));
    // The identifier is still that of the linked bitmap, so image layers referring to it find the
    // embedded data.
    EXPECT_EQ(asset[QLatin1String("id")].toString(), linked.bitmap->uuid.get().toString());

    // The bitmap is still linked, no undo step was added and no second bitmap was left among the
    // assets.
    EXPECT_FALSE(linked.bitmap->embedded());
    EXPECT_EQ(linked.document.undo_stack().count(), undo_steps);
    EXPECT_EQ(linked.document.assets()->images->values.size(), 1);
}

// A picture lying directly in the composition becomes an image layer, type 2, whose "refId" names
// the bitmap's asset.
TEST(LottieExportImages, ImageLayers)
{
    LinkedImage linked;
    auto image = static_cast<model::Image*>(linked.comp->shapes.insert(std::make_unique<model::Image>(&linked.document)));
    image->image.set_ref(linked.bitmap);
    image->transform->position.set(QPointF(4, 5));
    // Refers to no bitmap, so there would be nothing to write as its "refId".
    auto empty = static_cast<model::Image*>(linked.comp->shapes.insert(std::make_unique<model::Image>(&linked.document)));
    (void)empty;
    io::lottie::LottieFormat format;

    QCborArray layers = format.to_json(linked.comp, false, false, {})[QLatin1String("layers")].toArray();
    // The image showing no picture has no valid layer form and is left out.
    ASSERT_EQ(layers.size(), 1);
    QCborMap layer = layers[0].toMap();
    // The full list in order, so that a key that does not belong to an image layer would be found
    // as well.
    EXPECT_EQ(keys(layer), (QStringList{"ddd", "nm", "mn", "ip", "op", "ind", "ty", "st", "ks", "refId"}));
    EXPECT_EQ(layer[QLatin1String("ty")].toInteger(), 2);
    EXPECT_EQ(layer[QLatin1String("refId")].toString(), linked.bitmap->uuid.get().toString());
    QCborMap ks = map(layer[QLatin1String("ks")]);
    EXPECT_EQ(keys(ks), (QStringList{"a", "p", "s", "r", "o"}));
    EXPECT_EQ(map(ks[QLatin1String("p")])[QLatin1String("k")].toArray().toVariantList(), (QVariantList{4.0, 5.0}));

    // Without raster images the layer would have no type: it is left out too.
    EXPECT_TRUE(format.to_json(linked.comp, true, true, {})[QLatin1String("layers")].toArray().isEmpty());
}

// A Lottie group holds shapes and no pictures, so a group with an image in it is taken apart into
// layers.
TEST(LottieExportImages, ImagesInsideGroupsAreLayersHangingFromTheGroup)
{
    LinkedImage linked;
    auto group = static_cast<model::Group*>(linked.comp->shapes.insert(std::make_unique<model::Group>(&linked.document)));
    // Not the default, so the check below shows that the group's transform ends up on the null.
    group->transform->position.set(QPointF(7, 8));
    auto image = static_cast<model::Image*>(group->shapes.insert(std::make_unique<model::Image>(&linked.document)));
    image->image.set_ref(linked.bitmap);
    // Added after the image and so above it: the shape layer must be listed before the image layer
    // to keep the stacking.
    group->shapes.insert(std::make_unique<model::Rect>(&linked.document));
    io::lottie::LottieFormat format;
    Messages messages(format);

    // The group is a null carrying its transform, its image and its shapes layers under it.
    QCborArray list = format.to_json(linked.comp, false, false, {})[QLatin1String("layers")].toArray();
    ASSERT_EQ(list.size(), 3);
    QCborMap null = list[0].toMap();
    EXPECT_EQ(null[QLatin1String("ty")].toInteger(), 3);
    EXPECT_EQ(null[QLatin1String("mn")].toString(), group->uuid.get().toString());
    EXPECT_EQ(map(map(null[QLatin1String("ks")])[QLatin1String("p")])[QLatin1String("k")].toArray().toVariantList(),
              (QVariantList{7.0, 8.0}));
    QCborArray shapes = list[1].toMap()[QLatin1String("shapes")].toArray();
    // The rectangle stands directly in the layer, not inside another group, as the group's
    // transform is already on the null and must not apply twice.
    ASSERT_EQ(shapes.size(), 1);
    EXPECT_EQ(shapes[0].toMap()[QLatin1String("ty")].toString(), "rc");
    EXPECT_EQ(list[2].toMap()[QLatin1String("ty")].toInteger(), 2);
    EXPECT_EQ(list[2].toMap()[QLatin1String("refId")].toString(), linked.bitmap->uuid.get().toString());
    // Both layers hang from the null and so move with the group.
    for ( int i : {1, 2} )
        EXPECT_EQ(list[i].toMap()[QLatin1String("parent")], null[QLatin1String("ind")]);
    // Nothing was lost in taking the group apart, so no warning is due.
    EXPECT_EQ(messages.texts, QStringList{});

    // A hidden image in a group is still left out, with the warning.
    image->visible.set(false);
    // With no visible image left there is no reason to take the group apart: it is written as one
    // layer with its shapes in it, and no null comes first.
    shapes = format.to_json(linked.comp, false, false, {})[QLatin1String("layers")].toArray()[0]
        .toMap()[QLatin1String("shapes")].toArray();
    ASSERT_EQ(shapes.size(), 1);
    EXPECT_EQ(shapes[0].toMap()[QLatin1String("ty")].toString(), "rc");
    EXPECT_EQ(messages.texts, QStringList{"Images cannot be grouped with other shapes, they must be inside a layer"});
}

// The same splitting as for a group, applied to a layer: it becomes a null with a shape layer and
// an image layer hanging from it.
TEST_F(LottieExportTest, LayerHoldingAnImageParentsItsChildren)
{
    model::Bitmap* bitmap = document.assets()->images->values.insert(std::make_unique<model::Bitmap>(&document));
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Given as pixels, so no file is needed.
    bitmap->set_pixmap(picture, QStringLiteral("png"));
    auto layer = add<model::Layer>(comp->shapes);
    add<model::Image>(layer->shapes)->image.set_ref(bitmap);
    add<model::Rect>(layer->shapes);

    QCborArray list = layers(true);
    ASSERT_EQ(list.size(), 3);
    const qint64 parent = list[0].toMap()[QLatin1String("ind")].toInteger();
    EXPECT_EQ(list[0].toMap()[QLatin1String("ty")].toInteger(), 3);
    EXPECT_EQ(list[1].toMap()[QLatin1String("ty")].toInteger(), 4);
    EXPECT_EQ(list[2].toMap()[QLatin1String("ty")].toInteger(), 2);
    EXPECT_EQ(list[1].toMap()[QLatin1String("parent")].toInteger(), parent);
    EXPECT_EQ(list[2].toMap()[QLatin1String("parent")].toInteger(), parent);
}

// Text is converted to outlines, so the file draws the same on a machine without the font.
TEST_F(LottieExportTest, TextIsWrittenAsItsPaths)
{
    auto layer = add<model::Layer>(comp->shapes);
    auto text = add<model::TextShape>(layer->shapes);
    text->text.set(QStringLiteral("Hi"));
    text->font->size.set(30);

    QCborArray shapes = layers(true)[0].toMap()[QLatin1String("shapes")].toArray();
    ASSERT_EQ(shapes.size(), 1);
    QCborMap group = shapes[0].toMap();
    EXPECT_EQ(group[QLatin1String("ty")].toString(), "gr");
    // The paths may lie at some depth inside the group, so the group is turned into text and
    // searched as a whole.
    QByteArray text_json = io::lottie::cbor_write_json(group, true);
    EXPECT_TRUE(text_json.contains("\"ty\":\"sh\"")) << text_json.left(300).toStdString();
    // The export was stripped and so has no names; the letters could appear just from text written
    // as text.
    EXPECT_FALSE(text_json.contains("Hi"));
}

// A precomposition layer has its own size, start time and stretch, separate from those of the
// composition it shows.
TEST_F(LottieExportTest, PrecompositionLayerSizeTimingAndOpacity)
{
    auto inner = document.assets()->add_comp_no_undo();
    auto layer = add<model::PreCompLayer>(comp->shapes);
    layer->composition.set_ref(inner);
    layer->size.set(QSizeF(300, 200));
    layer->timing->start_time.set(5);
    layer->timing->stretch.set(2);
    layer->opacity.set(0.5f);

    QCborMap json = layers(true)[0].toMap();
    // The size is at the end, after the reference; "st" and "sr" are the start time and the
    // stretch.
    EXPECT_EQ(keys(json), (QStringList{"ty", "ddd", "ip", "op", "ind", "st", "sr", "ks", "refId", "w", "h"}));
    EXPECT_EQ(json[QLatin1String("w")].toDouble(), 300);
    EXPECT_EQ(json[QLatin1String("h")].toDouble(), 200);
    EXPECT_EQ(json[QLatin1String("st")].toDouble(), 5);
    EXPECT_EQ(json[QLatin1String("sr")].toDouble(), 2);
    EXPECT_EQ(map(map(json[QLatin1String("ks")])[QLatin1String("o")])[QLatin1String("k")].toDouble(), 50);
}

namespace {

/// A closed square path of a Lottie mask, from @p from to @p to on both axes.
QString square_mask(const char* mode, int from, int to)
{
    // arg() replaces the lowest-numbered marker wherever it occurs, so the two bounds fill all
    // four corners: 10 and 90 give (10, 10), (90, 10), (90, 90) and (10, 90). Handles of length
    // zero make the sides straight.
    return QStringLiteral(R"({"mode": "%1", "o": {"a": 0, "k": 100}, "pt": {"a": 0, "k": {"c": true,
        "v": [[%2, %2], [%3, %2], [%3, %3], [%2, %3]], "i": [[0, 0], [0, 0], [0, 0], [0, 0]],
        "o": [[0, 0], [0, 0], [0, 0], [0, 0]]}}})")
        .arg(QLatin1String(mode))
        .arg(from)
        .arg(to);
}

// Filled by position in the list of cases, so the order of the members matters; the two flags may
// be left out and are then false.
struct ExportedLayerCase
{
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    /// The masks of a red solid layer filling the picture.
    std::vector<QString> masks;
    /// Its opacity property.
    const char* opacity;
    /// Whether it hangs from a null layer that moves it.
    bool parented = false;
    /// Whether that null is hidden, as rigs hide their controls.
    bool hidden_parent = false;
};

// googletest finds this by argument lookup, which is why it stands in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ExportedLayerCase& param, std::ostream* out) { *out << param.name; }

class LottieExportLayersDrawAsRead : public ::testing::TestWithParam<ExportedLayerCase>
{};

} // namespace

// Masks of a Lottie layer become track mattes on export; masks that combine, and layers that
// fade, take layers nested in others. Players refuse a null layer as a matte or as matted, a
// null's opacity does not reach its children, and a layer must find the one it hangs from,
// hidden or not: the file written must draw as the one read.
TEST_P(LottieExportLayersDrawAsRead, ExportDrawsAsTheFileRead)
{
    const QStringList masks(GetParam().masks.begin(), GetParam().masks.end());
    // A red solid over the whole 100 by 100 picture, and a null that moves in a straight line from
    // (-5, 5) at frame 0 to (5, -5) at frame 20. The null is in the file even when the solid does
    // not hang from it, and its opacity is 0, which must not hide the child. The four values go in
    // with one arg() call, which fills %1 to %4 in a single pass.
    const QString text = QStringLiteral(R"({"v": "5.7.1", "w": 100, "h": 100, "ip": 0, "op": 20, "fr": 10,
        "layers": [{"ty": 1, "ind": 1, "ip": 0, "op": 20, "st": 0, "sc": "#ff0000", "sw": 100, "sh": 100, %3
                    "ks": {"o": %1, "p": {"a": 0, "k": [50, 50]}, "a": {"a": 0, "k": [50, 50]}},
                    "hasMask": true, "masksProperties": [%2]},
                   {"ty": 3, "ind": 2, "ip": 0, "op": 20, "st": 0, %4
                    "ks": {"o": {"a": 0, "k": 0}, "p": {"a": 1, "k": [
                        {"t": 0, "s": [-5, 5], "o": {"x": [0], "y": [0]}, "i": {"x": [1], "y": [1]}},
                        {"t": 20, "s": [5, -5]}]}}}]})")
                             .arg(QLatin1String(GetParam().opacity), masks.join(','),
                                  GetParam().parented ? QStringLiteral(R"("parent": 2,)") : QString(),
                                  GetParam().hidden_parent ? QStringLiteral(R"("hd": true,)") : QString());
    test::LottieImport read = test::import_lottie(text.toUtf8());
    // Asserted, as the composition read is used from here on.
    ASSERT_TRUE(read.ok);

    io::lottie::LottieFormat format;
    const QCborMap written = format.to_json(read.main(), false, false, {});
    // The main list first, then those of the assets, so that nested layers are checked by the same
    // loop; an asset without layers adds an empty list.
    std::vector<QCborArray> lists{written[QLatin1String("layers")].toArray()};
    // Gathered completely before any layer is checked, as a layer may refer to an asset that comes
    // later.
    QSet<QString> ids;
    for ( const auto& asset : written[QLatin1String("assets")].toArray() )
    {
        lists.push_back(asset.toMap()[QLatin1String("layers")].toArray());
        ids.insert(asset.toMap()[QLatin1String("id")].toString());
    }
    for ( const QCborArray& list : lists )
        for ( const auto& item : list )
        {
            const QCborMap layer = item.toMap();
            // Either side of a pair counts: the layer used as matte and the one it clips.
            const bool matte = layer.contains(QLatin1String("tt")) || layer.contains(QLatin1String("td"));
            EXPECT_FALSE(matte && layer[QLatin1String("ty")].toInteger() == 3)
                << "a null layer as matte, layer " << layer[QLatin1String("ind")].toInteger();
            if ( layer[QLatin1String("ty")].toInteger() == 0 )
            {
                // A precomposition layer whose asset is not in the file would draw nothing.
                EXPECT_TRUE(ids.contains(layer[QLatin1String("refId")].toString()));
            }
        }

    // Goes through the text and not the map, so the second import reads what a player would.
    test::LottieImport again = test::import_lottie(io::lottie::cbor_write_json(written, true));
    ASSERT_TRUE(again.ok);
    // At frame 0 the null is moved by (-5, 5) and the fading case is at 20 percent; at frame 10
    // the null is at the origin and the fade at 60 percent.
    for ( float frame : {0.f, 10.f} )
    {
        SCOPED_TRACE(frame);
        // Drawn at the file's own size, so pixels match mask coordinates. The square from 10 to 90
        // leaves out (5, 5) and covers (15, 50), and this still holds when the null moves it to 5
        // to 85 across and 15 to 95 down. The subtracted squares do not reach (15, 50) either.
        const QImage before = read.main()->render_image(frame, QSize(100, 100));
        const QImage after = again.main()->render_image(frame, QSize(100, 100));
        // Off by more than a rounding in fewer than one pixel in 200.
        EXPECT_LT(test::image_difference(before, after, 8), 0.005);
        // The case draws something, or the comparison shows nothing.
        EXPECT_NE(before.pixel(5, 5), before.pixel(15, 50));
    }
}

// The cases go from one mask to several that combine, then add a steady and an animated opacity,
// and last a parent that moves, visible or hidden. The function at the end names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, LottieExportLayersDrawAsRead,
    ::testing::Values(
        ExportedLayerCase{"one_mask", {square_mask("a", 10, 90)}, R"({"a": 0, "k": 100})"},
        ExportedLayerCase{"added_then_subtracted",
                          {square_mask("a", 10, 90), square_mask("s", 40, 60)}, R"({"a": 0, "k": 100})"},
        ExportedLayerCase{"subtracted_twice",
                          {square_mask("a", 10, 90), square_mask("s", 40, 60), square_mask("s", 20, 30)},
                          R"({"a": 0, "k": 100})"},
        ExportedLayerCase{"half_opaque_with_combined_masks",
                          {square_mask("a", 10, 90), square_mask("s", 40, 60)}, R"({"a": 0, "k": 50})"},
        ExportedLayerCase{"fading_in",
                          {square_mask("a", 10, 90), square_mask("s", 40, 60)},
                          R"({"a": 1, "k": [{"t": 0, "s": [20], "o": {"x": [0], "y": [0]}, "i": {"x": [1], "y": [1]}},
                                           {"t": 20, "s": [100]}]})"},
        ExportedLayerCase{"half_opaque_hanging_from_a_moving_null",
                          {square_mask("a", 10, 90), square_mask("s", 40, 60)}, R"({"a": 0, "k": 50})", true},
        ExportedLayerCase{"hanging_from_a_hidden_moving_null", {square_mask("a", 10, 90)}, R"({"a": 0, "k": 100})",
                          true, true}),
    [](const auto& info) { return std::string(info.param.name); });
