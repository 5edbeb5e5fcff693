/*
 * Checks how compositions render to images, how they leave the document when unused, and how the
 * document's graph tracks which composition shows which through precomposition layers. The helpers
 * build documents by inserting straight into the property lists, so the undo stack holds just what
 * a test itself does. The rendering tests paint plain rectangles whose pixels can be worked out by
 * hand, or compare two ways of getting the same frame. The graph tests share a fixture with a
 * three-level chain and then query it, try to close loops in it, or destroy parts of it. The last
 * test removes both ends of a reference, undoes and redoes that, and closes the document.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/assets/composition.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

using namespace orvanth::model;

namespace {

/// Paints a filled rectangle in composition coordinates.
class Block : public ShapeElement
{
public:
    Block(Document* document, QRectF area, QColor color)
        : ShapeElement(document), area(area), color(color)
    {}

    QString type_name_human() const override { return QStringLiteral("Block"); }
    QIcon tree_icon() const override { return {}; }
    QRectF local_bounding_rect(FrameTime) const override { return area; }

protected:
    // Time, paint mode and modifier are ignored, so a block looks the same at every frame and the
    // pixel checks depend on size and background alone.
    void on_paint(QPainter* painter, FrameTime, PaintMode, Modifier*) const override
    {
        painter->fillRect(area, color);
    }

private:
    QRectF area;
    QColor color;
};

/// A Block whose rectangle the test moves between frames.
class MovingBlock : public ShapeElement
{
public:
    using ShapeElement::ShapeElement;

    QString type_name_human() const override { return QStringLiteral("MovingBlock"); }
    QIcon tree_icon() const override { return {}; }
    QRectF local_bounding_rect(FrameTime) const override { return area; }

    // A plain field, not a document property: assigning it records no undo step. Set it before the
    // render starts, as another thread may read it during the render. The default rectangle is
    // empty and paints nothing.
    QRectF area;

protected:
    void on_paint(QPainter* painter, FrameTime, PaintMode, Modifier*) const override
    {
        // The colour is translucent on purpose: drawn over pixels left from an earlier frame it
        // would blend with them and give a different value, while an opaque one would hide them.
        painter->fillRect(area, QColor(30, 200, 90, 180));
    }
};

// The document's list takes ownership and the returned pointer just observes. No command is
// pushed, so the undo count stays 0 after this call.
Composition* add_composition(Document& document, const QString& name)
{
    auto comp = std::make_unique<Composition>(&document);
    comp->name.set(name);
    return document.assets()->compositions->values.insert(std::move(comp));
}

// The layer goes into the list before its reference is set, so the target is checked against the
// composition that now holds the layer. A target that would close a loop is refused, and the
// result of set_ref is dropped here; callers that depend on it must look at composition.get().
PreCompLayer* add_precomp(ShapeListProperty& list, Composition* shown)
{
    auto layer = std::make_unique<PreCompLayer>(list.object()->document());
    auto raw = static_cast<PreCompLayer*>(list.insert(std::move(layer)));
    if ( shown )
        raw->composition.set_ref(shown);
    return raw;
}

// Gives the expected lists a type. A bare braced list cannot be passed to EXPECT_EQ, because the
// preprocessor splits it at its commas.
std::vector<Composition*> comps(std::initializer_list<Composition*> list)
{
    return list;
}

/// X shows Y and Y shows Z, through layers nested in groups.
class CompGraphTest : public ::testing::Test
{
protected:
    // The nesting in Y is a group, then a layer, then the precomposition layer. The group is the
    // first shape of Y, which the test that removes shape 0 relies on.
    void SetUp() override
    {
        x = add_composition(document, "X");
        y = add_composition(document, "Y");
        z = add_composition(document, "Z");
        add_precomp(x->shapes, y);
        auto group = std::make_unique<Group>(&document);
        Group* outer = static_cast<Group*>(y->shapes.insert(std::move(group)));
        Layer* inner = static_cast<Layer*>(outer->shapes.insert(std::make_unique<Layer>(&document)));
        nested = add_precomp(inner->shapes, z);
    }

    CompGraph& graph() { return document.comp_graph(); }

    Document document;
    Composition* x = nullptr;
    Composition* y = nullptr;
    Composition* z = nullptr;
    // The layer that shows Z. It is owned by the tree under Y, so it dangles once that group is
    // destroyed.
    PreCompLayer* nested = nullptr;
};

} // namespace

TEST(CompositionTest, NewComposition)
{
    Document document;
    // Never inserted in the document's list, yet its parent is already that list, as checked
    // below.
    Composition comp(&document);
    EXPECT_EQ(comp.size(), QSize(512, 512));
    EXPECT_EQ(comp.fps.get(), 60);
    EXPECT_EQ(comp.animation->first_frame.get(), 0);
    EXPECT_EQ(comp.animation->last_frame.get(), -1);
    EXPECT_EQ(comp.shapes.size(), 0);
    EXPECT_EQ(comp.local_bounding_rect(0), QRectF(0, 0, 512, 512));
    EXPECT_EQ(comp.local_bounding_rect(42), QRectF(0, 0, 512, 512));
    EXPECT_EQ(comp.docnode_parent(), document.assets()->compositions.get());

    // Refused values return false and leave the old one in place, so the size is still 512 by 512
    // afterwards.
    EXPECT_FALSE(comp.fps.set(0));
    EXPECT_FALSE(comp.width.set(-5));
    EXPECT_FALSE(comp.height.set(0));
    EXPECT_EQ(comp.size(), QSize(512, 512));
}

TEST(CompositionTest, RenderImageScalesToTheRequestedSize)
{
    Document document;
    Composition* comp = add_composition(document, "Main");
    comp->shapes.insert(std::make_unique<Block>(&document, QRectF(0, 0, 256, 256), Qt::red));

    // The composition is 512 by 512, so the block becomes 512 by 128 pixels. (500, 120) lies just
    // inside it, (520, 10) just to the right and (10, 140) just below; without a background those
    // last two stay transparent.
    const QImage image = comp->render_image(0, QSize(1024, 256));
    ASSERT_EQ(image.size(), QSize(1024, 256));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    // The 256 square covers half the width and half the height, scaled by (2, 0.5).
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(500, 120), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(520, 10).alpha(), 0);
    EXPECT_EQ(image.pixelColor(10, 140).alpha(), 0);

    // An invalid size stands for the composition's own size. (400, 400) is outside the block and
    // shows the background.
    const QImage backed = comp->render_image(0, QSize(), QColor(Qt::blue));
    EXPECT_EQ(backed.size(), QSize(512, 512));
    EXPECT_EQ(backed.pixelColor(400, 400), QColor(Qt::blue));
    EXPECT_EQ(comp->render_image().size(), QSize(512, 512));
}

// The frame in RGBA8888 is the premultiplied one converted, whatever the background, where
// the drawing covers part of the frame and where it leaves it as it was filled, and where
// it is drawn and converted in bands (many translucent blocks, from edge to edge).
TEST(CompositionTest, RenderImageIsThePremultipliedFrameConverted)
{
    Document document;
    Composition* comp = add_composition(document, "Main");
    // Alpha 150 together with fractional edges gives pixels whose colour is rounded when it is
    // premultiplied and converted back, which is where two render paths could drift apart.
    comp->shapes.insert(std::make_unique<Block>(&document, QRectF(100.3, 120.6, 200.2, 90.7), QColor(200, 40, 10, 150)));
    comp->shapes.insert(std::make_unique<Block>(&document, QRectF(150, 160, 40, 300), QColor(20, 240, 10)));
    Composition* banded = add_composition(document, "Banded");
    for ( int i = 0; i < 200; i++ )
    {
        // The steps 37 and 53 scatter the blocks: x runs within 0.3 to 479.3 and y within 0.6 to
        // 499.6. Block 1 sits at (37.3, 53.6), and block 12 has wrapped to (444.3, 136.6).
        const QRectF area((i * 37) % 480 + 0.3, (i * 53) % 500 + 0.6, 40.5, 12.2);
        // Alpha goes from 20 to 219 over the 200 blocks, so none is opaque and every overlap
        // depends on what lies under it.
        banded->shapes.insert(std::make_unique<Block>(&document, area, QColor(i % 256, 255 - i % 256, 90, 20 + i % 230)));
    }
    for ( Composition* drawing : {comp, banded} )
    {
        for ( const QColor& background : {QColor(), QColor(Qt::transparent), QColor(0, 0, 255, 90), QColor(Qt::blue)} )
        {
            SCOPED_TRACE((drawing->name.get() + " " + background.name(QColor::HexArgb)).toStdString());
            // The composition's own size, one that stretches the axes differently, and one that
            // shrinks both.
            for ( const QSize size : {QSize(512, 512), QSize(300, 700), QSize(64, 64)} )
            {
                EXPECT_EQ(drawing->render_image(0, size, background),
                          drawing->render_premultiplied(0, size, background).convertToFormat(QImage::Format_RGBA8888))
                    << size.width() << " x " << size.height();
            }
        }
    }
}

// A frame the caller keeps stays as it was rendered while later frames are rendered.
TEST(CompositionTest, KeptFramesStayAsRendered)
{
    Document document;
    Composition* comp = add_composition(document, "Main");
    comp->shapes.insert(std::make_unique<Block>(&document, QRectF(0, 0, 256, 256), Qt::red));
    const QImage kept = comp->render_image(0);
    const QImage kept_premultiplied = comp->render_premultiplied(0);
    // copy() duplicates the pixels. A plain assignment would share them with the kept image, and
    // the comparison at the end would hold even if they had been drawn over.
    const QImage expected = kept.copy();
    const QImage expected_premultiplied = kept_premultiplied.copy();

    // Changes what later frames contain: (300, 300) lies outside the red block and inside this
    // one, so the kept frames differ from every later one.
    comp->shapes.insert(std::make_unique<Block>(&document, QRectF(100, 100, 300, 300), Qt::green));
    for ( int i = 0; i < 3; i++ )
    {
        const QImage later = comp->render_image(0);
        EXPECT_EQ(later.pixelColor(300, 300), QColor(Qt::green));
        EXPECT_EQ(comp->render_premultiplied(0).pixelColor(300, 300), QColor(Qt::green));
    }
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(kept_premultiplied, expected_premultiplied);
}

// Frames rendered one after the other on a thread reuse the last one's pixels: each is the
// frame a fresh image would give, wherever the drawing moved, whatever the background.
TEST(CompositionTest, FramesInSuccessionMatchFreshFrames)
{
    Document document;
    Composition* comp = add_composition(document, "Main");
    auto block = static_cast<MovingBlock*>(comp->shapes.insert(std::make_unique<MovingBlock>(&document)));
    struct Frame
    {
        QRectF area;
        QColor background;
        int threads;
    };
    // Tall then short, top then bottom, empty, a background then none again, banded and direct.
    const Frame frames[] = {
        {QRectF(10, 5, 400, 480), QColor(), 0},
        {QRectF(50, 300, 100, 40), QColor(), 0},
        {QRectF(200, 20, 60, 30), QColor(), 0},
        {QRectF(), QColor(), 0},
        {QRectF(0, 400, 512, 112), QColor(), 1},
        {QRectF(100, 100, 20, 20), QColor(Qt::blue), 0},
        {QRectF(300, 10, 100, 100), QColor(), 0},
        {QRectF(0, 0, 512, 512), QColor(0, 0, 0, 0), 1},
        {QRectF(30, 250, 10, 10), QColor(), 1},
        {QRectF(30, 250, 10, 10), QColor(), 0},
    };
    for ( bool premultiplied : {false, true} )
    {
        for ( std::size_t i = 0; i < std::size(frames); i++ )
        {
            SCOPED_TRACE(std::to_string(i) + (premultiplied ? " premultiplied" : ""));
            const Frame& frame = frames[i];
            block->area = frame.area;
            auto render = [&] {
                return premultiplied ? comp->render_premultiplied(0, QSize(512, 512), frame.background, frame.threads)
                                     : comp->render_image(0, QSize(512, 512), frame.background, frame.threads);
            };
            // Rendered on the test's own thread, which has the previous frame behind it. The image
            // is released at the end of each pass; a frame still held by its caller may not be
            // drawn over, so collecting these images would keep their pixels from being reused.
            const QImage reused = render();
            QImage fresh;
            // A new thread has rendered nothing before, so it has no earlier pixels to start from.
            // Joining at once makes it safe to read the result and to move the block in the next
            // pass.
            std::thread([&] { fresh = render(); }).join();
            EXPECT_EQ(reused, fresh);
        }
    }
}

TEST(CompositionTest, RenderedSizeIsBoundedKeepingTheAspect)
{
    Document document;
    Composition* comp = add_composition(document, "Main");
    comp->width.set(40000);
    comp->height.set(20);
    comp->shapes.insert(std::make_unique<Block>(&document, QRectF(0, 0, 40000, 20), Qt::red));

    // 40000 by 40000 would take 6 GB; the long side is brought to 16384.
    const QImage image = comp->render_image(0);
    // The scale is 16384 / 40000 = 0.4096, and 20 * 0.4096 = 8.192 gives 8 rows.
    ASSERT_EQ(image.size(), QSize(16384, 8));
    EXPECT_EQ(image.pixelColor(16383, 7), QColor(Qt::red)) << "the whole composition is drawn, scaled";
    // A size asked for by the caller is bounded in the same way, here with the height as the long
    // side.
    EXPECT_EQ(comp->render_image(0, QSize(20, 40000)).size(), QSize(8, 16384));
    // The limit is inclusive: a side of exactly 16384 is left alone.
    EXPECT_EQ(Composition::bounded_render_size(QSize(16384, 16384)), QSize(16384, 16384));
}

TEST(CompositionTest, RemoveIfUnusedHeedsUsersAndTheFlag)
{
    Document document;
    Composition* main = add_composition(document, "Main");
    Composition* shown = add_composition(document, "Shown");
    Composition* spare = add_composition(document, "Spare");
    add_precomp(main->shapes, shown);

    // A composition with a user stays even when the flag is true, and one without users stays when
    // it is false. Neither refusal pushes a command.
    EXPECT_FALSE(shown->remove_if_unused(true));
    EXPECT_FALSE(spare->remove_if_unused(false));
    EXPECT_EQ(document.undo_stack().count(), 0);

    EXPECT_TRUE(spare->remove_if_unused(true));
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.assets()->compositions->values.size(), 2);
    // The graph entry follows membership in the document's list: it goes with the removal and
    // comes back with the undo.
    EXPECT_FALSE(document.comp_graph().has_entry(spare));
    document.undo_stack().undo();
    EXPECT_EQ(document.assets()->compositions->values.size(), 3);
    EXPECT_TRUE(document.comp_graph().has_entry(spare));
}

TEST_F(CompGraphTest, AncestryAndPossibleDescendants)
{
    EXPECT_TRUE(graph().is_ancestor_of(x, z));
    // A composition counts as its own ancestor, which is what also rules out showing itself.
    EXPECT_TRUE(graph().is_ancestor_of(x, x));
    EXPECT_FALSE(graph().is_ancestor_of(z, x));
    // X and Y both lead to Z, so Z may show nothing. X is shown by none and may show both others,
    // listed in document order. children() stops at the direct level, so Z is not among those of
    // X.
    EXPECT_EQ(graph().possible_descendants(z, &document), comps({}));
    EXPECT_EQ(graph().possible_descendants(x, &document), comps({y, z}));
    EXPECT_EQ(graph().children(x), comps({y}));
}

TEST_F(CompGraphTest, LayersNestedInGroupsBelongToTheirComposition)
{
    // Layers are filed under the composition that holds them, however deeply nested, not under the
    // one they show.
    EXPECT_EQ(graph().layers(y), std::vector<PreCompLayer*>{nested});
    EXPECT_EQ(graph().layers(x).size(), 1u);
    EXPECT_TRUE(graph().layers(z).empty());

    PreCompLayer stranger(&document);
    // The stranger was never connected to Y; removing an unknown layer must leave the registered
    // ones alone.
    graph().remove_connection(y, &stranger);
    EXPECT_EQ(graph().layers(y), std::vector<PreCompLayer*>{nested});
}

TEST_F(CompGraphTest, LayerRefusesACompositionThatShowsItsOwn)
{
    PreCompLayer* in_z = add_precomp(z->shapes, nullptr);
    // X reaches Z through Y, so showing X from inside Z would close a loop, as would showing Z
    // itself. The refused set_ref leaves the reference null.
    EXPECT_FALSE(in_z->is_valid_precomp(x));
    EXPECT_FALSE(in_z->is_valid_precomp(z));
    EXPECT_FALSE(in_z->composition.set_ref(x));
    EXPECT_EQ(in_z->composition.get(), nullptr);
    EXPECT_TRUE(in_z->valid_precomps().empty());

    PreCompLayer* in_x = add_precomp(x->shapes, nullptr);
    // X already shows Z by way of Y. A second, direct path is allowed, because only loops are
    // refused.
    EXPECT_TRUE(in_x->is_valid_precomp(z));
    EXPECT_FALSE(in_x->is_valid_precomp(nullptr));
}

TEST(CompGraphChainTest, CompositionShownManyWaysIsWalkedOnce)
{
    // Each composition shows the one before it twice: 2^64 ways down from the last one,
    // yet only 64 compositions to look at.
    Document document;
    std::vector<Composition*> chain{add_composition(document, "0")};
    for ( int i = 1; i < 64; i++ )
    {
        Composition* comp = add_composition(document, QString::number(i));
        // add_precomp ignores a refused reference, so each link is checked here; a missing one
        // would quietly shorten the chain.
        for ( int copy = 0; copy < 2; copy++ )
            ASSERT_EQ(add_precomp(comp->shapes, chain.back())->composition.get(), chain.back());
        chain.push_back(comp);
    }
    Composition* apart = add_composition(document, "apart");

    CompGraph& graph = document.comp_graph();
    EXPECT_TRUE(graph.is_ancestor_of(chain.back(), chain.front()));
    // A negative answer is the costly one, since the walk has to look at everything below the last
    // composition before it can give up.
    EXPECT_FALSE(graph.is_ancestor_of(chain.back(), apart));
    EXPECT_FALSE(graph.is_ancestor_of(chain.front(), chain.back()));
    // Compositions 2 to 63 all lead down to composition 1 and are left out, as is composition 1
    // itself. That leaves the one below it and the unrelated one.
    EXPECT_EQ(graph.possible_descendants(chain[1], &document), comps({chain[0], apart}));
}

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class ForcedCycleTest : public CompGraphTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ForcedCycleTest, WalksAndPaintingTerminate)
{
    // A loader builds a layer outside any composition, where every target is valid,
    // then puts it in place: Z (or X itself) now shows X and the graph has a cycle.
    const bool self_cycle = GetParam();
    auto layer = std::make_unique<PreCompLayer>(&document);
    // The order matters: once the layer is inside the holder, this reference would be refused, as
    // it closes a loop.
    ASSERT_TRUE(layer->composition.set_ref(x));
    Composition* holder = self_cycle ? x : z;
    holder->shapes.insert(std::move(layer));

    EXPECT_TRUE(graph().is_ancestor_of(holder, x));
    EXPECT_TRUE(graph().is_ancestor_of(x, holder));
    EXPECT_TRUE(graph().is_ancestor_of(x, z));
    // When X shows itself, Y and Z still do not lead to X and stay allowed. In the loop through
    // all three, each one leads to X, so nothing is left.
    EXPECT_EQ(graph().possible_descendants(x, &document), self_cycle ? comps({y, z}) : comps({}));
    // The results do not matter here; the check is that each call returns.
    for ( Composition* comp : {x, y, z} )
        graph().possible_descendants(comp, &document);

    // The block covers the whole composition, so the middle of the small image is green once
    // painting comes to an end.
    x->shapes.insert(std::make_unique<Block>(&document, QRectF(0, 0, 512, 512), Qt::green), 0);
    const QImage image = x->render_image(0, QSize(16, 16));
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::green));
}

INSTANTIATE_TEST_SUITE_P(Cycles, ForcedCycleTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "CompositionShowsItself" : "ThroughThreeCompositions"; });

TEST_F(CompGraphTest, DestroyedLayerLeavesNoDanglingEntry)
{
    // remove() hands over ownership of the group, and reset() destroys it with everything inside,
    // including the layer that showed Z. The graph must have dropped that layer by then, while the
    // link from X to Y is untouched.
    auto removed = y->shapes.remove(0);
    removed.reset();
    EXPECT_TRUE(graph().is_ancestor_of(x, y));
    EXPECT_FALSE(graph().is_ancestor_of(y, z));
    EXPECT_TRUE(graph().layers(y).empty());
}

/// Both the composition holding a precomposition layer and the one it shows are taken
/// out by undoable removals; closing the document in either removal order runs clean.
class RemovedPrecompLifetimeTest : public ::testing::TestWithParam<bool> {};

TEST_P(RemovedPrecompLifetimeTest, ClosesCleanly)
{
    auto document = std::make_unique<Document>();
    Composition* holder = add_composition(*document, "Holder");
    Composition* shown = add_composition(*document, "Shown");
    PreCompLayer* layer = add_precomp(holder->shapes, shown);
    auto& list = document->assets()->compositions->values;

    Composition* first = GetParam() ? holder : shown;
    Composition* second = GetParam() ? shown : holder;
    document->push_command(new orvanth::command::RemoveObject<Composition>(first, &list));
    document->push_command(new orvanth::command::RemoveObject<Composition>(second, &list));
    // The reference is cleared in either order. The layer can still be read although its holder
    // has left the list, because the removed objects are kept for undo.
    EXPECT_EQ(layer->composition.get(), nullptr);

    document->undo_stack().undo();
    document->undo_stack().undo();
    EXPECT_EQ(layer->composition.get(), shown);
    // Redone so that the document closes while both compositions are out of the list.
    document->undo_stack().redo();
    document->undo_stack().redo();
    // Destroys the document inside the test body; the list reference and all the raw pointers
    // above are dangling from here on.
    document.reset();
}

INSTANTIATE_TEST_SUITE_P(Order, RemovedPrecompLifetimeTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "HolderRemovedFirst" : "ShownRemovedFirst"; });
