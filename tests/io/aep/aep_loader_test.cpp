// Loading a project into the document: compositions, assets, layer content and
// timing, parents, masks, precomposition cycles and external files.

#include <map>

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "aep_support.hpp"
#include "model/animation_container.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/mask_settings.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using namespace orvanth::test::aep;

namespace {

// Builds small projects in memory from chunk helpers, runs the full import on them and inspects
// the resulting document. A project is a folder list of items, and layers refer to items and to
// each other by numeric id, so most tests come down to choosing ids and seeing what they resolve
// to. The importer stores layers in reverse, so layer(0) is the last one written in the file.
// Damaged or unsupported input is expected to leave defaults or empty layers, often with a logged
// message, while the rest of the project still loads.
Rec settings(int width = 200, int height = 100, double fps = 25)
{
    return cdta(1, 0, 50, 50, width, height, fps);
}

// Layer ids only have to differ within a composition, while the source is the id of a project
// item: a composition, a solid, a file or a folder.
LayerSpec with_source(quint32 id, quint32 source)
{
    LayerSpec spec;
    spec.id = id;
    spec.source = source;
    return spec;
}

// Composition 1 refers to composition 2, which is still unread when its layer is met, so
// references must be resolved only once all compositions are known.
TEST(AepLoaderTest, PrecompositionShowsALaterComposition)
{
    auto imported = import_aep(riff({list("Fold", {
        comp_item(1, QStringLiteral("A"), settings(), {layer_chunk(with_source(1, 2), QString())}),
        comp_item(2, QStringLiteral("B"), settings(64, 32)),
    })}));
    ASSERT_TRUE(imported->ok);
    ASSERT_EQ(imported->comp_count(), 2);
    EXPECT_EQ(imported->comp(0)->name.get(), QStringLiteral("A"));
    EXPECT_EQ(imported->comp(1)->name.get(), QStringLiteral("B"));
    model::Layer* layer = imported->layer(0);
    // The layer was written without a name and takes the one of the composition it shows.
    EXPECT_EQ(layer->name.get(), QStringLiteral("B"));
    ASSERT_EQ(layer->shapes.size(), 1);
    // The cast gives null for any other kind of shape, and the check after it keeps that from
    // being dereferenced.
    auto precomp = qobject_cast<model::PreCompLayer*>(layer->shapes[0]);
    ASSERT_TRUE(precomp);
    EXPECT_EQ(precomp->composition.get(), imported->comp(1));
    EXPECT_EQ(precomp->size.get(), QSizeF(64, 32));
    // Anchored on the middle of what it shows.
    EXPECT_EQ(layer->transform->anchor_point.get(), QPointF(32, 16));
}

TEST(AepLoaderTest, RefusedSettingsKeepTheDefaults)
{
    // Width and frame rate are 0 here. Each field is judged by itself: those two keep the defaults
    // 512 and 60, while the valid height of 100 is taken.
    auto imported = import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), cdta(1, 0, 50, 50, 0, 100, 0))})}));
    ASSERT_EQ(imported->comp_count(), 1);
    EXPECT_EQ(imported->comp()->fps.get(), 60);
    EXPECT_EQ(imported->comp()->width.get(), 512);
    EXPECT_EQ(imported->comp()->height.get(), 100);
}

TEST(AepLoaderTest, LayersComeInReverseOrderWithTheirTiming)
{
    LayerSpec early;
    early.id = 3;
    // In and out points count from the layer's start, so this layer runs from -10 + 0 = -10 to -10
    // + 40 = 30.
    early.start = -10;
    early.in = 0;
    early.out = 40;
    auto imported = import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), settings(), {
        layer_chunk(LayerSpec{1}, QStringLiteral("L1")), layer_chunk(LayerSpec{2}, QStringLiteral("L2")),
        layer_chunk(early, QStringLiteral("L3")),
    })})}));
    ASSERT_EQ(imported->comp()->shapes.size(), 3);
    // L3 was written last and comes first; L1 ends up at index 2.
    EXPECT_EQ(imported->layer(0)->name.get(), QStringLiteral("L3"));
    EXPECT_EQ(imported->layer(2)->name.get(), QStringLiteral("L1"));
    // A negative first frame is refused; the last one is still set.
    EXPECT_EQ(imported->layer(0)->animation->first_frame.get(), 0);
    EXPECT_EQ(imported->layer(0)->animation->last_frame.get(), 30);
    // A layer without a stored position sits in the middle of its composition, here half of 200 by
    // 100.
    EXPECT_EQ(imported->layer(2)->transform->position.get(), QPointF(100, 50));
}

