// Shapes taken out of a transformed group or parent layer stay where they were on the
// canvas, in one undo step: ungroup, "Move to...", precompose and a layer's new parent.

#include <QTreeView>

#include "gui/dialogs/shape_parent_dialog.hpp"
#include "gui/item_models/node_type_proxy_model.hpp"
#include "gui/window/node_menu.hpp"
#include "model/shapes/path.hpp"
#include "editing_fixture.hpp"

using namespace orvanth;

namespace {

enum class Operation
{
    Ungroup,
    MoveTo,
    /// "Move to..." of one shape's context menu.
    MenuMoveTo,
    Precompose,
    LayerParent,
};

enum class Change
{
    Translated,
    Rotated,
    /// Unevenly, over a turned child: a shear no transform holds.
    Scaled,
    /// Moving, turning and shrinking between two keyframes.
    Animated,
};

using Case = std::tuple<Operation, Change>;

// Builds names such as "MoveToScaled" by using the enum values as indexes. Both arrays must keep
// the order and length of their enums, so a new value needs its entry at the same position.
std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    static const char* operations[] = {"Ungroup", "MoveTo", "MenuMoveTo", "Precompose", "LayerParent"};
    static const char* changes[] = {"Translated", "Rotated", "Scaled", "Animated"};
    return std::string(operations[int(std::get<0>(info.param))]) + changes[int(std::get<1>(info.param))];
}

class CanvasPlace : public test::EditingFixture, public ::testing::WithParamInterface<Case>
{
protected:
    // The frames to compare, which are those of the two keyframes in give(). Values between the
    // keyframes are not checked.
    static constexpr model::FrameTime key_times[] = {0, 60};

    // The base class has to run first, because it provides the composition. The composition is
    // then made long enough for frame 60 to lie within it.
    void SetUp() override
    {
        test::EditingFixture::SetUp();
        comp->animation->last_frame.set(100);
    }

    // Puts the tested change on a group or parent layer. Equal anchor and position at (100, 50)
    // cancel out, so the transform starts as the identity and each case departs from it in its own
    // way.
    static void give(model::Transform* transform, Change change)
    {
        transform->anchor_point.set(QPointF(100, 50));
        transform->position.set(QPointF(100, 50));
        switch ( change )
        {
            case Change::Translated:
                // The position is now (25, -15) away from the anchor, which is the shift the moved
                // shapes have to take over.
                transform->position.set(QPointF(125, 35));
                break;
            case Change::Rotated:
                transform->rotation.set(30);
                break;
            case Change::Scaled:
                transform->scale.set(QVector2D(1.4f, 0.6f));
                break;
            case Change::Animated:
                // Frame 0 is the identity and frame 60 is moved by (30, 10), turned by 40 degrees
                // and scaled to 0.7. An operation that used one frame's transform for the whole
                // animation would be wrong at the other.
                transform->position.set_keyframe(0, QPointF(100, 50));
                transform->position.set_keyframe(60, QPointF(130, 60));
                transform->rotation.set_keyframe(0, 0.f);
                transform->rotation.set_keyframe(60, 40.f);
                transform->scale.set_keyframe(0, QVector2D(1, 1));
                transform->scale.set_keyframe(60, QVector2D(0.7f, 0.7f));
                break;
        }
    }

    /// A turned red rectangle in a group of its own, which holds its own fill.
    model::Group* add_turned_rect(model::ShapeListProperty& shapes)
    {
        auto turned = group_of(add_rect(shapes, {110, 35, 30, 20}, Qt::red));
        // The centre of the rectangle: 110 + 30 / 2 = 125 and 35 + 20 / 2 = 45. With the position
        // at the same point it turns on the spot.
        turned->transform->anchor_point.set(QPointF(125, 45));
        turned->transform->position.set(QPointF(125, 45));
        turned->transform->rotation.set(20);
        return turned;
    }

