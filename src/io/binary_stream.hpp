#pragma once

#include <QByteArray>
#include <QIODevice>

namespace orvanth::io {

/**
 * Reads little-endian primitives from an in-memory copy of the data.
 *
 * A read that cannot be satisfied sets a sticky error flag and yields 0 or an empty
 * array, so callers check has_error() once after a group of reads.
 */
class BinaryInputStream
{
public:
    /// Reads everything the device still holds.
    explicit BinaryInputStream(QIODevice* device);
    explicit BinaryInputStream(QByteArray data);

    BinaryInputStream(const BinaryInputStream&) = delete;
    BinaryInputStream& operator=(const BinaryInputStream&) = delete;

    bool eof() const;
    bool has_error() const;
    void on_overflow();

    /// The next byte (0-255), or 0 with the error flag at the end.
    quint8 next();
    /// @p n bytes, or an empty array with the error flag (and no move) when fewer remain or n < 0.
    QByteArray read(qint64 n);
    quint32 read_uint32_le();
    float read_float32_le();
    /**
     * An unsigned LEB128 value. A value cut off by the end of the data, or one with bits
     * beyond 64, reads as 0 and sets the error flag.
     */
    quint64 read_uint_leb128();
    /// The bytes left to read.
    qint64 remaining() const;

private:
    QByteArray data;
    const char* current = nullptr;
    const char* end = nullptr;
    bool error = false;
};

/// Writes little-endian primitives straight to a device; a failing device keeps its own error.
class BinaryOutputStream
{
public:
    explicit BinaryOutputStream(QIODevice* device);

    void write(const QByteArray& bytes);
    void write_byte(quint8 byte);
    void write_uint32_le(quint32 value);
    void write_float32_le(float value);
    void write_uint_leb128(quint64 value);

private:
    QIODevice* device;
};

} // namespace orvanth::io
