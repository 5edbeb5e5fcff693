// Copy, cut, paste and delete through the system clipboard, and merging a whole
// document into the open one.

#include <QMimeData>
#include <set>

#include "gui/widgets/fill_style_widget.hpp"
#include "io/mime/mime_serializer.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "editing_fixture.hpp"

using namespace orvanth;

namespace {

// Builds shapes through the editing fixture and reads the system clipboard back through the
// window's own serializers, so a test can check what was copied without pasting it.
class Clipboard : public test::EditingFixture
{
protected:
    // The rectangles are 20 wide and start 30 apart, so neighbours leave a gap of 10: with a count
    // of 5 they start at x = 10, 40, 70, 100 and 130. The returned pointers are borrowed; the
    // shapes stay in the composition.
    std::vector<model::Group*> add_groups(int count)
    {
        std::vector<model::Group*> groups;
        for ( int i = 0; i < count; i++ )
            groups.push_back(group_of(add_rect(comp->shapes, {10.0 + 30 * i, 10, 20, 20})));
        return groups;
    }

    /// How many top-level shapes the native data on the clipboard holds.
    int shapes_on_clipboard() const
    {
        auto mime = QApplication::clipboard()->mimeData();
        for ( auto serializer : window->supported_mimes() )
        {
            // The first serializer that reads something decides the count. A clipboard none of
            // them can read counts as 0, the same as an empty one.
            auto data = serializer->from_mime_data(*mime);
            if ( !data.empty() )
                return data.composition->shapes.size();
        }
        return 0;
    }
};

TEST_F(Clipboard, CopyTakesAGroupOnceWithAShapeInsideIt)
{
    auto groups = add_groups(1);
    // The selection holds both the group and the rectangle inside it. Copying each entry on its
    // own would put two shapes on the clipboard, the rectangle a second time.
    window->set_selection({groups[0], rect_in(groups[0])});
    // The qualified name picks the SelectionManager version of copy, whose return value lists the
    // nodes it took.
    auto copied = window->SelectionManager::copy();
    EXPECT_EQ(copied, std::vector<model::VisualNode*>{groups[0]});
    EXPECT_EQ(shapes_on_clipboard(), 1);
}

TEST_F(Clipboard, CopyWithNothingSelectedLeavesTheClipboardAlone)
{
    auto data = new QMimeData();
    data->setText(QStringLiteral("kept"));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(window->SelectionManager::copy().empty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(Clipboard, CutCopiesALockedShapeButRemovesOnlyTheUnlockedOne)
{
    auto groups = add_groups(2);
    groups[0]->locked.set(true);
    // Drops whatever steps the setup left, so that the cut's step is the only one on the stack.
    document->undo_stack().clear();
    window->set_selection({groups[0], groups[1]});

    expect_one_step(QStringLiteral("Cut"), [this] { window->cut(); });

    // The lock holds back the removal, not the copy: both groups are on the clipboard while one of
    // them stays in the composition.
    EXPECT_EQ(shapes_on_clipboard(), 2);
    ASSERT_EQ(comp->shapes.size(), 1);
    EXPECT_EQ(comp->shapes[0], groups[0]);
}

TEST_F(Clipboard, DeletingOnlyLockedShapesLeavesNoStep)
{
    auto groups = add_groups(1);
    groups[0]->locked.set(true);
    document->undo_stack().clear();
    window->set_selection({groups[0]});
    window->delete_selected();
    // A deletion that removes nothing must not leave an empty step, which the user would have to
    // undo without seeing any change.
    EXPECT_EQ(document->undo_stack().count(), 0);
    EXPECT_EQ(comp->shapes.size(), 1);
}

TEST_F(Clipboard, DeleteMovesTheCurrentNodeAndThePanelTargetsOffTheRemovedShape)
{
    auto groups = add_groups(2);
    auto rect = rect_in(groups[1]);
    // The current node is the rectangle, a child of the group being deleted. Clearing the current
    // node just when it is itself removed would miss this case.
    window->set_current_document_node(rect);
    window->set_selection({groups[1]});
    auto fill_panel = child<gui::FillStyleWidget>("fill_style_widget");
    // Makes sure the panel has a target to lose; without it the check for no targets after the
    // deletion could pass with nothing tested.
    ASSERT_EQ(fill_panel->targets().size(), 1u);

    expect_one_step(QStringLiteral("Delete"), [this] { window->delete_selected(); });

    EXPECT_EQ(window->current_document_node(), comp);
    EXPECT_TRUE(fill_panel->targets().empty());
    EXPECT_TRUE(scene->selection().empty());
}

TEST_F(Clipboard, PasteLandsOnTopSelectedWithFreshUuidsAndUniqueNames)
{
    auto groups = add_groups(5);
    document->undo_stack().clear();
    window->set_selection({groups[0], groups[1], groups[2]});
    window->SelectionManager::copy();
    window->set_current_document_node(comp);

    QImage before = picture();
    // The comparison of pictures at the end would also hold for two blank images, so the first one
    // has to show something.
    ASSERT_TRUE(shows_something(before));
    std::vector<model::VisualNode*> selected;
    expect_one_step(QStringLiteral("Paste"), [&] {
        window->paste();
        // Read inside the step, straight after the paste, so that nothing done around the action
        // later can change the selection first.
        selected = scene->selection();
    });

    // Five groups and three copies make 8 shapes. The sets below drop duplicates, so a size of 8
    // means that originals and copies all differ.
    ASSERT_EQ(comp->shapes.size(), 8);
    std::set<QUuid> uuids;
    std::set<QString> names;
    for ( int i = 0; i < 8; i++ )
    {
        uuids.insert(comp->shapes[i]->uuid.get());
        names.insert(comp->shapes[i]->name.get());
    }
    EXPECT_EQ(uuids.size(), 8u);
    EXPECT_EQ(names.size(), 8u);
    // The end of the list is the top of the drawing: the copies take indices 5 to 7, and the
    // selection lists them in that order.
    EXPECT_EQ(selected, (std::vector<model::VisualNode*>{comp->shapes[5], comp->shapes[6], comp->shapes[7]}));
    // Opaque copies drawn exactly over their originals.
    EXPECT_EQ(picture(), before);
}

TEST_F(Clipboard, PasteWithinTheDocumentAddsNoSecondGradient)
{
    auto groups = add_groups(1);
    auto gradient = document->assets()->add_gradient();
    static_cast<model::Fill*>(fill_in(groups[0]))->use.set_ref(gradient);
    document->undo_stack().clear();
    window->set_selection({groups[0]});
    window->SelectionManager::copy();
    window->paste();

    ASSERT_EQ(document->assets()->gradients->values.size(), 1);
    ASSERT_EQ(comp->shapes.size(), 2);
    // Compares pointers: the pasted fill must use the very gradient the original uses, not an
    // equal copy of it.
    EXPECT_EQ(static_cast<model::Fill*>(fill_in(static_cast<model::Group*>(comp->shapes[1])))->use.get(), gradient);
}

TEST_F(Clipboard, EmptyClipboardPastesNothing)
{
    // The test puts nothing on the clipboard itself, so it depends on starting with nothing there
    // that could be pasted.
    window->paste();
    EXPECT_EQ(document->undo_stack().count(), 0);
}

/// A stand-alone document with one composition of @p width x @p height.
struct Source
{
    Source()
    {
        document = std::make_unique<model::Document>(QStringLiteral("source"));
        main = document->assets()->add_comp_no_undo();
        main->width.set(100);
        main->height.set(50);
        main->name.set(QStringLiteral("Pasted"));
    }
    std::unique_ptr<model::Document> document;
    // Owned by the document above, so it dangles once a test resets that document.
    model::Composition* main;
};

TEST_F(Clipboard, TwoCompositionsMergeAsACompositionWithALayerCentredOnTheShownOne)
{
    Source source;
    source.main->shapes.insert(std::make_unique<model::Rect>(source.document.get()));
    // The second composition is what matters here: the merge is asked for with false as its last
    // argument, yet a source with two compositions still arrives as compositions, with a layer to
    // show the first.
    source.document->assets()->add_comp_no_undo();

    std::vector<model::VisualNode*> selected;
    expect_one_step(QStringLiteral("Import File"), [&] {
        window->SelectionManager::paste_document(source.document.get(), QStringLiteral("Import File"), false);
        selected = scene->selection();
    });

    // The open document's own composition comes first, then the two merged ones, so index 1 is the
    // source's main composition.
    ASSERT_EQ(document->assets()->compositions->values.size(), 3);
    auto layer = qobject_cast<model::PreCompLayer*>(comp->shapes[comp->shapes.size() - 1]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->composition.get(), document->assets()->compositions->values[1]);
    EXPECT_EQ(layer->size.get(), QSizeF(100, 50));
    EXPECT_EQ(layer->transform->position.get(), QPointF(100, 50));
    EXPECT_EQ(layer->transform->anchor_point.get(), QPointF(100, 50));
    EXPECT_EQ(selected, std::vector<model::VisualNode*>{layer});
}

TEST_F(Clipboard, ACompositionOfTheSameUuidIsMergedWithFreshUuids)
{
    // The open file dropped onto itself as a composition.
    Source source;
    source.main->uuid.set(comp->uuid.get());
    source.main->shapes.insert(std::make_unique<model::Rect>(source.document.get()));

    window->SelectionManager::paste_document(source.document.get(), QStringLiteral("Import File"), true);
    // The merged nodes have to live on without their source. Destroying it here, before the
    // checks, brings out any reference still leading into it.
    source.document.reset();

    ASSERT_EQ(document->assets()->compositions->values.size(), 2);
    auto merged = document->assets()->compositions->values[1];
    EXPECT_NE(merged->uuid.get(), comp->uuid.get());
    auto layer = qobject_cast<model::PreCompLayer*>(comp->shapes[comp->shapes.size() - 1]);
    ASSERT_TRUE(layer);
    // While both compositions share a uuid, a reference looked up by uuid could end at the open
    // composition, which would then show itself. The layer must point at the merged one.
    EXPECT_EQ(layer->composition.get(), merged);
    EXPECT_EQ(merged->shapes.size(), 1);
}

TEST_F(Clipboard, APasteThatWouldMakeACompositionShowItselfIsRefusedWithAWarning)
{
    // A layer showing the second composition, copied, then pasted into that composition.
    auto other = document->assets()->add_comp_no_undo();
    other->width.set(200);
    other->height.set(100);
    auto layer = std::make_unique<model::PreCompLayer>(document);
    layer->composition.set_ref(other);
    // The insertion takes ownership and returns the plain pointer, which the selection needs after
    // the unique pointer has been moved from.
    auto shown_layer = comp->shapes.insert(std::move(layer));
    document->undo_stack().clear();
    window->set_selection({shown_layer});
    window->SelectionManager::copy();

    // Makes the layer's own target the place to paste into. Accepting the layer there would have
    // the composition draw itself without end.
    window->set_current_composition(other);
    ASSERT_EQ(window->current_composition(), other);
    window->paste();

    EXPECT_EQ(other->shapes.size(), 0);
    EXPECT_FALSE(message_text().isEmpty());
    // The picture still draws: no composition shows itself.
    EXPECT_FALSE(other->render_image().isNull());
}

TEST_F(Clipboard, PastedTextKeepsItsFonts)
{
    Source source;
    source.main->shapes.insert(std::make_unique<model::Rect>(source.document.get()));
    auto font = std::make_unique<model::EmbeddedFont>(source.document.get());
    // Taken before the font is moved into the assets, since the unique pointer is null afterwards.
    QUuid uuid = font->uuid.get();
    source.document->assets()->fonts->values.insert(std::move(font));

    window->SelectionManager::paste_document(source.document.get(), QStringLiteral("Paste"), false);

    // No shape in the source refers to the font, so it has to be carried over as an asset in its
    // own right, and with its uuid unchanged.
    ASSERT_EQ(document->assets()->fonts->values.size(), 1);
    EXPECT_EQ(document->assets()->fonts->values[0]->uuid.get(), uuid);
}

struct MergeCase
{
    const char* name;
    bool as_composition;
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// Clipboard is already a test fixture, so the parameter comes in through the interface class;
// TestWithParam would bring in a second Test base.
class ClipboardMerge : public Clipboard, public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(ClipboardMerge, MergedShapesAndAssetsKeepTheAssetsTheyUse)
{
    Source source;
    model::Document* from = source.document.get();
    auto bitmap = from->assets()->images->values.insert(std::make_unique<model::Bitmap>(from));
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(QColor(0, 128, 255));
    bitmap->set_pixmap(picture, QStringLiteral("png"));
    auto image = std::make_unique<model::Image>(from);
    image->image.set_ref(bitmap);
    source.main->shapes.insert(std::move(image));
    model::GradientColors* colors = from->assets()->add_gradient_colors();
    model::Gradient* gradient = from->assets()->add_gradient();
    // The fill reaches its colors in two steps, through the gradient, so the merge has to bring an
    // asset that no shape names directly.
    gradient->colors.set_ref(colors);
    auto fill = std::make_unique<model::Fill>(from);
    fill->use.set_ref(gradient);
    source.main->shapes.insert(std::move(fill));

    window->SelectionManager::paste_document(source.document.get(), QStringLiteral("Paste"), GetParam().as_composition);
    source.document.reset();

    auto assets = document->assets();
    ASSERT_EQ(assets->images->values.size(), 1);
    ASSERT_EQ(assets->gradients->values.size(), 1);
    ASSERT_EQ(assets->gradient_colors->values.size(), 1);
    // As objects the shapes land in the open composition itself; as a composition they stay inside
    // the merged one, at index 1 behind the open one.
    model::ShapeListProperty* pasted = &comp->shapes;
    if ( GetParam().as_composition )
    {
        ASSERT_EQ(assets->compositions->values.size(), 2);
        pasted = &assets->compositions->values[1]->shapes;
    }
    ASSERT_EQ(pasted->size(), 2);
    auto pasted_image = qobject_cast<model::Image*>((*pasted)[0]);
    auto pasted_fill = qobject_cast<model::Fill*>((*pasted)[1]);
    ASSERT_TRUE(pasted_image && pasted_fill);
    EXPECT_EQ(pasted_image->image.get(), assets->images->values[0]);
    EXPECT_EQ(pasted_fill->use.get(), assets->gradients->values[0]);
    EXPECT_EQ(assets->gradients->values[0]->colors.get(), assets->gradient_colors->values[0]);

    // Undone and redone, the references come and go with their assets.
    document->undo_stack().undo();
    EXPECT_EQ(assets->images->values.size(), 0);
    document->undo_stack().redo();
    ASSERT_EQ(assets->images->values.size(), 1);
    // The shape pointers date from before the undo. Using them again relies on undo and redo
    // moving the same objects out and back, not building new ones.
    EXPECT_EQ(pasted_image->image.get(), assets->images->values[0]);
    EXPECT_EQ(pasted_fill->use.get(), assets->gradients->values[0]);
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Clipboard, ClipboardMerge, ::testing::Values(
    MergeCase{"AsObjects", false},
    MergeCase{"AsComposition", true}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
