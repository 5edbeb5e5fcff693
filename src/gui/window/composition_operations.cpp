// New compositions, precomposing selected objects, and layers that show a composition.

#include "gui/window/canvas_place.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/structure_commands.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::init_composition_actions()
{
    QObject::connect(action_new_precomp, &QAction::triggered, parent, [this] { add_composition(); });
    QObject::connect(action_new_precomp_selection, &QAction::triggered, parent, [this] {
        if ( shown_composition )
            objects_to_new_composition(shown_composition, cleaned_selection(), &shown_composition->shapes, -1);
    });
    QObject::connect(menu_new_comp_layer, &QMenu::triggered, parent, [this](QAction* action) {
        layer_new_comp_action(action);
    });
}

// The new composition takes its frame range, frame rate and size from the shown one, so without a
// shown composition there is nothing to copy and the call does nothing.
void OrvanthWindow::Private::add_composition()
{
    if ( !current_document || !shown_composition )
        return;
    model::Document* document = current_document.get();
    auto comp = std::make_unique<model::Composition>(document);
    comp->animation->first_frame.set(shown_composition->animation->first_frame.get());
    comp->animation->last_frame.set(shown_composition->animation->last_frame.get());
    comp->fps.set(shown_composition->fps.get());
    comp->width.set(shown_composition->width.get());
    comp->height.set(shown_composition->height.get());

    auto layer = std::make_unique<model::Layer>(document);
    document->set_best_name(layer.get(), QString());
    // Whole-number halves, unlike a new layer in a shown composition.
    QPointF centre(comp->width.get() / 2, comp->height.get() / 2);
    // With anchor and position equal, the layer's content is not shifted, and rotation and scale
    // work about the centre. A size of 1921 by 1080 gives (960, 540).
    layer->transform->anchor_point.set(centre);
    layer->transform->position.set(centre);
    // Set up directly, without undo commands: the composition is not in the document yet, and the
    // single AddObject below brings it in, or takes it out, with its layer inside.
    comp->shapes.insert(std::move(layer));
    document->set_best_name(comp.get(), QString());

    auto list = &document->assets()->compositions->values;
    document->push_command(new command::AddObject<model::Composition>(list, std::move(comp), list->size()));
    tab_bar->setCurrentIndex(tab_bar->count() - 1);
    // A tab bar that has not made the new tab yet still shows the new composition.
    model::Composition* added = (*list)[list->size() - 1];
    if ( shown_composition != added )
        switch_composition(added, list->size() - 1);
}

void OrvanthWindow::Private::objects_to_new_composition(model::Composition* source,
    const std::vector<model::VisualNode*>& objects, model::ShapeListProperty* layer_parent, int layer_index)
{
    if ( objects.empty() || !current_document || !source )
        return;
    model::Document* document = current_document.get();
    auto list = &document->assets()->compositions->values;
    // Taken before the composition is added, when the size equals the index it will get: with two
    // compositions in the list, the new one lands at index 2.
    int new_index = list->size();
    // Adding the composition, the moves, the corrections of the keeper and the new layer are all
    // pushed while the guard lives, and so form one undo step.
    command::UndoMacroGuard guard(gui::OrvanthWindow::tr("New Composition from Selection"), document);

    auto owned = std::make_unique<model::Composition>(document);
    // Ownership goes to the AddObject command below; this plain pointer is what the rest of the
    // method uses to reach the composition.
    model::Composition* new_comp = owned.get();
    new_comp->width.set(source->width.get());
    new_comp->height.set(source->height.get());
    new_comp->fps.set(source->fps.get());
    new_comp->animation->first_frame.set(source->animation->first_frame.get());
    new_comp->animation->last_frame.set(source->animation->last_frame.get());
    // A single object with a name lends it to the composition; several objects, or one without a
    // name, get a generated name.
    if ( objects.size() == 1 && !objects[0]->name.get().isEmpty() )
        new_comp->name.set(objects[0]->name.get());
    else
        document->set_best_name(new_comp, QString());
    document->push_command(new command::AddObject<model::Composition>(list, std::move(owned), list->size()));

    // What came out of a transformed group keeps its place where the new layer shows it.
    PlaceKeeper keeper;
    // Noting and moving are separate passes because keep() has to measure a shape while it is
    // still in its old list; no shape moves until all are noted.
    for ( auto object : objects )
        if ( auto shape = qobject_cast<model::ShapeElement*>(object) )
            keeper.keep(shape, layer_parent);
    // Each shape is appended, with the size read anew every time, so the first goes to 0, the
    // second to 1, and the order of objects is kept. Objects that are not shapes, or have no
    // owning list, stay where they are.
    for ( auto object : objects )
        if ( auto shape = qobject_cast<model::ShapeElement*>(object) )
            if ( shape->owner() )
                document->push_command(new command::MoveObject(shape, shape->owner(), &new_comp->shapes,
                                                               new_comp->shapes.size()));
    keeper.apply(document);

    // Selection states run parallel to the composition list, and the new composition went in at
    // its end, so the last state is taken as its own. objects[0] exists because an empty list
    // returned at the top.
    if ( !comp_selections.empty() )
    {
        auto& state = comp_selections.back();
        state.current = objects[0];
        state.selection.assign(objects.begin(), objects.end());
    }

    auto layer = std::make_unique<model::PreCompLayer>(document);
    layer->composition.set_ref(new_comp);
    layer->size.set(QSizeF(new_comp->width.get(), new_comp->height.get()));
    document->set_best_name(layer.get(), QString());
    model::PreCompLayer* raw = layer.get();
    document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
        layer_parent, std::move(layer), layer_index));

    switch_composition(new_comp, new_index);

    // Back in the source composition, the new layer is selected in place of the objects that left
    // it. The source is found by pointer, and both sizes bound the loop, as there may be fewer
    // states than compositions. This runs after the switch, so it replaces whatever selection the
    // switch left there.
    for ( int i = 0; i < list->size() && i < int(comp_selections.size()); i++ )
    {
        if ( (*list)[i] == source )
        {
            comp_selections[i].selection = {raw};
            comp_selections[i].current = raw;
        }
    }
}

void OrvanthWindow::Private::shape_to_composition(model::ShapeElement* shape)
{
    if ( !shape || !shape->docnode_parent() )
        return;
    model::Composition* source = nullptr;
    // Climbs from the direct parent and stops at the nearest composition, however many groups or
    // layers lie between.
    for ( auto node = shape->docnode_parent(); node && !source; node = node->docnode_parent() )
        source = qobject_cast<model::Composition*>(node);
    if ( !source || !shape->owner() )
        return;
    // The list and position are read before the call moves the shape, so the new layer takes its
    // place: a shape at position 2 of a group is replaced by a layer at position 2 of that group.
    objects_to_new_composition(source, {shape}, shape->owner(), shape->owner()->position_of(shape));
}

void OrvanthWindow::Private::layer_new_comp_action(QAction* action)
{
    // An action without a composition in its data yields null here and is ignored.
    if ( auto comp = qobject_cast<model::Composition*>(action->data().value<QObject*>()) )
        parent->layer_new_comp(comp);
}

} // namespace orvanth::gui
