// Fuzz target for the GPMF stream walker and the MP4 metadata-track source.
// The first input byte picks the layer: even bytes feed the rest to the walker
// as one payload, odd bytes write it to a file and open that as an MP4.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gpmf/gpmf_key.hpp"
#include "gpmf/gpmf_stream.hpp"
#include "gpmf/mp4_source.hpp"

namespace {

// Keeps one input from asking for more memory than the fuzzer allows.
constexpr std::uint64_t max_values = 1 << 20;
constexpr std::uint32_t max_payloads = 64;

void walk_payload(const std::uint8_t* data, std::uint32_t size)
{
    GPMF_stream state;
    if ( GPMF_Init(&state, data, size) != GPMF_OK )
        return;
    const std::uint32_t keys[] = {gpmf_key("GPS5"), gpmf_key("GPS9"), gpmf_key("GPRI"), gpmf_key("GPSF"),
                                  gpmf_key("GPSP"), gpmf_key("GPSU"), gpmf_key("SCAL"), gpmf_key("STRM")};
    for ( std::uint32_t key : keys )
    {
        GPMF_ResetState(&state);
        for ( int found = 0; found < 256 && GPMF_FindNext(&state, key, GPMF_RECURSE_LEVELS) == GPMF_OK; found++ )
        {
            std::uint64_t samples = GPMF_Repeat(&state);
            std::uint64_t elements = GPMF_ElementsInStruct(&state);
            (void)GPMF_RawData(&state);
            if ( samples * elements == 0 || samples * elements > max_values )
                continue;
            std::vector<double> doubles(samples * elements);
            GPMF_ScaledData(&state, doubles.data(), std::uint32_t(doubles.size() * sizeof(double)), 0,
                            std::uint32_t(samples), 'd');
            std::vector<std::int32_t> ints(samples * elements);
            GPMF_ScaledData(&state, ints.data(), std::uint32_t(ints.size() * sizeof(std::int32_t)), 0,
                            std::uint32_t(samples), 'l');
        }
    }
}

void open_mp4(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "gpmf_mp4_fuzzer." + std::to_string(getpid()) + ".mp4";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if ( !file )
        return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Mp4Source* source = OpenMP4Source(path.c_str(), gpmf_key("meta"), gpmf_key("gpmd"));
    if ( source )
    {
        (void)GetDuration(source);
        std::uint32_t* buffer = nullptr;
        std::uint32_t payloads = GetNumberPayloads(source);
        for ( std::uint32_t i = 0; i < payloads && i < max_payloads; i++ )
        {
            std::uint32_t payload_size = GetPayloadSize(source, i);
            double in, out;
            GetPayloadTime(source, i, &in, &out);
            buffer = GetPayload(source, buffer, i);
            if ( buffer )
                walk_payload(reinterpret_cast<const std::uint8_t*>(buffer), payload_size);
        }
        FreePayload(buffer);
        CloseSource(source);
    }
    std::remove(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if ( size < 1 )
        return 0;
    if ( data[0] % 2 == 0 )
    {
        // A copy of exactly the payload's size, so that any overread is caught.
        std::vector<std::uint8_t> payload(data + 1, data + size);
        walk_payload(payload.data(), std::uint32_t(payload.size()));
    }
    else
    {
        open_mp4(data + 1, size - 1);
    }
    return 0;
}
