// Writes the fuzzer's starting inputs: camera-like payloads and small MP4 files
// in each layout, each prefixed with the byte that selects its layer.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "gpmf/klv_builder.hpp"
#include "gpmf/mp4_writer.hpp"

using namespace orvanth::test::gpmf;

namespace {

// The two streams take different decoding routes: GPS5 is plain 'l' values with one SCAL divisor
// each, while GPRI is a '?' record that can only be split by its TYPE. That string stands for 8 +
// 3×4 + 4×2 + 2×1 = 30 bytes, the structure size given to the record, and its ten letters match
// the ten SCAL values, so the three must change together.
Bytes gps_payload()
{
    return devc({klv_text("DVNM", 'c', "Camera"),
                 strm({klv_ints("GPSF", 'L', 1, {3}), klv_text("GPSU", 'U', "191118234514.000"),
                       klv_ints("GPSP", 'S', 1, {154}), klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000, 1000, 100}),
                       klv_ints("GPS5", 'l', 5, {331267700, -1173273440, -22959, 1234, 567})}),
                 strm({klv_text("TYPE", 'c', "JlllSSSSBB"), klv_ints("SCAL", 'l', 1, {1, 10000000, 10000000, 1000, 1, 1, 1, 1, 1, 1}),
                       klv_raw("GPRI", '?', 30, 1, Bytes(30, 1))})});
}

void save(const std::string& path, std::uint8_t mode, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.put(char(mode));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    if ( argc != 2 )
        return 2;
    const std::string dir = argv[1];
    save(dir + "/payload", 0, gps_payload());
    int n = 0;
    // The bits of layout pick the options: 0 sets none, 1 puts moov first, 2 uses co64, and 3
    // combines both with the large mdat.
    for ( int layout = 0; layout < 4; layout++ )
    {
        Mp4Spec spec;
        spec.payloads = {gps_payload(), gps_payload()};
        spec.creation_time = 3660681600u;
        spec.moov_first = layout & 1;
        spec.co64 = layout & 2;
        spec.large_mdat = layout == 3;
        std::string mp4 = dir + "/layout" + std::to_string(n++) + ".tmp";
        if ( !write_mp4(mp4, spec) )
            return 1;
        // write_mp4 writes to a path, so its file is read back to gain the mode byte in front,
        // then removed to keep the unprefixed copy out of the seeds.
        save(dir + "/mp4_" + std::to_string(layout), 1, read(mp4));
        std::remove(mp4.c_str());
    }
    return 0;
}