TEST(AepLoaderTest, TimesWithADenominatorOfTheirOwnAreSeconds)
{
    // Projects store each time as seconds over a denominator of its own, which need not
    // agree with the composition's time scale.
    Rec comp = cdta(2, 0, -1, 0, 200, 100, 60);
    // The duration is 7200 / 60 = 120 seconds, which at 60 frames per second makes 7200 frames.
    // The out point of -1 stands for that duration.
    comp.u32(44, 7200).u32(48, 60);
    Rec layer = ldta(LayerSpec{});
    // The start is 30 / 60 = 0.5 seconds, or frame 30.
    layer.u32(12, 30).u32(16, 60);
    // The in point is 0 over yet another denominator, so the layer begins at its start.
    layer.u32(20, 0).u32(24, 600);
    // The out point is 90 / 2 = 45 seconds, or 2700 frames, counted from the start at frame 30.
    layer.u32(28, 90).u32(32, 2);
    auto imported = import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), comp, {
        list("Layr", {data("ldta", layer), utf8(QStringLiteral("L"))}),
    })})}));
    ASSERT_EQ(imported->comp_count(), 1);
    EXPECT_EQ(imported->comp()->animation->last_frame.get(), 7200);
    ASSERT_EQ(imported->comp()->shapes.size(), 1);
    EXPECT_EQ(imported->layer(0)->animation->first_frame.get(), 30);
    EXPECT_EQ(imported->layer(0)->animation->last_frame.get(), 30 + 2700);
}

TEST(AepLoaderTest, SolidLayerIsAFilledRectangleCentredOnItsAnchor)
{
    // The solid comes before the composition in the file, and its odd size makes any rounding of
    // the halves visible.
    auto imported = import_aep(riff({list("Fold", {
        solid_item(7, QStringLiteral("Blue Solid"), 101, 51, QColor(0, 0, 255)),
        comp_item(1, QStringLiteral("A"), settings(), {layer_chunk(with_source(1, 7), QString())}),
    })}));
    ASSERT_TRUE(imported->ok) << imported->all_messages().toStdString();
    model::Layer* layer = imported->layer(0);
    EXPECT_EQ(layer->name.get(), QStringLiteral("Blue Solid"));
    // The fill comes first and the rectangle second, and the casts below depend on that order.
    ASSERT_EQ(layer->shapes.size(), 2);
    auto fill = qobject_cast<model::Fill*>(layer->shapes[0]);
    auto rect = qobject_cast<model::Rect*>(layer->shapes[1]);
    ASSERT_TRUE(fill && rect);
    EXPECT_EQ(fill->color.get(), QColor(0, 0, 255));
    // The colour of the solid becomes one named colour in the document, and the fill links to it
    // besides holding the same value.
    ASSERT_EQ(imported->document->assets()->colors->values.size(), 1);
    EXPECT_EQ(fill->use.get(), imported->document->assets()->colors->values[0]);
    EXPECT_EQ(rect->size.get(), QSizeF(101, 51));
    // Odd sizes are halved exactly, like the anchor, or the solid sits half a pixel off.
    EXPECT_EQ(rect->position.get(), QPointF(50.5, 25.5));
    EXPECT_EQ(layer->transform->anchor_point.get(), QPointF(50.5, 25.5));
}

TEST(AepLoaderTest, NullLayerOnASolidIsEmptyAndAnchoredLikeTheSolid)
{
    // A null's stored anchor is a fraction of its solid like any solid layer's: taken as
    // pixels, the layers parented to it land far off (a real project drew nothing).
    LayerSpec moved = with_source(1, 7);
    // Bit 15 marks a null layer. Its source is still the solid, whose size is needed to scale the
    // anchor.
    moved.attributes = 1 << 15;
    // This one has an empty transform group, so its anchor has to come from the default, the
    // middle of the solid.
    LayerSpec centred = with_source(2, 7);
    centred.attributes = 1 << 15;
    auto imported = import_aep(riff({list("Fold", {
        solid_item(7, QStringLiteral("Null 1"), 100, 100, QColor(255, 255, 255)),
        comp_item(1, QStringLiteral("A"), settings(), {
            layer_chunk(moved, QStringLiteral("N"), pairs({
                {"ADBE Transform Group", group({{"ADBE Anchor Point", static_property({1.15, 0.04}, Header{2, true})}})}})),
            layer_chunk(centred, QStringLiteral("C"), pairs({{"ADBE Transform Group", group({})}}))}),
    })}));
    // Index 1 is the layer written first, N. It draws nothing, although its source is a solid.
    EXPECT_EQ(imported->layer(1)->shapes.size(), 0);
    EXPECT_EQ(imported->layer(1)->mask->mask.get(), model::MaskSettings::NoMask);
    // The stored 1.15 and 0.04 are fractions of 100 by 100, giving 115 and 4. The tolerance is
    // needed because 1.15 has no exact binary form.
    EXPECT_NEAR(imported->layer(1)->transform->anchor_point.get().x(), 115, 1e-9);
    EXPECT_NEAR(imported->layer(1)->transform->anchor_point.get().y(), 4, 1e-9);
    EXPECT_EQ(imported->layer(0)->transform->anchor_point.get(), QPointF(50, 50));
}

