// One selection and one current node for the shown composition, kept in step between
// the canvas, the layer view, the timeline and the style panels. Each change is passed
// to the views that did not send it, and `updating_selection` stops what the handlers
// themselves cause from coming back.

#include <functional>

#include <QEvent>
#include <QItemSelectionModel>

#include "gui/graphics/document_scene.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "gui/window/view_rows.hpp"

namespace orvanth::gui {

namespace {

/// Sets a flag for the lifetime of the guard, so every return path clears it.
class FlagGuard
{
public:
    explicit FlagGuard(bool& flag) : flag(flag) { flag = true; }
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag;
};

/**
 * Runs a callback after the watched view gets a new child: an item view makes its new
 * selection model a child of its own when it is given a model.
 */
class ChildWatcher : public QObject
{
public:
    ChildWatcher(QObject* watched, std::function<void()> callback)
        : QObject(watched), callback(std::move(callback))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once the view has made the new model its own, after this event.
        if ( watched == parent() && event->type() == QEvent::ChildAdded )
            QMetaObject::invokeMethod(this, [this] { callback(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> callback;
};

} // namespace

graphics::DocumentScene* OrvanthWindow::Private::scene() const
{
    return canvas->document_scene();
}

void OrvanthWindow::Private::init_selection_sync()
{
    QObject::connect(timeline_widget, &CompoundTimelineWidget::selection_changed, parent,
        [this](const std::vector<model::VisualNode*>& selected, const std::vector<model::VisualNode*>& deselected) {
            selection_changed(selected, deselected, timeline_widget);
        });
    new ChildWatcher(view_document_node, [this] { follow_layer_view_selection(); });
    follow_layer_view_selection();
}

void OrvanthWindow::Private::follow_layer_view_selection()
{
    // The layer view replaces its selection model whenever it is given a model.
    QItemSelectionModel* model = view_document_node->selectionModel();
    if ( model == layer_selection_model )
        return;
    QObject::disconnect(layer_selection_connection);
    layer_selection_model = model;
    if ( !model )
        return;
    layer_selection_connection = QObject::connect(model, &QItemSelectionModel::selectionChanged, parent,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            selection_changed(view_rows::nodes_in(view_document_node, selected),
                              view_rows::nodes_in(view_document_node, deselected), view_document_node);
        });
}

void OrvanthWindow::Private::scene_selection_changed(const std::vector<model::VisualNode*>& selected,
                                                     const std::vector<model::VisualNode*>& deselected)
{
    if ( updating_selection )
        return;
    selection_changed(selected, deselected, scene());
    if ( !selected.empty() )
    {
        set_current_object(selected.back(), scene());
        return;
    }
    // Only deselections: a current row that is no longer selected stops being current.
    QModelIndex current = view_rows::index_of(view_document_node, view_document_node->current_node());
    auto model = view_document_node->selectionModel();
    if ( current.isValid() && model && !model->isSelected(current) )
        set_current_object(nullptr, scene());
}

void OrvanthWindow::Private::selection_changed(const std::vector<model::VisualNode*>& selected,
                                               const std::vector<model::VisualNode*>& deselected,
                                               QObject* sender)
{
    if ( updating_selection )
        return;
    follow_layer_view_selection();
    bool current_lost = false;
    {
        FlagGuard guard(updating_selection);
        if ( sender != view_document_node && sender != layer_selection_model )
            view_rows::update_selection(view_document_node, selected, deselected);
        if ( sender != scene() )
        {
            // The layer view lists the composition itself; the canvas selects what is drawn in it.
            std::vector<model::VisualNode*> drawn;
            for ( auto node : selected )
                if ( node != shown_composition )
                    drawn.push_back(node);
            scene()->user_select(deselected, graphics::DocumentScene::Remove);
            // One by one: the scene appends a batch in its own order, and the panels
            // take their targets in the order the nodes were selected.
            for ( auto node : drawn )
                scene()->user_select({node}, graphics::DocumentScene::Append);
        }
        if ( sender != timeline_widget )
            timeline_widget->select(selected, deselected);
        current_lost = current_node && std::find(deselected.begin(), deselected.end(), current_node.data()) != deselected.end();
    }
    if ( current_lost )
    {
        const auto& now = scene()->selection();
        set_current_object(now.empty() ? nullptr : now.front(), sender);
    }
    FlagGuard guard(updating_selection);
    update_style_targets();
}

void OrvanthWindow::Private::set_selection(const std::vector<model::VisualNode*>& nodes)
{
    // The scene reports the change back through its own signal, which reaches the other views.
    scene()->user_select(nodes, graphics::DocumentScene::Replace);
}

void OrvanthWindow::Private::set_current_object(model::DocumentNode* node, QObject* sender)
{
    if ( updating_selection )
        return;
    FlagGuard guard(updating_selection);
    current_node = node;
    property_model.set_object(node);
    view_properties->expandAll();
    if ( sender != timeline_widget )
        timeline_widget->set_current_node(node);
    if ( sender != view_document_node )
    {
        view_document_node->set_current_node(node);
        view_document_node->viewport()->update();
    }
    show_current_styles(node);
}

model::VisualNode* OrvanthWindow::Private::current_document_node() const
{
    if ( auto node = view_document_node->current_node() )
        return node;
    return shown_composition;
}

void OrvanthWindow::Private::set_current_document_node(model::DocumentNode* node)
{
    follow_layer_view_selection();
    auto visual = qobject_cast<model::VisualNode*>(node);
    if ( auto model = view_document_node->selectionModel() )
    {
        QModelIndex index = view_rows::index_of(view_document_node, visual);
        if ( index.isValid() )
            model->select(index, QItemSelectionModel::ClearAndSelect);
    }
    view_document_node->set_current_node(visual);
    // A layer view that does not know the node still makes it the current object.
    if ( current_node != node )
        set_current_object(node, nullptr);
}

std::vector<model::VisualNode*> OrvanthWindow::Private::cleaned_selection() const
{
    return scene()->cleaned_selection();
}

} // namespace orvanth::gui
