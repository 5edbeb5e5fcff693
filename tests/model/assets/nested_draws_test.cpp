#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <QPainter>
#include <QPainterPath>

#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/nested_draws.hpp"
#include "model/document.hpp"
#include "model/shapes/precomp_layer.hpp"

// Compositions that each show the one before twice: drawn copy by copy, n of them ask for
// 2^n copies of the innermost. A drawing draws at most NestedDraws::max_draws nested
// compositions, every copy counted, and everything under that as before.

using namespace orvanth::model;

namespace {

constexpr int most = NestedDraws::max_draws;

/// Counts its paintings; its outline is one small square.
class Probe : public ShapeElement
{
public:
    Probe(Document* document, std::atomic<int>* painted) : ShapeElement(document), painted(painted) {}

    QString type_name_human() const override { return QStringLiteral("Probe"); }
    QIcon tree_icon() const override { return {}; }
    QRectF local_bounding_rect(FrameTime) const override { return QRectF(0, 0, 4, 4); }

protected:
    void on_paint(QPainter* painter, FrameTime, PaintMode, Modifier*) const override
    {
        ++*painted;
        painter->fillRect(QRectF(0, 0, 4, 4), Qt::red);
    }
    QPainterPath to_painter_path_impl(FrameTime) const override
    {
        QPainterPath path;
        path.addRect(QRectF(0, 0, 4, 4));
        return path;
    }

private:
    std::atomic<int>* painted;
};

/// The squares an outline made of probes holds.
int probes_in(const QPainterPath& outline)
{
    QPainterPath square;
    square.addRect(QRectF(0, 0, 4, 4));
    return outline.elementCount() / square.elementCount();
}

/// A document of compositions that each hold a probe; "painted" counts what all of them painted.
struct Nest
{
    Document document;
    std::atomic<int> painted{0};

    Composition* add_composition()
    {
        auto comp = std::make_unique<Composition>(&document);
        comp->width.set(8);
        comp->height.set(8);
        Composition* added = document.assets()->compositions->values.insert(std::move(comp));
        added->shapes.insert(std::make_unique<Probe>(&document, &painted));
        return added;
    }

    /// @p copies layers in @p holder showing @p shown.
    static void show(Composition* holder, Composition* shown, int copies)
    {
        for ( int i = 0; i < copies; i++ )
        {
            auto layer = std::make_unique<PreCompLayer>(holder->document());
            layer->size.set(QSizeF(8, 8));
            ASSERT_TRUE(layer->composition.set_ref(shown));
            holder->shapes.insert(std::move(layer));
        }
    }

    /// Compositions 0 to @p depth, each showing the one before twice; the last is returned.
    Composition* add_chain(int depth)
    {
        Composition* last = add_composition();
        for ( int i = 1; i <= depth; i++ )
        {
            Composition* next = add_composition();
            show(next, last, 2);
            last = next;
        }
        return last;
    }
};

/// Paints @p node onto a small image on this thread.
void paint_alone(const VisualNode* node)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    node->paint(&painter, 0, VisualNode::Render);
}

struct PaintCase
{
    const char* name;
    /// Paints the top of the chain, or a layer showing it, as a program would.
    std::function<void(Composition* top, PreCompLayer* showing)> paint;
    /// Probes painted: the nested compositions, and the outermost when it is a composition.
    int painted;
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class NestedPainting : public ::testing::TestWithParam<PaintCase> {};

} // namespace

TEST_P(NestedPainting, ADoublingChainDrawsTheBoundAndNoMore)
{
    // 2^40 copies: drawn one by one, they would not be drawn in a lifetime.
    Nest nest;
    Composition* top = nest.add_chain(40);
    Composition* holder = nest.add_composition();
    Nest::show(holder, top, 1);
    auto* showing = static_cast<PreCompLayer*>(holder->shapes[1]);
    nest.painted = 0;

    GetParam().paint(top, showing);
    EXPECT_EQ(nest.painted, GetParam().painted);

    // The next drawing counts afresh.
    nest.painted = 0;
    GetParam().paint(top, showing);
    EXPECT_EQ(nest.painted, GetParam().painted);
}

INSTANTIATE_TEST_SUITE_P(Entries, NestedPainting, ::testing::Values(
    PaintCase{"Frame", [](Composition* top, PreCompLayer*) { top->render_image(0, QSize(8, 8)); }, 1 + most},
    PaintCase{"FrameOnThisThread", [](Composition* top, PreCompLayer*) { top->render_image(0, QSize(8, 8), {}, 1); },
              1 + most},
    PaintCase{"CompositionPainted", [](Composition* top, PreCompLayer*) { paint_alone(top); }, 1 + most},
    PaintCase{"LayerPaintedAlone", [](Composition*, PreCompLayer* showing) { paint_alone(showing); }, most}
), [](const auto& info) { return std::string(info.param.name); });

TEST(NestedDraws, FramesOnSeveralThreadsAtOnceCountApart)
{
    Nest first;
    Nest second;
    Composition* first_top = first.add_chain(40);
    Composition* second_top = second.add_chain(40);
    first.painted = 0;
    second.painted = 0;

    std::thread other([&] { second_top->render_image(0, QSize(8, 8), {}, 1); });
    first_top->render_image(0, QSize(8, 8), {}, 1);
    other.join();
    EXPECT_EQ(first.painted, 1 + most);
    EXPECT_EQ(second.painted, 1 + most);
}

