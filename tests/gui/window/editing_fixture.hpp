#pragma once

// A window holding a small document to edit, with the undo and pixel oracles: the
// native bytes of the document, and the shown composition drawn to an image.

#include <QApplication>
#include <QClipboard>

#include "gui/graphics/document_scene.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "gui/settings/clipboard_serializer_names.hpp"
#include "gui/widgets/canvas.hpp"
#include "gui/widgets/layer_view.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "window_fixture.hpp"

namespace orvanth::test {

class EditingFixture : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // As the program does at start: copy and paste use the named serialisers.
        gui::settings::name_registered_serializers();
        document = window->document();
        comp = window->current_composition();
        // A new document starts with one empty layer; these tests lay out their own shapes.
        window->set_current_document_node(comp);
        while ( comp->shapes.size() > 0 )
            comp->shapes.remove(0);
        document->undo_stack().clear();
        comp->width.set(200);
        comp->height.set(100);
        scene = child<gui::Canvas>("canvas")->document_scene();
        layer_view = child<gui::LayerView>("view_document_node");
        // The window takes up the layer view's selection model on a queued call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QApplication::clipboard()->clear();
    }

    /// An opaque rectangle of @p color at @p box, on top of @p shapes.
    model::Rect* add_rect(model::ShapeListProperty& shapes, const QRectF& box, const QColor& color = Qt::red,
                          const QString& name = {})
    {
        auto group = std::make_unique<model::Group>(document);
        group->name.set(name.isEmpty() ? QStringLiteral("Shape %1").arg(shapes.size()) : name);
        // A fill styles the shapes above it in its list.
        auto fill = static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(document)));
        fill->color.set(color);
        auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(document)));
        rect->position.set(box.center());
        rect->size.set(box.size());
        shapes.insert(std::move(group));
        return rect;
    }

    static model::Group* group_of(model::Rect* rect)
    {
        return static_cast<model::Group*>(rect->docnode_parent());
    }

    /// The fill and the rectangle of a group that add_rect made.
    static model::ShapeElement* fill_in(model::Group* group) { return group->shapes[0]; }
    static model::ShapeElement* rect_in(model::Group* group) { return group->shapes[1]; }

    QByteArray native() const
    {
        return io::orvanth::OrvanthFormat::to_json(document).toJson();
    }

    /// Whether @p image holds anything but the white background: a picture oracle on a blank canvas proves nothing.
    static bool shows_something(const QImage& image)
    {
        for ( int y = 0; y < image.height(); y++ )
            for ( int x = 0; x < image.width(); x++ )
                if ( image.pixelColor(x, y) != QColor(Qt::white) )
                    return true;
        return false;
    }

    QImage picture() const
    {
        return comp->render_image(0, QSize(comp->width.get(), comp->height.get()), Qt::white);
    }

    /// Runs @p operation and checks it made one undo step named @p text that undoes to
    /// the bytes before it and redoes to those after it.
    void expect_one_step(const QString& text, const std::function<void()>& operation)
    {
        QByteArray before = native();
        int count = document->undo_stack().count();
        operation();
        ASSERT_EQ(document->undo_stack().count(), count + 1);
        EXPECT_EQ(document->undo_stack().undoText(), text);
        QByteArray after = native();
        document->undo_stack().undo();
        EXPECT_EQ(native(), before);
        document->undo_stack().redo();
        EXPECT_EQ(native(), after);
    }

    std::vector<model::VisualNode*> layer_view_selection() const
    {
        std::vector<model::VisualNode*> nodes;
        for ( const QModelIndex& index : layer_view->selectionModel()->selectedRows() )
            nodes.push_back(qobject_cast<model::VisualNode*>(window->model()->node(index)));
        return nodes;
    }

    model::Document* document = nullptr;
    model::Composition* comp = nullptr;
    gui::graphics::DocumentScene* scene = nullptr;
    gui::LayerView* layer_view = nullptr;
};

} // namespace orvanth::test