    /**
     * A blue fill over a triangle path and a turned red rectangle, the rectangle's group
     * last; with @p stroked a green stroke around both, which only an even scale keeps.
     */
    std::vector<model::VisualNode*> fill_content(model::ShapeListProperty& shapes, bool stroked)
    {
        auto fill = static_cast<model::Fill*>(shapes.insert(std::make_unique<model::Fill>(document)));
        fill->color.set(QColor(Qt::blue));
        std::vector<model::VisualNode*> content{fill};
        if ( stroked )
        {
            auto stroke = static_cast<model::Stroke*>(shapes.insert(std::make_unique<model::Stroke>(document)));
            stroke->color.set(QColor(Qt::green));
            stroke->width.set(4);
            content.push_back(stroke);
        }
        auto path = static_cast<model::Path*>(shapes.insert(std::make_unique<model::Path>(document)));
        math::bezier::Bezier triangle;
        triangle.add_point(QPointF(50, 30)).add_point(QPointF(85, 30)).add_point(QPointF(65, 70));
        triangle.close();
        path->shape.set(triangle);
        // The returned vector holds the shapes that are direct children of the list. The rectangle
        // itself is left out, since its own group brings it along.
        content.push_back(path);
        content.push_back(add_turned_rect(shapes));
        return content;
    }

    static std::unique_ptr<model::Layer> shown_layer(model::Document* document)
    {
        auto layer = std::make_unique<model::Layer>(document);
        // The layer has to last as long as the composition, or it would be missing from the
        // picture at frame 60.
        layer->animation->last_frame.set(100);
        return layer;
    }

    /// How many pixels of two pictures differ by more than the blur of an edge in a colour channel.
    static int differing_pixels(const QImage& a, const QImage& b)
    {
        int count = 0;
        for ( int y = 0; y < a.height(); y++ )
            for ( int x = 0; x < a.width(); x++ )
            {
                QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                if ( std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())}) > 24 )
                    count++;
            }
        return count;
    }

    QImage picture_at(model::FrameTime t) const
    {
        // One picture pixel per composition unit, on white, so that a shape that got lost shows up
        // as a difference.
        return comp->render_image(t, QSize(comp->width.get(), comp->height.get()), Qt::white);
    }

    // Queues the answer to a dialog that is not open yet, so it must be called before the
    // operation that opens the dialog. The target has to be translated to an index of the view's
    // own filter model, since that is the model the selection works on.
    void choose_in_dialog(model::DocumentNode* target)
    {
        answers.push_back([target](QWidget* shown) {
            auto dialog = qobject_cast<gui::ShapeParentDialog*>(shown);
            ASSERT_TRUE(dialog);
            auto view = dialog->findChild<QTreeView*>(QStringLiteral("view_document_node"));
            auto filter = static_cast<gui::item_models::NodeTypeProxyModel*>(view->model());
            dialog->select_and_accept(filter->node_index(target));
        });
    }

    std::vector<std::function<void(QWidget*)>> answers;
};

