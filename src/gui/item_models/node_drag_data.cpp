/*
 * Encodes dragged document nodes as a run of UUIDs: each add_node appends one to the byte buffer
 * unless it is null or already written, and to_mime_data puts that buffer under the node MIME
 * type.
 */
#include "gui/item_models/node_drag_data.hpp"

#include <QMimeData>

namespace orvanth::gui::item_models {

QString node_mime_type()
{
    return QStringLiteral("application/x.orvanth-node-uuid");
}

DragEncoder::DragEncoder() : stream(&bytes, QIODevice::WriteOnly)
{
}

void DragEncoder::add_node(const model::DocumentNode* node)
{
    if ( !node )
        return;
    QUuid uuid = node->uuid.get();
    if ( written.contains(uuid) )
        return;
    written.insert(uuid);
    stream << uuid;
}

QMimeData* DragEncoder::to_mime_data() const
{
    auto mime = new QMimeData();
    mime->setData(node_mime_type(), bytes);
    return mime;
}

} // namespace orvanth::gui::item_models