TEST(AepLoaderTest, LayerShowingAFolderIsEmptyWithAWarning)
{
    // Item 9 is of type 1, a folder. It exists, so the id resolves, but there is nothing in it
    // that a layer could show.
    auto imported = import_aep(riff({list("Fold", {
        list("Item", {data("idta", idta(1, 9))}),
        comp_item(1, QStringLiteral("A"), settings(), {layer_chunk(with_source(1, 9), QString())}),
    })}));
    EXPECT_EQ(imported->count(QStringLiteral("Unknown asset type for Layer"), app::log::Warning), 1);
    EXPECT_EQ(imported->layer(0)->shapes.size(), 0);
}

TEST(AepLoaderTest, LayerLabelsOutsideTheTableKeepTheDefault)
{
    LayerSpec known;
    known.label = 15;
    LayerSpec beyond;
    beyond.id = 2;
    beyond.label = 200;
    auto imported = import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), settings(), {
        layer_chunk(known, QStringLiteral("K")), layer_chunk(beyond, QStringLiteral("B"))})})}));
    // Label 15 is still inside the table; label 200 must not be used as an index into it.
    EXPECT_EQ(imported->layer(1)->group_color.get(), QColor(167, 150, 122));
    // A freshly made layer supplies the expected colour, so the check follows the model if its
    // default changes.
    EXPECT_EQ(imported->layer(0)->group_color.get(), model::Layer(imported->document.get()).group_color.get());
}

TEST(AepLoaderTest, ParentsThatWouldLoopAreLeftOut)
{
    // A names B as its parent and B names A. A comes first and gets its parent; the link from B
    // would close the loop and is dropped.
    LayerSpec a{1};
    a.parent = 2;
    LayerSpec b{2};
    b.parent = 1;
    // A layer that is its own parent is the shortest loop.
    LayerSpec self{3};
    self.parent = 3;
    // No layer has id 99, so this one ends up without a parent, like any layer that names none.
    LayerSpec orphan{4};
    orphan.parent = 99;
    auto imported = import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), settings(), {
        layer_chunk(a, QStringLiteral("A")), layer_chunk(b, QStringLiteral("B")),
        layer_chunk(self, QStringLiteral("S")), layer_chunk(orphan, QStringLiteral("O"))})})}));
    ASSERT_TRUE(imported->ok);
    // Because of the reversal, A is at index 3, B at 2, S at 1 and O at 0.
    EXPECT_EQ(imported->layer(3)->parent.get(), imported->layer(2));
    EXPECT_EQ(imported->layer(2)->parent.get(), nullptr);
    EXPECT_EQ(imported->layer(1)->parent.get(), nullptr);
    EXPECT_EQ(imported->layer(0)->parent.get(), nullptr);
}

// One graph of compositions. An edge {1, 2} is a layer in composition 1 that shows composition 2,
// and refused counts the layers that must stay empty.
struct CycleCase
{
    const char* name;
    std::vector<std::pair<quint32, quint32>> edges;
    int refused;
};

class AepPrecompCycleTest : public ::testing::TestWithParam<CycleCase>
{
};

