// Bringing the content of another document into the open one, as one undo step: its
// assets, then either its shapes on top of the shown composition or a layer showing
// its main composition.

#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::gui {

namespace {

/// Moves every asset of one list into the same list of `target`, each through an undo command.
template<class List>
void move_assets(List* source, List* target, model::Document* document)
{
    using Asset = std::remove_pointer_t<decltype(source->values[0])>;
    while ( source->values.size() > 0 )
    {
        std::unique_ptr<Asset> asset = source->values.remove(0);
        asset->transfer(document);
        document->push_command(new command::AddObject<Asset>(&target->values, std::move(asset), -1));
    }
}

} // namespace

void OrvanthWindow::Private::paste_document(model::Document* source, const QString& macro_name, bool as_composition)
{
    model::Composition* target = shown_composition;
    if ( !current_document || !target || !source )
        return;
    model::Document* document = current_document.get();
    auto from = source->assets();
    auto to = document->assets();
    if ( from->compositions->values.size() == 0 )
        return;

    document->undo_stack().beginMacro(macro_name);
    move_assets(from->colors.get(), to->colors.get(), document);
    move_assets(from->images.get(), to->images.get(), document);
    move_assets(from->gradient_colors.get(), to->gradient_colors.get(), document);
    move_assets(from->gradients.get(), to->gradients.get(), document);
    move_assets(from->fonts.get(), to->fonts.get(), document);

    model::Composition* main = from->compositions->values[0];
    if ( as_composition )
    {
        int first_index = to->compositions->values.size();
        move_assets(from->compositions.get(), to->compositions.get(), document);
        auto comp = to->compositions->values[first_index];
        auto layer = std::make_unique<model::PreCompLayer>(document);
        layer->name.set(comp->name.get().isEmpty() ? source->filename() : comp->name.get());
        layer->composition.set_ref(comp);
        layer->size.set(QSizeF(comp->size()));
        document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
            &target->shapes, std::move(layer), -1));
    }
    else
    {
        while ( main->shapes.size() > 0 )
        {
            auto shape = main->shapes.remove(0);
            shape->transfer(document);
            document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
                &target->shapes, std::move(shape), -1));
        }
        // Compositions that the shapes show come along.
        while ( from->compositions->values.size() > 1 )
        {
            auto comp = from->compositions->values.remove(1);
            comp->transfer(document);
            document->push_command(new command::AddObject<model::Composition>(
                &to->compositions->values, std::move(comp), -1));
        }
    }
    document->undo_stack().endMacro();
}

} // namespace orvanth::gui
