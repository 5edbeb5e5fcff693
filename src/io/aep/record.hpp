#pragma once

#include <cstring>

#include <QByteArray>

#include "io/aep/riff.hpp"

namespace orvanth::io::aep {

/// A fixed-layout record read at byte offsets in its chunk's byte order. Reads past
/// its end fail with "Not enough data"; `has` tells whether optional trailing fields
/// are there, as record sizes vary between versions of the program.
class Record
{
public:
    Record() = default;
    Record(QByteArray data, Endianness endian) : data(std::move(data)), endian(endian) {}
    explicit Record(const RiffChunk& chunk) : data(chunk.data()), endian(chunk.reader.endian) {}

    int size() const { return int(data.size()); }
    bool has(qint64 offset, qint64 n) const { return offset >= 0 && n >= 0 && offset + n <= data.size(); }

    quint64 uint(qint64 offset, int n) const
    {
        if ( !has(offset, n) )
            throw_not_enough_data();
        quint64 value = 0;
        for ( int i = 0; i < n; i++ )
        {
            const qint64 index = endian == Endianness::Big ? offset + i : offset + n - 1 - i;
            value = (value << 8) | quint8(data[index]);
        }
        return value;
    }
    quint8 u8(qint64 offset) const { return quint8(uint(offset, 1)); }
    quint16 u16(qint64 offset) const { return quint16(uint(offset, 2)); }
    quint32 u32(qint64 offset) const { return quint32(uint(offset, 4)); }
    qint32 s32(qint64 offset) const { return qint32(u32(offset)); }
    float f32(qint64 offset) const
    {
        const quint32 bits = u32(offset);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    double f64(qint64 offset) const
    {
        const quint64 bits = uint(offset, 8);
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    }
    /// A text field of @p n bytes up to its first NUL.
    QString utf8_nul(qint64 offset, qint64 n) const
    {
        if ( !has(offset, n) )
            throw_not_enough_data();
        const QByteArray field = data.mid(offset, n);
        const int nul = field.indexOf('\0');
        return QString::fromUtf8(nul == -1 ? field : field.left(nul));
    }
    Record slice(qint64 offset, qint64 n) const
    {
        if ( !has(offset, n) )
            throw_not_enough_data();
        return Record(data.mid(offset, n), endian);
    }

    QByteArray data;
    Endianness endian = Endianness::Big;
};

} // namespace orvanth::io::aep
