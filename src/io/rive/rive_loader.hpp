#pragma once

#include <QHash>
#include <QVariant>

#include <optional>
#include <vector>

#include "io/binary_stream.hpp"
#include "io/rive/rive_object.hpp"
#include "io/rive/type_system.hpp"

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::rive {

/**
 * Reads the property table and the object records of a file, from a stream placed
 * just after the header. Objects it returns point into its type system, so they
 * must not outlive it.
 */
class RiveLoader
{
public:
    RiveLoader(BinaryInputStream& stream, ImportExport* format);

    RiveLoader(const RiveLoader&) = delete;
    RiveLoader& operator=(const RiveLoader&) = delete;

    /**
     * The next record, or an object without a type when the record has an unknown type
     * or could not be read. A record of an unknown type is read to its end, so it still
     * takes its place among the ids of its artboard.
     */
    Object read_object();
    /// Every record up to the end, in file order, records that failed included.
    std::vector<Object> load_object_list();
    /// Builds the document from the records; false when the property table was unreadable.
    bool load_document(model::Document* document);

    QVariant read_property_value(PropertyType type);
    QString read_string_utf8();
    QByteArray read_raw_string();
    void skip_value(PropertyType type);

    const QHash<quint64, PropertyType>& extra_properties() const { return property_table; }
    /// Whether more records can be read: no stream error, data left, and the records still in step.
    bool can_read() const;

private:
    QHash<quint64, PropertyType> read_property_table();
    /**
     * The kind of a key the record's type does not have: by the file's table, then by
     * the key's kind anywhere in the type table (keys are unique); none when neither knows it.
     */
    std::optional<PropertyType> unknown_key_kind(quint64 key) const;
    void report_error(const QString& text) const;
    void report_warning(const QString& text) const;

    BinaryInputStream* stream;
    ImportExport* format;
    QHash<quint64, PropertyType> property_table;
    TypeSystem types;
    /// The values of the record being read.
    Object::Values values;
    /// The message for each type id met that the type table does not have.
    QHash<int, QString> unknown_type_texts;
    /// Set once a value of unknown length was met: the bytes after it are no record boundary.
    bool lost_step = false;
};

} // namespace orvanth::io::rive
