#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "app/log/log_line.hpp"

class QMimeData;

namespace orvanth::model {
class Composition;
class Document;
class DocumentNode;
} // namespace orvanth::model

namespace orvanth::io::mime {

/// Pasted content: a stand-alone document whose first composition holds the pasted nodes.
class DeserializedData
{
public:
    DeserializedData();
    DeserializedData(DeserializedData&& other) noexcept;
    DeserializedData& operator=(DeserializedData&& other) noexcept;
    DeserializedData(const DeserializedData&) = delete;
    DeserializedData& operator=(const DeserializedData&) = delete;
    ~DeserializedData();

    /// Replaces the document by a new one holding one empty composition.
    void initialize_data();
    /// Without a document or without pasted shapes; pasted assets alone count as empty.
    bool empty() const;

    std::unique_ptr<model::Document> document;
    /// Owned by the document; receives the pasted shapes.
    model::Composition* composition = nullptr;
};

/// Turns selected nodes into clipboard bytes under its MIME types, and, for most
/// forms, such bytes back into a stand-alone document.
class MimeSerializer
{
public:
    virtual ~MimeSerializer() = default;

    /// Identifier used by the clipboard settings.
    virtual QString slug() const = 0;
    virtual QString name() const = 0;
    /// The types written and read, the preferred first.
    virtual QStringList mime_types() const = 0;
    virtual QByteArray serialize(const std::vector<model::DocumentNode*>& nodes) const = 0;
    virtual DeserializedData deserialize(const QByteArray& data) const;
    virtual bool can_deserialize() const = 0;
    /// Stores the same serialised bytes under every type of mime_types().
    virtual void to_mime_data(QMimeData& out, const std::vector<model::DocumentNode*>& nodes) const;

    /// The data of the first of mime_types() that @p data offers; empty when it
    /// offers none or when this form does not paste.
    DeserializedData from_mime_data(const QMimeData& data) const;

protected:
    /// To the application log, with the slug as source.
    void message(const QString& text, app::log::Severity severity = app::log::Warning) const;
};

} // namespace orvanth::io::mime
