// Groups holding precomposition layers or images, which no Lottie shape item can carry: the
// file written must keep them, as layers of their own, and draw as the document did.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QImage>

#include <functional>

#include "io/lottie/cbor_write_json.hpp"
#include "lottie_import_helpers.hpp"
#include "../svg/external_tools.hpp"
#include "model/assets/bitmap.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

using namespace orvanth;

namespace {

/// Calls @p visit on @p node and everything below it, with whether a group that is no layer holds it.
void walk(model::DocumentNode* node, bool in_group, const std::function<void(model::DocumentNode*, bool)>& visit)
{
    visit(node, in_group);
    const bool group = qobject_cast<model::Group*>(node) && !qobject_cast<model::Layer*>(node);
    for ( int i = 0; i < node->docnode_child_count(); i++ )
        walk(node->docnode_child(i), in_group || group, visit);
}

/// The identifiers of what the precomposition layers and images below @p comp show;
/// @p grouped: whether one of them is inside a group that is no layer.
QStringList shown_targets(model::Composition* comp, bool* grouped = nullptr)
{
    QStringList targets;
    walk(comp, false, [&](model::DocumentNode* node, bool in_group) {
        QString target;
        model::DocumentNode* shown = nullptr;
        if ( auto precomp = qobject_cast<model::PreCompLayer*>(node) )
            shown = precomp->composition.get();
        else if ( auto image = qobject_cast<model::Image*>(node) )
            shown = image->image.get();
        if ( shown )
            target = shown->uuid.get().toString();
        if ( target.isEmpty() )
            return;
        targets.push_back(target);
        if ( grouped && in_group )
            *grouped = true;
    });
    targets.sort();
    return targets;
}

/// The "refId" of every precomposition and image layer of @p written, the assets' too, that
/// is among @p targets (precompositions the writer makes for itself are not).
QStringList written_targets(const QCborMap& written, const QStringList& targets)
{
    std::vector<QCborArray> lists{written[QLatin1String("layers")].toArray()};
    for ( const auto& asset : written[QLatin1String("assets")].toArray() )
        lists.push_back(asset.toMap()[QLatin1String("layers")].toArray());
    QStringList found;
    for ( const QCborArray& list : lists )
        for ( const auto& item : list )
        {
            const QString target = item.toMap()[QLatin1String("refId")].toString();
            if ( targets.contains(target) )
                found.push_back(target);
        }
    found.sort();
    return found;
}

/// Saves @p comp as Lottie and reads the file back; the messages of the save in @p messages.
test::LottieImport save_and_read(model::Composition* comp, QStringList& messages, QCborMap* written = nullptr)
{
    io::lottie::LottieFormat format;
    QCborMap json;
    for ( const auto& message : test::record_messages(format, [&] { json = format.to_json(comp, false, false, {}); }) )
        messages.push_back(message.first);
    if ( written )
        *written = json;
    return test::import_lottie(io::lottie::cbor_write_json(json, true));
}

void expect_same_drawing(model::Composition* before, model::Composition* after)
{
    for ( float frame : {0.f, 10.f} )
    {
        SCOPED_TRACE(frame);
        const QImage old_image = before->render_image(frame, QSize(100, 100));
        const QImage new_image = after->render_image(frame, QSize(100, 100));
        // Off by more than a rounding in fewer than one pixel in 200.
        EXPECT_LT(test::image_difference(old_image, new_image, 8), 0.005);
    }
}

/// A picture of four coloured quarters, as an embedded Lottie image asset.
QString quarters_asset()
{
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for ( int y = 0; y < 40; y++ )
        for ( int x = 0; x < 40; x++ )
            picture.setPixelColor(x, y, colors[(y / 20) * 2 + x / 20]);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral(R"({"id": "quarters", "w": 40, "h": 40, "u": "", "e": 1, "p": "data:image/png;base64,%1"})")
        .arg(QString::fromLatin1(png.toBase64()));
}

struct GroupedLayerCase
{
    const char* name;
    /// The assets of the file and the matte and matted layers, each hanging from a null of its own.
    QString assets;
    const char* matte;
    const char* shown;
};

void PrintTo(const GroupedLayerCase& param, std::ostream* out) { *out << param.name; }

class LottieExportGroupedLayers : public ::testing::TestWithParam<GroupedLayerCase>
{};

/// A Lottie rectangle filled with @p color.
QString filled_rect(int x, int y, int width, int height, const char* color)
{
    return QStringLiteral(R"({"ty": "gr", "it": [{"ty": "rc", "p": {"a": 0, "k": [%1, %2]}, "s": {"a": 0, "k": [%3, %4]},
                                                  "r": {"a": 0, "k": 0}},
                                                 {"ty": "fl", "c": {"a": 0, "k": [%5]}, "o": {"a": 0, "k": 100}},
                                                 {"ty": "tr"}]})")
        .arg(x)
        .arg(y)
        .arg(width)
        .arg(height)
        .arg(QLatin1String(color));
}

