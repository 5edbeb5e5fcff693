// Which composition the window shows, with what was selected and current in each one,
// and the menu of precomposition layers that follows the document's compositions.

#include "gui/graphics/document_scene.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"

namespace orvanth::gui {

namespace {

// Searches by pointer identity. The result doubles as the slot in `comp_selections`, because
// setup_composition and on_remove_precomp insert and erase there at the composition's own list
// index. A composition that is not in the list, null included, gives -1, so callers test the range
// before indexing.
int composition_index(model::Document* document, model::Composition* composition)
{
    const auto& comps = document->assets()->compositions->values;
    for ( int i = 0; i < comps.size(); i++ )
        if ( comps[i] == composition )
            return i;
    return -1;
}

} // namespace

// Works in three stages whose order matters: store the outgoing composition's selection and
// current node, point the controls and views at the new one, then restore what was stored for it.
// A null composition, the one already shown, or no document leaves everything as it is.
void OrvanthWindow::Private::switch_composition(model::Composition* composition, int index)
{
    if ( !composition || composition == shown_composition || !current_document )
        return;
    if ( tab_bar->currentIndex() != index )
    {
        // At this point `shown_composition` is still the old one, so the test at the top would not
        // stop a nested call. Blocking the tab bar's signals keeps this move from starting a
        // second switch.
        QSignalBlocker blocker(tab_bar);
        tab_bar->set_current_composition(composition);
    }

    if ( shown_composition )
    {
        // Has to run while the scene and the layer view still hold the outgoing composition. One
        // that has already left the list gives -1 and its state is not stored.
        int slot = composition_index(current_document.get(), shown_composition);
        if ( slot >= 0 && slot < int(comp_selections.size()) )
        {
            auto& state = comp_selections[slot];
            state.selection.assign(scene()->selection().begin(), scene()->selection().end());
            model::DocumentNode* current = view_document_node->current_node();
            // With no current row in the layer view, the composition itself is remembered as
            // current.
            state.current = current ? current : shown_composition.data();
        }
        // These follow the outgoing composition. Left connected, a change to its frames or fps
        // would still alter the controls of the one shown next.
        for ( const auto& connection : composition_connections )
            QObject::disconnect(connection);
        composition_connections.clear();
    }

    shown_composition = composition;
    // Frame bounds are floats and the controls take whole frames, so the fraction is dropped: a
    // last frame of 59.9 becomes 59. The connections below truncate in the same way.
    int first = int(composition->animation->first_frame.get());
    int last = int(composition->animation->last_frame.get());
    for ( auto controls : {play_controls, play_controls_2} )
    {
        controls->set_range(first, last);
        controls->set_fps(composition->fps.get());
    }
    composition_connections = {
        QObject::connect(composition->animation.get(), &model::AnimationContainer::first_frame_changed,
                         play_controls, [this](float frame) { play_controls->set_min(int(frame)); }),
        QObject::connect(composition->animation.get(), &model::AnimationContainer::last_frame_changed,
                         play_controls, [this](float frame) { play_controls->set_max(int(frame)); }),
        QObject::connect(composition, &model::Composition::fps_changed, play_controls, &FrameControlsWidget::set_fps),
    };
    // Reads `shown_composition`, so it can only follow the assignment above.
    update_comp_layer_actions();

    view_document_node->set_composition(composition);
    timeline_widget->set_composition(composition);
    canvas->set_composition(composition);

    // Nodes freed while another composition was shown are gone from the guarded memory;
    // nodes only taken out of the tree (an undo keeps them in its command) are skipped.
    int slot = composition_index(current_document.get(), composition);
    if ( slot >= 0 && slot < int(comp_selections.size()) )
    {
        const auto& state = comp_selections[slot];
        std::vector<model::VisualNode*> selection;
        // The composition can be in its own stored selection, as setup_composition puts it there
        // when it has no shapes. It is left out here because the canvas selects only what is drawn
        // inside it.
        for ( const auto& node : state.selection )
            if ( node && node != composition && node->is_descendant_of(composition) )
                selection.push_back(node);
        // Needs the canvas to hold the new composition already. The scene's report of this
        // selection makes its last node current, which is why the stored current node is applied
        // afterwards and not before.
        set_selection(selection);
        bool current_shown = state.current && state.current->is_descendant_of(composition);
        view_document_node->set_current_node(current_shown ? state.current.data() : composition);
    }
    canvas->viewport()->update();
}

// Enables the entries for compositions that may be placed as a layer in the shown one, going by
// the composition graph. The answer depends on which composition is shown, so it is worked out
// again on each switch and each time a composition is set up.
void OrvanthWindow::Private::update_comp_layer_actions()
{
    if ( !shown_composition || !current_document )
        return;
    auto allowed = current_document->comp_graph().possible_descendants(shown_composition, current_document.get());
    for ( QAction* action : menu_new_comp_layer->actions() )
    {
        // setup_composition stores the pointer as a plain QObject*, so it must be read back as
        // that type before the cast. An action without a composition is disabled.
        auto comp = qobject_cast<model::Composition*>(action->data().value<QObject*>());
        action->setEnabled(comp && comp != shown_composition
                           && std::find(allowed.begin(), allowed.end(), comp) != allowed.end());
    }
}

// Adds the stored state and the menu action for a composition, both at its list index, so that one
// index serves the list, the menu and `comp_selections`. The first state selects the first shape,
// or the composition itself when it has none.
void OrvanthWindow::Private::setup_composition(model::Composition* composition, int index)
{
    CompState state;
    if ( composition->shapes.size() > 0 )
    {
        state.selection.push_back(composition->shapes[0]);
        state.current = composition->shapes[0];
    }
    else
    {
        state.selection.push_back(composition);
        state.current = composition;
    }
    // An index equal to the size is valid and appends. Anything outside the range appends too:
    // with three states, both -1 and 5 become 3.
    if ( index < 0 || index > int(comp_selections.size()) )
        index = int(comp_selections.size());
    comp_selections.insert(comp_selections.begin() + index, std::move(state));

    menu_new_comp_layer->setEnabled(true);
    // The composition is the action's parent, so the action cannot outlive it. The action is also
    // the context of the two connections below, which end when it is deleted.
    auto action = new QAction(composition->instance_icon(), composition->object_name(), composition);
    action->setData(QVariant::fromValue(static_cast<QObject*>(composition)));
    auto actions = menu_new_comp_layer->actions();
    if ( index >= actions.size() )
        menu_new_comp_layer->addAction(action);
    else
        menu_new_comp_layer->insertAction(actions[index], action);
    QObject::connect(composition, &model::DocumentNode::name_changed, action,
                     [action, composition] { action->setText(composition->object_name()); });
    QObject::connect(composition, &model::VisualNode::docnode_group_color_changed, action,
                     [action, composition] { action->setIcon(composition->instance_icon()); });
    update_comp_layer_actions();
}

// Expects to be called while the list still holds the composition. The switch comes first because
// it looks up slots by list index; erasing the state earlier would shift the later slots and pair
// compositions with the wrong ones.
void OrvanthWindow::Private::on_remove_precomp(int index)
{
    const auto& comps = current_document->assets()->compositions->values;
    if ( index >= 0 && index < comps.size() && comps[index] == shown_composition )
    {
        // The list still holds the composition: show another one that stays. A removal
        // runs inside an undo command, which must not push one of its own, so the last
        // composition is left shown; the tab bar never removes it.
        if ( comps.size() > 1 )
        {
            // Picks the first composition that is not being removed: removing index 0 shows 1,
            // removing index 2 shows 0.
            int other = index == 0 ? 1 : 0;
            switch_composition(comps[other], other);
        }
    }
    auto actions = menu_new_comp_layer->actions();
    // Deleting a QAction also takes it out of its menu. Waiting for the parent to delete it would
    // not do, since an undo command can keep the removed composition alive.
    if ( index >= 0 && index < actions.size() )
        delete actions[index];
    if ( index >= 0 && index < int(comp_selections.size()) )
        comp_selections.erase(comp_selections.begin() + index);
}

model::Composition* OrvanthWindow::Private::current_composition() const
{
    return shown_composition;
}

} // namespace orvanth::gui
