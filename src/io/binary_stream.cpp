/*
 * Reads and writes little-endian numbers and LEB128 integers. The reader takes all its bytes into
 * memory at the start and moves a pointer over them. A failed read returns zero or empty bytes and
 * sets an error that is never cleared, so a caller can read several values and check has_error()
 * once. The writer sends each value straight to the device and does not look at the results.
 */
#include "io/binary_stream.hpp"

#include <QtEndian>

#include <cstring>

namespace orvanth::io {

namespace {

constexpr int uint32_size = 4;
constexpr quint8 leb128_continue = 0x80;
constexpr quint8 leb128_payload = 0x7f;
constexpr int leb128_group_bits = 7;
constexpr int value_bits = 64;

} // namespace

BinaryInputStream::BinaryInputStream(QIODevice* device)
    : BinaryInputStream(device->readAll())
{}

BinaryInputStream::BinaryInputStream(QByteArray bytes)
    : data(std::move(bytes))
{
    // Our own copy: the pointers must not follow another owner's changes.
    data.detach();
    current = data.constData();
    end = current + data.size();
}

bool BinaryInputStream::eof() const
{
    return current >= end;
}

bool BinaryInputStream::has_error() const
{
    return error;
}

void BinaryInputStream::on_overflow()
{
    error = true;
}

qint64 BinaryInputStream::remaining() const
{
    return end - current;
}

quint8 BinaryInputStream::next()
{
    if ( eof() )
    {
        on_overflow();
        return 0;
    }
    return quint8(*current++);
}

QByteArray BinaryInputStream::read(qint64 n)
{
    // Compare with what remains rather than moving the pointer first: n comes from the file.
    if ( n < 0 || n > remaining() )
    {
        on_overflow();
        return {};
    }
    QByteArray bytes(current, n);
    current += n;
    return bytes;
}

quint32 BinaryInputStream::read_uint32_le()
{
    // With fewer than four bytes left, none is consumed. Otherwise the lowest byte comes first: 01
    // 02 00 00 reads as 513.
    if ( remaining() < uint32_size )
    {
        on_overflow();
        return 0;
    }
    quint32 value = qFromLittleEndian<quint32>(current);
    current += uint32_size;
    return value;
}

float BinaryInputStream::read_float32_le()
{
    if ( remaining() < uint32_size )
    {
        on_overflow();
        return 0;
    }
    quint32 bits = read_uint32_le();
    float value;
    // Copying the bits is the defined way to reinterpret them; reading through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Each byte carries seven bits, lowest group first, and its top bit says whether another follows:
// AC 02 gives 44 + (2 << 7) = 300.
quint64 BinaryInputStream::read_uint_leb128()
{
    if ( eof() )
    {
        on_overflow();
        return 0;
    }

    // After an earlier error the value is not decoded, but one byte is still taken, so a loop that
    // runs until eof() comes to an end.
    if ( error )
    {
        next();
        return 0;
    }

    quint64 result = 0;
    int shift = 0;
    // Set when a payload bit would fall off the top: at the tenth byte shift is 63, so only a
    // payload of 0 or 1 fits.
    bool overflow = false;
    while ( true )
    {
        quint64 payload = quint8(*current++) & leb128_payload;
        bool more = quint8(current[-1]) & leb128_continue;

        // Groups past 64 bits may only pad with zeros; shifting by 64 or more is undefined.
        if ( shift >= value_bits )
            overflow |= payload != 0;
        else if ( shift > 0 && (payload >> (value_bits - shift)) != 0 )
            overflow = true;
        if ( shift < value_bits )
            result |= payload << shift;

        if ( !more )
            break;

        shift += leb128_group_bits;
        // The last byte promised another one, so the number is cut short and the part read so far
        // is discarded.
        if ( eof() )
        {
            on_overflow();
            return 0;
        }
    }

    // Reported only after the final byte, which leaves the pointer behind the whole number.
    if ( overflow )
    {
        on_overflow();
        return 0;
    }
    return result;
}

BinaryOutputStream::BinaryOutputStream(QIODevice* device)
    : device(device)
{}

void BinaryOutputStream::write(const QByteArray& bytes)
{
    device->write(bytes);
}

void BinaryOutputStream::write_byte(quint8 byte)
{
    device->putChar(char(byte));
}

void BinaryOutputStream::write_uint32_le(quint32 value)
{
    char bytes[uint32_size];
    qToLittleEndian(value, bytes);
    device->write(bytes, uint32_size);
}

void BinaryOutputStream::write_float32_le(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    write_uint32_le(bits);
}

void BinaryOutputStream::write_uint_leb128(quint64 value)
{
    // 300 goes out as AC, its low seven bits with the continue bit, then 02. Values below 128,
    // zero included, skip the loop and take one byte.
    while ( value >= leb128_continue )
    {
        write_byte(quint8((value & leb128_payload) | leb128_continue));
        value >>= leb128_group_bits;
    }
    write_byte(quint8(value));
}

} // namespace orvanth::io
