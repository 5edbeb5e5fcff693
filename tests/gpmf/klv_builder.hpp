#pragma once

// Builds GPMF payloads byte by byte for the tests: a KLV entry is the key, a type
// character, a structure size, a big-endian 16-bit repeat count and the data,
// padded to 32 bits; containers (type 0) hold further entries.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvanth::test::gpmf {

using Bytes = std::vector<std::uint8_t>;

inline void put_be(Bytes& out, std::uint64_t value, int size)
{
    for ( int i = size - 1; i >= 0; i-- )
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// One entry with raw data; the header is written as given, so sizes can lie.
inline Bytes klv_raw(const char* key, char type, std::uint8_t struct_size, std::uint16_t repeat,
                     const Bytes& data, bool pad = true)
{
    Bytes out(key, key + 4);
    out.push_back(std::uint8_t(type));
    out.push_back(struct_size);
    put_be(out, repeat, 2);
    out.insert(out.end(), data.begin(), data.end());
    while ( pad && out.size() % 4 )
        out.push_back(0);
    return out;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for ( const Bytes& part : parts )
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A container whose size is that of its contents.
inline Bytes nest(const char* key, std::initializer_list<Bytes> children)
{
    Bytes data = concat(children);
    Bytes out(key, key + 4);
    out.push_back(0);
    out.push_back(1);
    put_be(out, data.size(), 2);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline Bytes devc(std::initializer_list<Bytes> children) { return nest("DEVC", children); }
inline Bytes strm(std::initializer_list<Bytes> children) { return nest("STRM", children); }

inline int type_bytes(char type)
{
    switch ( type )
    {
        case 'b': case 'B': case 'c': return 1;
        case 's': case 'S': return 2;
        case 'l': case 'L': case 'f': case 'q': return 4;
        default: return 8;
    }
}

// Integer-typed samples: `values` holds samples × elements values in order.
inline Bytes klv_ints(const char* key, char type, int elements, std::initializer_list<std::int64_t> values)
{
    Bytes data;
    for ( std::int64_t v : values )
        put_be(data, std::uint64_t(v), type_bytes(type));
    int samples = elements ? int(values.size()) / elements : 0;
    return klv_raw(key, type, std::uint8_t(elements * type_bytes(type)), std::uint16_t(samples), data);
}

inline Bytes klv_doubles(const char* key, int elements, std::initializer_list<double> values)
{
    Bytes data;
    for ( double v : values )
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof(bits));
        put_be(data, bits, 8);
    }
    int samples = elements ? int(values.size()) / elements : 0;
    return klv_raw(key, 'd', std::uint8_t(elements * 8), std::uint16_t(samples), data);
}

inline Bytes klv_text(const char* key, char type, const std::string& text)
{
    return klv_raw(key, type, std::uint8_t(text.size()), 1, Bytes(text.begin(), text.end()));
}

} // namespace orvanth::test::gpmf