TEST_P(CanvasPlace, ThePictureStaysAndOneStepUndoesIt)
{
    const auto [operation, change] = GetParam();
    QString text;
    // The operation is only described in the branches and run later, once the pictures are taken
    // and the undo stack is empty. The lambdas copy the pointers they need, because the branch's
    // local variables are gone by then.
    std::function<void()> run;

    if ( operation == Operation::LayerParent )
    {
        auto parent = static_cast<model::Layer*>(comp->shapes.insert(shown_layer(document)));
        give(parent->transform.get(), change);
        // Both layers lie side by side in the composition. The parent's transform reaches this
        // layer through the reference set below, not through nesting.
        auto layer = static_cast<model::Layer*>(comp->shapes.insert(shown_layer(document)));
        // The uneven scale leaves out the stroke: 1.4 by 0.6 would make the line thicker in one
        // direction than in the other, which one stroke width cannot express.
        fill_content(layer->shapes, change != Change::Scaled);
        layer->parent.set_ref(parent);
        text = QStringLiteral("Update parent");
        // Goes through the context menu as a user would. The "Parent" submenu is searched by its
        // text, and its "None" entry drops the reference.
        run = [this, layer] {
            gui::NodeMenu menu(layer, window.get(), window.get());
            QMenu* parents = nullptr;
            for ( QAction* action : menu.actions() )
                if ( action->text() == QLatin1String("Parent") )
                    parents = action->menu();
            // Stops before the loop below if the submenu was not found, as the pointer would be
            // null there.
            ASSERT_TRUE(parents);
            for ( QAction* action : parents->actions() )
                if ( action->text() == QLatin1String("None") )
                    action->trigger();
            EXPECT_EQ(layer->parent.get(), nullptr);
        };
    }
    else
    {
        auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(document)));
        // The change sits on the group, so the shapes inside take it over when they leave. Their
        // own coordinates say nothing of it.
        give(group->transform.get(), change);
        // One shape moved alone leaves the styles of its old list: it takes none from there.
        std::vector<model::VisualNode*> content = operation == Operation::MenuMoveTo
            ? std::vector<model::VisualNode*>{add_turned_rect(group->shapes)}
            : fill_content(group->shapes, change != Change::Scaled);
        if ( operation == Operation::Ungroup )
        {
            text = QStringLiteral("Ungroup Shapes");
            run = [this, group] {
                // Ungrouping acts on the window's current node, so the group is made current
                // first.
                window->set_current_document_node(group);
                // Counted beforehand, because the operation takes the group apart. The composition
                // must end up with at least that many shapes.
                int children = group->shapes.size();
                window->ungroup_shapes();
                EXPECT_GE(comp->shapes.size(), children);
            };
        }
        else if ( operation == Operation::MoveTo )
        {
            text = QStringLiteral("Move Shapes");
            run = [this, group, content] {
                // The whole content is selected, so the fill and the shapes it paints move
                // together and keep their look.
                window->set_selection(content);
                choose_in_dialog(comp);
                test::with_dialogs([this] { window->move_to(); }, answers);
                EXPECT_EQ(group->shapes.size(), 0);
            };
        }
        else if ( operation == Operation::MenuMoveTo )
        {
            text = QStringLiteral("Move Object");
            run = [this, group, content] {
                auto turned = static_cast<model::ShapeElement*>(content.back());
                // The menu is built for this one shape and no selection is made, unlike in the
                // MoveTo case.
                gui::NodeMenu menu(turned, window.get(), window.get());
                choose_in_dialog(comp);
                test::with_dialogs([&] {
                    for ( QAction* action : menu.actions() )
                        if ( action->text() == QLatin1String("Move to...") )
                            action->trigger();
                }, answers);
                // Into the composition, or into groups there that hold a shear.
                EXPECT_EQ(group->shapes.size(), 0);
            };
        }
        else
        {
            text = QStringLiteral("New Composition from Selection");
            run = [this, group, content] {
                // The selected shapes go into a new composition, and the picture must not change
                // although they are now drawn from there.
                window->set_selection(content);
                action("action_new_precomp_selection")->trigger();
                EXPECT_EQ(group->shapes.size(), 0);
            };
        }
    }
    // Drops whatever the set-up pushed, so that the operation is measured from an empty stack.
    document->undo_stack().clear();

    // These pictures must be taken before the operation runs, as they are the reference for the
    // comparison at the end.
    std::vector<QImage> before;
    for ( model::FrameTime t : key_times )
        before.push_back(picture_at(t));
    // Two blank pictures would also be equal, so the comparison means something only if the first
    // one shows the shapes.
    ASSERT_TRUE(shows_something(before[0]));

    // Runs the prepared operation, which must leave one undo step with the text chosen in its
    // branch.
    expect_one_step(text, run);

    // A stroke outlined in other coordinates may round a few edge pixels another way.
    for ( std::size_t i = 0; i < before.size(); i++ )
        EXPECT_LE(differing_pixels(picture_at(key_times[i]), before[i]), 4) << "frame " << key_times[i];
}

// Pairs each operation with each change, 5 * 4 = 20 cases. A new enum value is not tested until it
// is listed here.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasPlace,
                         ::testing::Combine(::testing::Values(Operation::Ungroup, Operation::MoveTo,
                                                              Operation::MenuMoveTo, Operation::Precompose,
                                                              Operation::LayerParent),
                                            ::testing::Values(Change::Translated, Change::Rotated, Change::Scaled,
                                                              Change::Animated)),
                         case_name);

} // namespace