TEST_P(AepPrecompCycleTest, LayersThatWouldShowThemselvesAreEmpty)
{
    std::map<quint32, std::vector<C>> layers;
    // Layers are grouped by the composition that holds them and numbered from 1 within it: the
    // current size plus one is the next id.
    for ( const auto& edge : GetParam().edges )
        layers[edge.first].push_back(layer_chunk(with_source(quint32(layers[edge.first].size() + 1), edge.second), QStringLiteral("P")));
    std::vector<C> items;
    // All three compositions are written even when they hold no layers, so every edge has an
    // existing target.
    for ( quint32 id : {1u, 2u, 3u} )
        items.push_back(comp_item(id, QStringLiteral("C%1").arg(id), settings(), layers[id]));
    auto imported = import_aep(riff({list("Fold", items)}));
    ASSERT_TRUE(imported->ok);
    // Each refused layer brings exactly one warning.
    EXPECT_EQ(imported->count(QStringLiteral("shows a composition that contains it"), app::log::Warning), GetParam().refused);
    // A layer that shows something holds one shape and a refused one holds none, so the shapes of
    // all layers together must equal the edges that were not refused.
    int shown = 0;
    for ( int c = 0; c < imported->comp_count(); c++ )
        for ( int i = 0; i < imported->comp(c)->shapes.size(); i++ )
            shown += imported->layer(i, c)->shapes.size();
    EXPECT_EQ(shown, int(GetParam().edges.size()) - GetParam().refused);
}

// Every edge on a ring is refused, not just the one that closes it: three in a ring lose all
// three. An edge that merely leads into a ring stays, as {3, 1} does in RingWithATail and {1, 2}
// in TwoRings. Reaching a composition by two ways, as in Diamond, is no cycle.
INSTANTIATE_TEST_SUITE_P(Graphs, AepPrecompCycleTest, ::testing::Values(
    CycleCase{"ShowsItself", {{1, 1}}, 1},
    CycleCase{"TwoShowEachOther", {{1, 2}, {2, 1}}, 2},
    CycleCase{"ThreeInARing", {{1, 2}, {2, 3}, {3, 1}}, 3},
    CycleCase{"Chain", {{1, 2}, {2, 3}}, 0},
    CycleCase{"RingWithATail", {{1, 2}, {2, 1}, {3, 1}}, 2},
    CycleCase{"TwoRings", {{1, 1}, {2, 3}, {3, 2}, {1, 2}}, 3},
    CycleCase{"Diamond", {{1, 2}, {1, 3}, {2, 3}}, 0}
), [](const auto& info) { return std::string(info.param.name); });

// Writes each mask the way a property group lists its members: the match name, then the record
// with the mode as a 16-bit number at byte 6, then the mask's own properties.
std::vector<C> parade(const std::vector<std::pair<const char*, int>>& masks)
{
    std::vector<C> children;
    for ( const auto& m : masks )
    {
        children.push_back(tdmn(m.first));
        children.push_back(data("mkif", Rec(8).u16(6, m.second)));
        children.push_back(group({{"ADBE Mask Opacity", static_property({50})}}));
    }
    return children;
}

// The masks are pairs of match name and mode. Groups is the number of mask groups expected inside
// the clip, where 0 means no clip at all, and infos counts the notes about unsupported modes.
struct MaskCase
{
    const char* name;
    std::vector<std::pair<const char*, int>> masks;
    int groups;
    bool inverted;
    int infos;
};

class AepMaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(AepMaskTest, MasksClipTheLayerByTheirMode)
{
    const auto& c = GetParam();
    // The contents group is there but empty, so any shape found in the layer must come from the
    // masks.
    auto imported = import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), settings(), {
        layer_chunk(LayerSpec{}, QStringLiteral("L"), {tdmn("ADBE Mask Parade"), list("tdgp", parade(c.masks)),
                                                      tdmn("ADBE Root Vectors Group"), list("tdgp", {})})})})}));
    ASSERT_TRUE(imported->ok);
    model::Layer* layer = imported->layer(0);
    EXPECT_EQ(imported->count(QStringLiteral("other than Add"), app::log::Info), c.infos);
    // Cases without a usable mask end here, as the checks further down need a clip group.
    if ( c.groups == 0 )
    {
        // Without a mask an empty clip would hide the whole layer.
        EXPECT_EQ(layer->mask->mask.get(), model::MaskSettings::NoMask);
        EXPECT_EQ(layer->shapes.size(), 0);
        return;
    }
    EXPECT_EQ(layer->mask->mask.get(), model::MaskSettings::Alpha);
    EXPECT_EQ(layer->mask->inverted.get(), c.inverted);
    // The masks are gathered into one clip group at the front of the layer, with a group of its
    // own for each mask.
    ASSERT_EQ(layer->shapes.size(), 1);
    auto clip = qobject_cast<model::Group*>(layer->shapes[0]);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name.get(), QStringLiteral("Clip"));
    ASSERT_EQ(clip->shapes.size(), c.groups);
    auto first = qobject_cast<model::Group*>(clip->shapes[0]);
    ASSERT_TRUE(first);
    auto fill = qobject_cast<model::Fill*>(first->shapes[0]);
    ASSERT_TRUE(fill);
    // The stored opacity is a percentage, so 50 becomes 0.5.
    EXPECT_FLOAT_EQ(fill->opacity.get(), 0.5f);
}

