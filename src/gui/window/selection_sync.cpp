// One selection and one current node for the shown composition, kept in step between
// the canvas, the layer view, the timeline and the style panels. Each change is passed
// to the views that did not send it, and `updating_selection` stops what the handlers
// themselves cause from coming back.

#include <QItemSelectionModel>

#include "gui/graphics/document_scene.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "gui/widgets/layer_view.hpp"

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
    // The layer view reports its selection in nodes itself; following its selection
    // model as well would handle every change twice.
    QObject::connect(view_document_node, &LayerView::selection_changed, parent,
                     &gui::OrvanthWindow::document_treeview_selection_changed);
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
    QModelIndex current = view_document_node->view_index(view_document_node->current_node());
    auto model = view_document_node->selectionModel();
    if ( current.isValid() && model && !model->isSelected(current) )
        set_current_object(nullptr, scene());
}

void OrvanthWindow::Private::selection_changed(const std::vector<model::VisualNode*>& selected,
                                               const std::vector<model::VisualNode*>& deselected,
                                               QObject* sender)
{
    // Nothing in or out, as a view says when rows above its selection are removed: the
    // targets stay what they are, and gathering them again for every removed row of a
    // large selection would add up.
    if ( updating_selection || (selected.empty() && deselected.empty()) )
        return;
    bool current_lost = false;
    {
        FlagGuard guard(updating_selection);
        if ( sender != view_document_node )
            view_document_node->update_selection(selected, deselected);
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
    // Every row open, laid out once when the view next needs it: removing many rows
    // moves the current node along row by row, and each immediate layout measures
    // every property again.
    view_properties->expandRecursively(QModelIndex());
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
    auto visual = qobject_cast<model::VisualNode*>(node);
    // A node the layer view does not show leaves its selection alone.
    if ( view_document_node->view_index(visual).isValid() )
        view_document_node->replace_selection(visual);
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
