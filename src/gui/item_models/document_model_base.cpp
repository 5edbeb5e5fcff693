/*
 * Implements drag and drop of document nodes for the models built on it, which supply the mapping
 * between indexes and nodes. A drag encodes the nodes of the selected indexes; a hover and a drop
 * both go through cleaned_drop_position(), so a view is offered just what dropMimeData() would
 * also let past that check. The drop itself is carried out as undo commands pushed to the
 * document, not by editing rows here.
 */
#include "gui/item_models/document_model_base.hpp"

#include <QMimeData>

#include "gui/item_models/node_drag_data.hpp"
#include "model/command/base.hpp"
#include "model/command/structure_commands.hpp"
#include "model/shapes/shape_element.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::item_models {

// Compares ids and not indexes, so a cell in another column matches too if the model gives the
// whole row one id.
bool DocumentModelBase::lies_within(const QModelIndex& index, quintptr ancestor_id) const
{
    for ( QModelIndex above = index; above.isValid(); above = above.parent() )
        if ( above.internalId() == ancestor_id )
            return true;
    return false;
}

std::pair<model::VisualNode*, int> DocumentModelBase::drop_position(const QModelIndex& parent, int row, int) const
{
    return {visual_node(parent), row};
}

DocumentModelBase::DropTarget DocumentModelBase::cleaned_drop_position(
    const QMimeData* data, Qt::DropAction action, const QModelIndex& parent, int row, int column) const
{
    if ( !data || action != Qt::MoveAction || !document() || !data->hasFormat(node_mime_type()) )
        return {};

    auto [target, target_row] = drop_position(parent, row, column);
    if ( !target )
        return {};
    // A node without a shapes list cannot take layers; the cast then gives null and the drop is
    // refused.
    auto shapes = dynamic_cast<model::ShapeListProperty*>(target->get_property(QStringLiteral("shapes")));
    if ( !shapes || target->docnode_locked_recursive() )
        return {};

    // Views refuse drops onto what they drag themselves, but the layer dock and the
    // timeline tree share the format: a node dropped into itself would leave the tree.
    DragDecoder<model::DocumentNode> decoder(data->data(node_mime_type()), document());
    while ( model::DocumentNode* dragged = decoder.next() )
    {
        if ( dragged == target || target->is_descendant_of(dragged) )
            return {};
    }

    return {target, target_row, shapes};
}

QStringList DocumentModelBase::mimeTypes() const
{
    return {node_mime_type()};
}

QMimeData* DocumentModelBase::mimeData(const QModelIndexList& indexes) const
{
    if ( !document() )
        return nullptr;
    DragEncoder encoder;
    for ( const QModelIndex& index : indexes )
        encoder.add_node(node(index));
    return encoder.to_mime_data();
}

bool DocumentModelBase::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                        const QModelIndex& parent) const
{
    // The helper takes the parent before row and column, unlike the Qt signature.
    return cleaned_drop_position(data, action, parent, row, column).node;
}

bool DocumentModelBase::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent)
{
    DropTarget target = cleaned_drop_position(data, action, parent, row, column);
    if ( !target.node )
        return false;

    // Rows are shown last child first, so a drop row counts from the end of the list.
    const int count = target.node->docnode_child_count();
    // With three children, row 0 gives position 3, the end of the list and the top of the view,
    // and row 3 gives position 0. Row -1, a drop onto the node itself, also gives 3.
    const int position = target.row >= 0 && target.row <= count ? count - target.row : count;

    QByteArray bytes = data->data(node_mime_type());
    if ( bytes.isEmpty() )
        return false;
    // All elements are decoded before the first command runs, and an empty result returns before
    // an undo macro is opened.
    std::vector<model::ShapeElement*> elements = DragDecoder<model::ShapeElement>(bytes, document()).all();
    if ( elements.empty() )
        return false;

    command::UndoMacroGuard macro(tr("Move Layers"), document());
    for ( model::ShapeElement* element : elements )
        document()->push_command(new command::MoveObject(element, element->owner(), target.shapes, position));
    return true;
}

Qt::DropActions DocumentModelBase::supportedDropActions() const
{
    return Qt::MoveAction;
}

} // namespace orvanth::gui::item_models