// Mode 0 is None, 1 is Add and 2 is Subtract. A lone Subtract is expressed by inverting the mask.
// With mixed modes both masks are kept as Add, and a single note is logged. Entries with another
// match name are ignored.
INSTANTIATE_TEST_SUITE_P(Parades, AepMaskTest, ::testing::Values(
    MaskCase{"TwoAddsAndAnotherPair", {{"ADBE Mask Atom", 1}, {"ADBE Mask Atom", 1}, {"ADBE Other", 1}}, 2, false, 0},
    MaskCase{"OneSubtractIsInverted", {{"ADBE Mask Atom", 2}}, 1, true, 0},
    MaskCase{"NoneTakesNoPart", {{"ADBE Mask Atom", 0}, {"ADBE Mask Atom", 1}}, 1, false, 0},
    MaskCase{"MixedModesAreShownAsAdd", {{"ADBE Mask Atom", 1}, {"ADBE Mask Atom", 3}}, 2, false, 1},
    MaskCase{"NoAtomLeavesTheLayerUnclipped", {{"ADBE Other", 1}}, 0, false, 0},
    MaskCase{"OnlyNoneLeavesTheLayerUnclipped", {{"ADBE Mask Atom", 0}}, 0, false, 0}
), [](const auto& info) { return std::string(info.param.name); });

// An item of type 7 whose path is given as JSON. The path is wrapped in an array to let Qt quote
// and escape it, then the two brackets are cut off, so ["a\\b"] leaves "a\\b".
C file_item(quint32 id, const QString& path)
{
    const QByteArray json = QByteArray("{\"fullpath\": ") + QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + "}";
    return list("Item", {data("idta", idta(7, id)), list("Pin ", {
        data("sspc", Rec(40).u16(32, 4).u16(36, 4)), utf8(QStringLiteral("Footage")), data("opti", Rec(8).bytes(0, "FILE")),
        list("Als2", {raw("alas", json)})})});
}

TEST(AepLoaderTest, ExternalFilesAreFoundBesideTheProjectFirst)
{
    QTemporaryDir dir;
    // Creating the directory can fail, and then none of the files below would exist.
    ASSERT_TRUE(dir.isValid());
    QImage(4, 4, QImage::Format_ARGB32).save(dir.filePath(QStringLiteral("shot.png")));
    QImage(4, 4, QImage::Format_ARGB32).save(dir.filePath(QStringLiteral("elsewhere.png")));
    const QString project = dir.filePath(QStringLiteral("project.aep"));
    // The project path passed at the end tells the importer which directory to search. The first
    // item records a path from another machine, so only its file name can lead to shot.png.
    auto imported = import_aep(riff({list("Fold", {
        file_item(1, QStringLiteral("C:\\Users\\me\\footage\\shot.png")),
        file_item(2, dir.filePath(QStringLiteral("elsewhere.png"))),
        file_item(3, QStringLiteral("\\\\host\\share\\secret.png")),
        file_item(4, QStringLiteral("//host/share/other.png")),
        file_item(5, QStringLiteral("/dev/zero")),
    })}), false, project);
    // Missing files do not make the import fail.
    ASSERT_TRUE(imported->ok);
    const auto& images = imported->document->assets()->images->values;
    // Every item keeps an image asset, found or not; the ones not found have an empty file name.
    ASSERT_EQ(images.size(), 5);
    QStringList found;
    for ( int i = 0; i < images.size(); i++ )
        if ( !images[i]->filename.get().isEmpty() )
            found.push_back(QFileInfo(images[i]->filename.get()).fileName());
    // Sorting makes the comparison independent of the order in which assets are stored.
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("elsewhere.png"), QStringLiteral("shot.png")}));
    // Shares and devices named by a project are never opened.
    EXPECT_EQ(imported->count(QStringLiteral("External asset not found: "), app::log::Warning), 3);
}

} // namespace
