#pragma once

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QVariant>

#include "io/binary_stream.hpp"
#include "io/rive/rive_object.hpp"

namespace orvanth::io::rive {

/// Writes the header, the property table and object records to a device open for writing.
class RiveSerializer
{
public:
    explicit RiveSerializer(QIODevice* device);
    ~RiveSerializer();
    RiveSerializer(const RiveSerializer&) = delete;
    RiveSerializer& operator=(const RiveSerializer&) = delete;

    void write_header(int major, int minor, quint64 file_id);
    void write_property_table(const QHash<quint64, PropertyType>& table);
    /// One record; the object must have a type.
    void write_object(const Object& object);
    void write_property_value(PropertyType type, const QVariant& value);

    /// Whether the device refused or cut short any write so far.
    bool failed() const { return failed_; }

private:
    void flush();

    QIODevice* device;
    /// One record at a time, handed to the device whole so that each write is checked once.
    QBuffer record;
    BinaryOutputStream out{&record};
    bool failed_ = false;
};

} // namespace orvanth::io::rive
