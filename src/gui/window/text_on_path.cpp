// Making the selected texts follow a selected shape, and letting them go again.

#include "gui/graphics/document_scene.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/command/base.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/styler.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::gui {

// Appends the texts in the group and its nested groups, depth first in shape order, and tells
// whether this group added one; texts already in the list do not count. For a group holding text
// A, a group with text B, and a rectangle, it appends A then B and returns true.
bool get_text(model::Group* group, std::vector<model::TextShape*>& texts)
{
    bool found = false;
    for ( const auto& shape : group->shapes )
    {
        if ( auto text = qobject_cast<model::TextShape*>(shape.get()) )
        {
            texts.push_back(text);
            found = true;
        }
        else if ( auto inner = qobject_cast<model::Group*>(shape.get()) )
        {
            // The call stands left of the `||` on purpose: the other way round, a text found
            // earlier would short-circuit it and the inner group's texts would be missed.
            found = get_text(inner, texts) || found;
        }
    }
    return found;
}

namespace {

// Sets one path on all the texts, or clears it when `path` is null. The guard spans the loop, so a
// single undo reverts every text together.
void set_paths(model::Document* document, const QString& undo_text, const std::vector<model::TextShape*>& texts,
               model::ShapeElement* path)
{
    command::UndoMacroGuard guard(undo_text, document);
    for ( model::TextShape* text : texts )
        text->path.set_undoable(QVariant::fromValue(path));
}

} // namespace

void OrvanthWindow::Private::text_put_on_path()
{
    if ( !current_document || !scene() )
        return;
    std::vector<model::TextShape*> texts;
    model::ShapeElement* path = nullptr;
    for ( model::VisualNode* node : scene()->selection() )
    {
        // The order of the tests matters, since texts and groups are shapes too. A group with
        // texts in it is used up by get_text, which fills the list as part of the condition; a
        // group without any goes on to the last test and can become the path.
        if ( auto text = qobject_cast<model::TextShape*>(node) )
        {
            texts.push_back(text);
        }
        else if ( auto group = qobject_cast<model::Group*>(node); group && get_text(group, texts) )
        {
            // A group of texts brings its texts; it is not what they follow.
        }
        else if ( auto shape = qobject_cast<model::ShapeElement*>(node);
                  shape && !qobject_cast<model::Image*>(node) && !qobject_cast<model::PreCompLayer*>(node) &&
                  !qobject_cast<model::Styler*>(node) )
        {
            // The last suitable shape in the selection wins: with a rectangle and then an ellipse
            // selected, the texts follow the ellipse.
            path = shape;
        }
    }
    // Leaves before the macro is opened, so an incomplete selection adds no undo step.
    if ( texts.empty() || !path )
        return;
    set_paths(current_document.get(), gui::OrvanthWindow::tr("Put text on path"), texts, path);
}

// Only texts count here, selected directly or through a group; other selected shapes are ignored.
void OrvanthWindow::Private::text_remove_from_path()
{
    if ( !current_document || !scene() )
        return;
    std::vector<model::TextShape*> texts;
    for ( model::VisualNode* node : scene()->selection() )
    {
        if ( auto text = qobject_cast<model::TextShape*>(node) )
            texts.push_back(text);
        else if ( auto group = qobject_cast<model::Group*>(node) )
            get_text(group, texts);
    }
    if ( texts.empty() )
        return;
    set_paths(current_document.get(), gui::OrvanthWindow::tr("Remove text from path"), texts, nullptr);
}

} // namespace orvanth::gui
