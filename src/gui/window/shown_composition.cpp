// Which composition the window shows, and the current node and selection in it.
// The layer view, timeline and scene selection plumbing build on these.

#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::switch_composition(model::Composition* composition, int index)
{
    if ( !composition || composition == shown_composition )
        return;
    shown_composition = composition;
    canvas->set_composition(composition);
    view_document_node->set_composition(composition);
    timeline_widget->set_composition(composition);
    if ( tab_bar->currentIndex() != index )
        tab_bar->set_current_composition(composition);

    int last = int(composition->animation->last_frame.get());
    play_controls->set_range(int(composition->animation->first_frame.get()), last);
    play_controls->set_fps(composition->fps.get());
}

void OrvanthWindow::Private::setup_composition(model::Composition* composition, int index)
{
    auto action = new QAction(composition->tree_icon(), composition->name.get(), menu_new_comp_layer);
    action->setData(QVariant::fromValue(static_cast<QObject*>(composition)));
    if ( index < 0 || index >= menu_new_comp_layer->actions().size() )
        menu_new_comp_layer->addAction(action);
    else
        menu_new_comp_layer->insertAction(menu_new_comp_layer->actions()[index], action);
    if ( index < 0 || index >= int(comp_selections.size()) )
        comp_selections.emplace_back();
    else
        comp_selections.insert(comp_selections.begin() + index, CompState{});
    menu_new_comp_layer->setEnabled(menu_new_comp_layer->actions().size() > 1);
}

void OrvanthWindow::Private::on_remove_precomp(int index)
{
    auto actions = menu_new_comp_layer->actions();
    if ( index >= 0 && index < actions.size() )
        delete actions[index];
    if ( index >= 0 && index < int(comp_selections.size()) )
        comp_selections.erase(comp_selections.begin() + index);
    menu_new_comp_layer->setEnabled(menu_new_comp_layer->actions().size() > 1);
}

void OrvanthWindow::Private::set_current_object(model::DocumentNode* node)
{
    current_node = node;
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
    view_document_node->set_current_node(node);
}

model::Composition* OrvanthWindow::Private::current_composition() const
{
    return shown_composition;
}

std::vector<model::VisualNode*> OrvanthWindow::Private::cleaned_selection() const
{
    std::vector<model::VisualNode*> nodes;
    if ( shown_composition )
    {
        size_t index = 0;
        const auto& comps = current_document->assets()->compositions->values;
        for ( ; index < size_t(comps.size()) && comps[int(index)] != shown_composition; index++ ) {}
        if ( index < comp_selections.size() )
            for ( const auto& node : comp_selections[index].selection )
                if ( node )
                    nodes.push_back(node);
    }
    return nodes;
}

void OrvanthWindow::Private::selection_changed(const std::vector<model::VisualNode*>& selected,
                                               const std::vector<model::VisualNode*>& deselected)
{
    if ( updating_selection || !shown_composition )
        return;
    updating_selection = true;
    const auto& comps = current_document->assets()->compositions->values;
    for ( int index = 0; index < comps.size() && index < int(comp_selections.size()); index++ )
    {
        if ( comps[index] != shown_composition )
            continue;
        auto& selection = comp_selections[index].selection;
        for ( auto node : deselected )
            selection.erase(std::remove(selection.begin(), selection.end(), QPointer<model::VisualNode>(node)),
                            selection.end());
        for ( auto node : selected )
            selection.push_back(node);
    }
    updating_selection = false;
    update_style_targets();
}

} // namespace orvanth::gui
