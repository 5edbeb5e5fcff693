#pragma once

// Synthetic camera payloads and recordings for the end-to-end tests.

#include <cstdint>
#include <string>
#include <vector>

#include "gpmf/klv_builder.hpp"
#include "gpmf/mp4_writer.hpp"

namespace orvanth::test::recording {

using gpmf::Bytes;

// Positions are written as degrees × 1e7, altitude as metres × 1000.
struct Position
{
    double latitude;
    double longitude;
    double altitude;
};

struct GpsPayload
{
    std::vector<Position> samples;
    // Records left out when negative or empty.
    std::int64_t fix = 3;
    std::int64_t precision = 154;
    std::string utc;          // "yymmddhhmmss.sss"
    bool precision_first = false;
    int elements = 5;         // elements of the GPS5 record
};

inline std::int64_t scaled(double value, double scale) { return std::int64_t(value * scale + (value < 0 ? -0.5 : 0.5)); }

// A GPS stream as a camera writes it: fix, UTC time, precision, scale, samples.
inline Bytes gps5_stream(const GpsPayload& p)
{
    Bytes stream;
    auto add = [&stream](const Bytes& b) { stream.insert(stream.end(), b.begin(), b.end()); };
    Bytes fix = gpmf::klv_ints("GPSF", 'L', 1, {p.fix});
    Bytes precision = gpmf::klv_ints("GPSP", 'S', 1, {p.precision});
    if ( p.precision_first && p.precision >= 0 )
        add(precision);
    if ( p.fix >= 0 )
        add(fix);
    if ( !p.utc.empty() )
        add(gpmf::klv_text("GPSU", 'U', p.utc));
    if ( !p.precision_first && p.precision >= 0 )
        add(precision);
    Bytes scal = gpmf::klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000, 1000, 100, 1, 1, 1, 1});
    scal.resize(8 + 4 * std::size_t(p.elements));
    scal[7] = std::uint8_t(p.elements);
    add(scal);
    Bytes data;
    for ( const Position& s : p.samples )
    {
        std::int64_t values[] = {scaled(s.latitude, 1e7), scaled(s.longitude, 1e7), scaled(s.altitude, 1000), 0, 0};
        for ( int e = 0; e < p.elements; e++ )
            gpmf::put_be(data, std::uint64_t(e < 5 ? values[e] : 0), 4);
    }
    add(gpmf::klv_raw("GPS5", 'l', std::uint8_t(4 * p.elements), std::uint16_t(p.samples.size()), data));
    return gpmf::nest("STRM", {stream});
}

struct Gps9Sample
{
    Position position;
    double days = 0;    // since 2000-01-01
    double seconds = 0; // since midnight
    int fix = 3;
};

inline Bytes gps9_stream(const std::vector<Gps9Sample>& samples, std::int64_t fix = 0, int elements = 9)
{
    Bytes data;
    for ( const Gps9Sample& s : samples )
    {
        std::int64_t values[] = {scaled(s.position.latitude, 1e7), scaled(s.position.longitude, 1e7),
                                 scaled(s.position.altitude, 1000), 0, 0, std::int64_t(s.days),
                                 scaled(s.seconds, 1000), 100, s.fix};
        for ( int e = 0; e < elements; e++ )
            gpmf::put_be(data, std::uint64_t(values[e]), 4);
    }
    Bytes scal = gpmf::klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000, 1000, 100, 1, 1000, 100, 1});
    scal.resize(8 + 4 * std::size_t(elements));
    scal[7] = std::uint8_t(elements);
    // A negative fix leaves the record out.
    Bytes stream = gpmf::concat({fix >= 0 ? gpmf::klv_ints("GPSF", 'L', 1, {fix}) : Bytes{}, scal,
                                 gpmf::klv_raw("GPS9", 'l', std::uint8_t(4 * elements),
                                               std::uint16_t(samples.size()), data)});
    return gpmf::nest("STRM", {stream});
}

// The raw receiver stream of GoPro's drone: no fix or precision record, and a
// complex GPRI record of time, position, two distances, speed, track and two bytes
// ("JlllSSSSBB"). A shorter `type` makes a record of another shape.
inline Bytes drone_gpri_stream(const std::vector<Position>& samples, const std::string& type = "JlllSSSSBB")
{
    const std::int64_t scales[] = {1000000, 10000000, 10000000, 1000, 100, 100, 100, 100, 1, 1};
    Bytes data;
    int struct_size = 0;
    for ( std::size_t i = 0; i < samples.size(); i++ )
    {
        const Position& s = samples[i];
        std::int64_t values[] = {std::int64_t(1000000 * (i + 1)), scaled(s.latitude, 1e7), scaled(s.longitude, 1e7),
                                 scaled(s.altitude, 1000), 250, 300, 125, 9000, 3, 11};
        struct_size = 0;
        for ( std::size_t e = 0; e < type.size(); e++ )
        {
            const int size = gpmf::type_bytes(type[e]);
            gpmf::put_be(data, std::uint64_t(values[e]), size);
            struct_size += size;
        }
    }
    if ( samples.empty() )
        for ( char t : type )
            struct_size += gpmf::type_bytes(t);
    Bytes scal;
    for ( std::size_t e = 0; e < type.size(); e++ )
        gpmf::put_be(scal, std::uint64_t(scales[e]), 4);
    return gpmf::nest("STRM", {gpmf::concat({gpmf::klv_text("TYPE", 'c', type),
                                             gpmf::klv_raw("SCAL", 'l', 4, std::uint16_t(type.size()), scal),
                                             gpmf::klv_raw("GPRI", '?', std::uint8_t(struct_size),
                                                           std::uint16_t(samples.size()), data)})});
}

inline Bytes payload(std::initializer_list<Bytes> streams)
{
    Bytes device = gpmf::klv_text("DVNM", 'c', "Camera");
    for ( const Bytes& s : streams )
        device.insert(device.end(), s.begin(), s.end());
    return gpmf::devc({device});
}

// `count` positions starting at `first`, a step apart.
inline std::vector<Position> line(Position first, int count, double step = 0.0001)
{
    std::vector<Position> out;
    for ( int i = 0; i < count; i++ )
        out.push_back({first.latitude + i * step, first.longitude - i * step, first.altitude + i});
    return out;
}

// Seconds since 1904 of a time given in seconds since 1970.
inline std::uint64_t mp4_time(std::uint64_t unix_seconds) { return unix_seconds + gpmf::mp4_epoch_offset; }

inline bool write_recording(const std::string& path, const std::vector<Bytes>& payloads,
                            std::uint64_t unix_creation, std::uint32_t payload_ms = 1000)
{
    gpmf::Mp4Spec spec;
    spec.payloads = payloads;
    spec.timing = {{std::uint32_t(payloads.size()), payload_ms}};
    spec.creation_time = mp4_time(unix_creation);
    return gpmf::write_mp4(path, spec);
}

} // namespace orvanth::test::recording