TEST(NestedDraws, EveryCopyUpToTheBoundIsDrawn)
{
    // A composition showing a leaf once per layer: the bound counts every copy, not only
    // the compositions shown through many layers.
    for ( const int layers : {most, most + 1} )
    {
        SCOPED_TRACE(layers);
        Nest nest;
        Composition* leaf = nest.add_composition();
        Composition* main = nest.add_composition();
        Nest::show(main, leaf, layers);
        nest.painted = 0;
        main->render_image(0, QSize(8, 8));
        EXPECT_EQ(nest.painted, 1 + most);
        EXPECT_EQ(main->shapes.size(), 1 + layers) << "the document keeps every layer";
    }

    // 2^13 - 2 copies down a chain of 12.
    Nest nest;
    Composition* top = nest.add_chain(12);
    nest.painted = 0;
    top->render_image(0, QSize(8, 8));
    EXPECT_EQ(nest.painted, 1 + 8190);
}

TEST(NestedDraws, OutlineHoldsEveryCopyUnderTheBoundAndNonePastIt)
{
    struct Case
    {
        const char* name;
        /// Layers in the shown composition, each showing a leaf.
        int layers;
        /// Probes in the outline of a layer showing that composition.
        int probes;
    };
    const Case cases[] = {
        {"AtTheBound", most - 1, most},
        {"PastTheBound", most, 0},
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.name);
        Nest nest;
        Composition* leaf = nest.add_composition();
        Composition* shown = nest.add_composition();
        Nest::show(shown, leaf, c.layers);
        Composition* main = nest.add_composition();
        Nest::show(main, shown, 1);
        auto* layer = static_cast<PreCompLayer*>(main->shapes[1]);
        EXPECT_EQ(probes_in(layer->to_painter_path(0)), c.probes);
    }

    // Down a chain, kept outlines hold copies too: of 2^40, none; of 2^13 - 1, all.
    for ( const auto& [depth, probes] : {std::pair{40, 0}, std::pair{12, 8191}} )
    {
        SCOPED_TRACE(depth);
        Nest nest;
        Composition* top = nest.add_chain(depth);
        Composition* main = nest.add_composition();
        Nest::show(main, top, 1);
        auto* layer = static_cast<PreCompLayer*>(main->shapes[1]);
        EXPECT_EQ(probes_in(layer->to_clip(0)), probes);
    }
}

TEST(NestedDraws, CopiesAreCountedOnceForEachCompositionAndSaturate)
{
    Nest nest;
    Composition* leaf = nest.add_composition();
    Composition* twice = nest.add_composition();
    Nest::show(twice, leaf, 2);
    // Shows "twice" through three layers and the leaf itself: 3 × (1 + 2) + 1.
    Composition* diamond = nest.add_composition();
    Nest::show(diamond, twice, 3);
    Nest::show(diamond, leaf, 1);
    Composition* chain = nest.add_chain(64);

    CompGraph& graph = nest.document.comp_graph();
    EXPECT_EQ(graph.nested_copies(leaf, most), 0u);
    EXPECT_EQ(graph.nested_copies(diamond, most), 10u);
    EXPECT_EQ(graph.nested_copies(diamond, 4), 4u);
    EXPECT_EQ(graph.nested_copies(chain, most), quint64(most)) << "2^65 - 2, saturated";
    EXPECT_EQ(graph.nested_copies(chain, quint64(1) << 62), quint64(1) << 62);
}

TEST(NestedDraws, LayersInACycleCountNone)
{
    // A loader builds a layer outside any composition, where any target is accepted, then
    // puts it in place: "back" now shows "front", which shows it. Layers in the cycle draw nothing.
    Nest nest;
    Composition* leaf = nest.add_composition();
    Composition* front = nest.add_composition();
    Composition* back = nest.add_composition();
    Nest::show(front, back, 1);
    Nest::show(back, leaf, 2);
    auto closing = std::make_unique<PreCompLayer>(&nest.document);
    ASSERT_TRUE(closing->composition.set_ref(front));
    back->shapes.insert(std::move(closing));
    Composition* main = nest.add_composition();
    Nest::show(main, front, 1);
    Nest::show(main, back, 1);

    CompGraph& graph = nest.document.comp_graph();
    EXPECT_EQ(graph.nested_copies(front, most), 0u);
    EXPECT_EQ(graph.nested_copies(back, most), 2u);
    EXPECT_EQ(graph.nested_copies(main, most), 1u + 1u + 2u);
    nest.painted = 0;
    main->render_image(0, QSize(8, 8));
    EXPECT_EQ(nest.painted, 1 + 1 + 1 + 2);
}

TEST(NestedDraws, OverfullCompositionsAreThoseNothingOverfullShows)
{
    Nest nest;
    Composition* small = nest.add_chain(3);
    Composition* top = nest.add_chain(20);
    Composition* below = static_cast<PreCompLayer*>(top->shapes[1])->composition.get();
    Composition* main = nest.add_composition();
    Nest::show(main, top, 1);
    Nest::show(main, small, 1);
    // Shown by nothing, and overfull itself.
    Composition* apart = nest.add_chain(14);

    CompGraph& graph = nest.document.comp_graph();
    EXPECT_EQ(graph.overfull(&nest.document, most), (std::vector<Composition*>{main, apart}));
    EXPECT_EQ(graph.nested_copies(below, most), quint64(most)) << "overfull, but shown by the main one";
    EXPECT_TRUE(graph.overfull(&nest.document, quint64(1) << 40).empty());
}
