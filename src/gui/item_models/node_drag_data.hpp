#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QSet>
#include <QUuid>

#include "model/document.hpp"
#include "model/document_node.hpp"

class QMimeData;

namespace orvanth::gui::item_models {

/// The MIME type of dragged document nodes: their UUIDs, 16 bytes each, nothing else.
QString node_mime_type();

/// Writes the node drag format, each node once.
class DragEncoder
{
public:
    DragEncoder();

    void add_node(const model::DocumentNode* node);
    const QByteArray& data() const { return bytes; }
    /// A new MIME object holding the data, owned by the caller.
    QMimeData* to_mime_data() const;

private:
    QByteArray bytes;
    QDataStream stream;
    QSet<QUuid> written;
};

/// Reads the node drag format back as the nodes of one document of type @p T,
/// skipping UUIDs that name nothing there or a node of another type.
template<class T>
class DragDecoder
{
public:
    DragDecoder(const QByteArray& data, model::Document* document)
        : bytes(data), stream(&bytes, QIODevice::ReadOnly), document(document)
    {}

    /// The next node, or null at the end of the data.
    T* next()
    {
        while ( document && !stream.atEnd() )
        {
            QUuid uuid;
            stream >> uuid;
            if ( stream.status() != QDataStream::Ok )
                return nullptr;
            if ( T* node = qobject_cast<T*>(document->find_by_uuid(uuid)) )
                return node;
        }
        return nullptr;
    }

    std::vector<T*> all()
    {
        std::vector<T*> nodes;
        while ( T* node = next() )
            nodes.push_back(node);
        return nodes;
    }

private:
    QByteArray bytes;
    QDataStream stream;
    model::Document* document;
};

} // namespace orvanth::gui::item_models