/// Compositions of 100 by 100 and 20 frames, built in the model.
struct Scene
{
    model::Document document{QString{}};
    model::Composition* comp = new_comp();

    model::Composition* new_comp()
    {
        model::Composition* made = document.assets()->add_comp_no_undo();
        made->width.set(100);
        made->height.set(100);
        made->animation->last_frame.set(20);
        return made;
    }

    template<class T>
    T* add(model::ShapeListProperty& list, std::unique_ptr<T> made)
    {
        return static_cast<T*>(list.insert(std::move(made)));
    }

    void rect(model::ShapeListProperty& list, QPointF center, QSizeF size)
    {
        auto shape = add(list, std::make_unique<model::Rect>(&document));
        shape->position.set(center);
        shape->size.set(size);
    }
};

/// A precomposition of 100 by 100 holding @p shapes.
QString shapes_comp(const char* id, const QString& shapes)
{
    return QStringLiteral(R"({"id": "%1", "nm": "%1", "layers": [{"ty": 4, "ind": 1, "ip": 0, "op": 20, "st": 0,
        "ks": {}, "shapes": [%2]}]})")
        .arg(QLatin1String(id), shapes);
}

} // namespace

// A track matte and the layer it mattes hanging from nulls that move apart are read as a layer
// holding each inside groups that carry the nulls' motion; a precomposition or image layer
// among them is inside a group then.
TEST_P(LottieExportGroupedLayers, KeptAndDrawnAsRead)
{
    const QString text = QStringLiteral(R"({"v": "5.7.1", "w": 100, "h": 100, "ip": 0, "op": 20, "fr": 10,
        "assets": [%1],
        "layers": [%2, %3,
                   {"ty": 3, "ind": 3, "ip": 0, "op": 20, "st": 0, "ks": {"p": {"a": 1, "k": [
                       {"t": 0, "s": [-20, 0], "o": {"x": [0], "y": [0]}, "i": {"x": [1], "y": [1]}},
                       {"t": 20, "s": [20, 0]}]}}},
                   {"ty": 3, "ind": 4, "ip": 0, "op": 20, "st": 0, "ks": {"p": {"a": 1, "k": [
                       {"t": 0, "s": [0, -40], "o": {"x": [0], "y": [0]}, "i": {"x": [1], "y": [1]}},
                       {"t": 20, "s": [20, 0]}]}}}]})")
                             .arg(GetParam().assets, QLatin1String(GetParam().matte), QLatin1String(GetParam().shown));
    test::LottieImport read = test::import_lottie(text.toUtf8());
    ASSERT_TRUE(read.ok);
    bool grouped = false;
    const QStringList targets = shown_targets(read.main(), &grouped);
    ASSERT_TRUE(grouped) << "the file no longer reads as a group holding a layer";

    QStringList messages;
    QCborMap written;
    test::LottieImport again = save_and_read(read.main(), messages, &written);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(written_targets(written, targets).join(' ').toStdString(), targets.join(' ').toStdString());
    EXPECT_EQ(messages.filter(QStringLiteral("cannot be grouped")).join('\n').toStdString(), "");
    expect_same_drawing(read.main(), again.main());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LottieExportGroupedLayers,
    ::testing::Values(
        GroupedLayerCase{"precompositions",
                         shapes_comp("dot", filled_rect(50, 50, 40, 40, "1, 0, 0")) + ',' +
                             shapes_comp("halves", filled_rect(30, 50, 40, 80, "0, 0, 1") + ',' +
                                                       filled_rect(70, 50, 40, 80, "0, 0.6, 0")),
                         R"({"ty": 0, "ind": 1, "refId": "dot", "td": 1, "parent": 3, "w": 100, "h": 100,
                             "ip": 0, "op": 20, "st": 0, "ks": {}})",
                         R"({"ty": 0, "ind": 2, "refId": "halves", "tt": 1, "parent": 4, "w": 100, "h": 100,
                             "ip": 0, "op": 20, "st": 0, "ks": {}})"},
        GroupedLayerCase{"image", quarters_asset(),
                         R"({"ty": 4, "ind": 1, "td": 1, "parent": 3, "ip": 0, "op": 20, "st": 0, "ks": {},
                             "shapes": [{"ty": "el", "p": {"a": 0, "k": [50, 50]}, "s": {"a": 0, "k": [60, 60]}},
                                        {"ty": "fl", "c": {"a": 0, "k": [1, 1, 1]}, "o": {"a": 0, "k": 100}}]})",
                         R"({"ty": 2, "ind": 2, "refId": "quarters", "tt": 1, "parent": 4, "ip": 0, "op": 20,
                             "st": 0, "ks": {"p": {"a": 0, "k": [30, 30]}, "s": {"a": 0, "k": [100, 100]}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A styler paints the outlines of everything above it in its list, across a precomposition
// layer too, at its own place below it; a group holding one, and a layer holding such a group,
// are split in layers, which must keep that.
TEST(LottieExportGroupedLayers, StylersPaintAcrossTheSplit)
{
    Scene scene;
    model::Composition* comp = scene.comp;
    model::Composition* inner = scene.new_comp();
    auto add = [&](model::ShapeListProperty& list, auto made) { return scene.add(list, std::move(made)); };
    auto rect = [&](model::ShapeListProperty& list, QPointF center, QSizeF size) { scene.rect(list, center, size); };
    model::Document& document = scene.document;

    // The precomposition shows a blue bar across the middle.
    auto blue = add(inner->shapes, std::make_unique<model::Layer>(&document));
    blue->animation->last_frame.set(20);
    add(blue->shapes, std::make_unique<model::Fill>(&document))->color.set(QColor(0, 0, 255));
    rect(blue->shapes, QPointF(50, 50), QSizeF(20, 80));

    // Lists start with the bottom item: the stroke outlines the square and both bars, the fill
    // paints the bars under the precomposition.
    auto layer = add(comp->shapes, std::make_unique<model::Layer>(&document));
    layer->animation->last_frame.set(20);
    auto stroke = add(layer->shapes, std::make_unique<model::Stroke>(&document));
    stroke->color.set(QColor(0, 160, 0));
    stroke->width.set(6);
    rect(layer->shapes, QPointF(15, 15), QSizeF(16, 16));
    auto group = add(layer->shapes, std::make_unique<model::Group>(&document));
    group->opacity.set(0.6f);
    group->transform->position.set_keyframe(0, QPointF(0, 0));
    group->transform->position.set_keyframe(20, QPointF(10, 0));
    add(group->shapes, std::make_unique<model::Fill>(&document))->color.set(QColor(255, 0, 0));
    rect(group->shapes, QPointF(50, 30), QSizeF(60, 16));
    auto precomp = add(group->shapes, std::make_unique<model::PreCompLayer>(&document));
    precomp->composition.set_ref(inner);
    precomp->size.set(QSizeF(100, 100));
    rect(group->shapes, QPointF(50, 70), QSizeF(60, 16));

    QStringList messages;
    QCborMap written;
    test::LottieImport again = save_and_read(comp, messages, &written);
    ASSERT_TRUE(again.ok);
    const QStringList targets = shown_targets(comp);
    EXPECT_EQ(written_targets(written, targets).join(' ').toStdString(), targets.join(' ').toStdString());
    EXPECT_EQ(messages.join('\n').toStdString(), "");
    expect_same_drawing(comp, again.main());
}

// A masked layer keeps its mask as a track matte, also inside a group, where a group of shapes
// would have none; the shapes it masks stay in one layer, so its fill paints its outlines.
TEST(LottieExportGroupedLayers, MaskedLayersKeepTheirMasks)
{
    Scene scene;
    model::Composition* comp = scene.comp;
    auto add = [&](model::ShapeListProperty& list, auto made) { return scene.add(list, std::move(made)); };
    auto rect = [&](model::ShapeListProperty& list, QPointF center, QSizeF size) { scene.rect(list, center, size); };
    model::Document& document = scene.document;
    // A layer showing a filled square through a mask of its left half.
    auto masked = [&](model::ShapeListProperty& list, QPointF center, const QColor& color) {
        auto layer = add(list, std::make_unique<model::Layer>(&document));
        layer->animation->last_frame.set(20);
        layer->mask->mask.set(model::MaskSettings::Alpha);
        auto mask = add(layer->shapes, std::make_unique<model::Group>(&document));
        add(mask->shapes, std::make_unique<model::Fill>(&document))->color.set(Qt::white);
        rect(mask->shapes, center - QPointF(10, 0), QSizeF(20, 40));
        add(layer->shapes, std::make_unique<model::Fill>(&document))->color.set(color);
        rect(layer->shapes, center, QSizeF(40, 40));
    };

    auto top = add(comp->shapes, std::make_unique<model::Layer>(&document));
    top->animation->last_frame.set(20);
    masked(top->shapes, QPointF(25, 50), Qt::red);
    auto group = add(top->shapes, std::make_unique<model::Group>(&document));
    group->transform->position.set_keyframe(0, QPointF(0, 0));
    group->transform->position.set_keyframe(20, QPointF(0, 20));
    masked(group->shapes, QPointF(75, 40), Qt::blue);

    QStringList messages;
    test::LottieImport again = save_and_read(comp, messages);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(messages.filter(QStringLiteral("mask")).join('\n').toStdString(), "");
    expect_same_drawing(comp, again.main());
}
