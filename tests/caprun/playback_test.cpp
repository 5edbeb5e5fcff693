// Playback through the "sdl2" consumer with SDL's dummy video and disk audio
// drivers, and once in a real X window.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "program_run.hpp"

using caprun_test::Scratch;

namespace {

/// The PCM without its silent stereo frames: the device plays silence before,
/// after and, on a loaded machine, between the queued samples.
std::string without_silence(const std::string& pcm)
{
    // Two channels of 16-bit samples make four bytes, the layout of the s16le stereo data the test
    // compares.
    constexpr std::size_t frame_bytes = 4;
    const std::string silent(frame_bytes, '\0');
    std::string kept;
    // Steps by whole frames, so a frame with one silent channel is kept and a trailing partial
    // frame is dropped. A sine also has silent frames of its own at zero crossings, so both sides
    // of a comparison must go through this filter.
    for ( std::size_t at = 0; at + frame_bytes <= pcm.size(); at += frame_bytes )
        if ( pcm.compare(at, frame_bytes, silent) != 0 )
            kept.append(pcm, at, frame_bytes);
    return kept;
}

struct Pixel
{
    // Stays -1 when the dump is too short or the point lies outside it. Decoded channels of a
    // 24-bit colour run from 0 to 255, so a red of -1 fails the check for more than 200.
    int red = -1, green = -1, blue = -1;
};

// Needs four readable bytes from `at`; xwd_pixel checks the length of the header before it calls
// this.
std::uint32_t big_endian(const std::string& data, std::size_t at)
{
    // Each char goes through uint8_t first, as a signed char above 0x7f would otherwise spread its
    // sign over the higher bytes. Bytes 00 00 03 20 give 800.
    return std::uint32_t(std::uint8_t(data[at])) << 24 | std::uint32_t(std::uint8_t(data[at + 1])) << 16
        | std::uint32_t(std::uint8_t(data[at + 2])) << 8 | std::uint32_t(std::uint8_t(data[at + 3]));
}

/// One pixel of a 24/32-bit TrueColor screen dump in X window dump format.
Pixel xwd_pixel(const std::string& dump, int x, int y)
{
    Pixel pixel;
    constexpr std::size_t header_fields = 25;
    // All the fields read below lie in these first 100 bytes.
    if ( dump.size() < header_fields * 4 )
        return pixel;
    auto field = [&](int index) { return big_endian(dump, std::size_t(index) * 4); };
    // The header size is read from the dump because the header also holds the window name, whose
    // length varies.
    const std::uint32_t header_size = field(0), width = field(4), height = field(5), byte_order = field(7);
    const std::uint32_t bits_per_pixel = field(11), bytes_per_line = field(12), colours = field(19);
    const std::uint32_t red_mask = field(14), green_mask = field(15), blue_mask = field(16);
    // Lines may be padded beyond width times the pixel size: step by bytes_per_line.
    const std::uint32_t pixel_bytes = bits_per_pixel / 8;
    // A negative x or y turns into a huge unsigned number here and is refused with the points
    // beyond the right or lower edge.
    if ( bits_per_pixel < 24 || pixel_bytes < 3 || pixel_bytes > 4 || std::uint32_t(x) >= width
         || std::uint32_t(y) >= height )
        return pixel;
    // The colour table, 12 bytes an entry, sits between header and pixels. With 3200 bytes per
    // line and 4 per pixel, point 400,300 lies 300 * 3200 + 400 * 4 = 961600 bytes after the
    // table.
    const std::size_t at = header_size + colours * 12 + std::size_t(y) * bytes_per_line + std::size_t(x) * pixel_bytes;
    if ( at + pixel_bytes > dump.size() )
        return pixel;
    std::uint32_t value = 0;
    for ( std::uint32_t i = 0; i < pixel_bytes; ++i )
    {
        const std::uint32_t byte = std::uint8_t(dump[at + i]);
        // Byte order 0 puts the least significant byte first: 00 00 ff 00 becomes 0x00ff0000.
        // Otherwise the first byte is the highest.
        value |= byte_order == 0 ? byte << (8 * i) : byte << (8 * (pixel_bytes - 1 - i));
    }
    // Shifts the mask down until its lowest bit is set, then shifts the value as far. Mask
    // 0xff0000 gives shift 16 and turns 0x00ff0000 into 255. A zero mask ends the loop at once and
    // gives 0.
    auto channel = [&](std::uint32_t mask) {
        int shift = 0;
        while ( mask && !(mask & 1) )
        {
            mask >>= 1;
            ++shift;
        }
        return int((value >> shift) & mask);
    };
    pixel.red = channel(red_mask);
    pixel.green = channel(green_mask);
    pixel.blue = channel(blue_mask);
    return pixel;
}

} // namespace

TEST(CaprunPlayback, DiskAudioMatchesTheSource)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.make_media("input.wav", "-f lavfi -i sine=frequency=440:sample_rate=48000 -t 1 -ac 2"));
    // The relative file name lands in the scratch folder because shell() changes into it first.
    // The exported drivers win over the dummy defaults in Scratch::program().
    auto result = scratch.caprun("-profile square_640x360_25 input.wav -consumer sdl2",
                                 "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=played.pcm");
    ASSERT_EQ(result.status, 0) << result.err;
    auto source = scratch.shell("ffmpeg -v error -i input.wav -f s16le -ar 48000 -ac 2 source.pcm");
    ASSERT_EQ(source.status, 0);
    const std::string expected = without_silence(caprun_test::read_file(scratch.file("source.pcm")));
    const std::string played = without_silence(caprun_test::read_file(scratch.file("played.pcm")));
    // Without this, two empty strings would count as a match.
    ASSERT_GT(expected.size(), 0u);
    EXPECT_EQ(played.size(), expected.size());
    // Compared inside EXPECT_TRUE so that a failure prints the message, not up to 192000 bytes of
    // binary samples for the one second.
    EXPECT_TRUE(played == expected) << "the played samples differ from the source";
}

// No -consumer is given, so the program must choose one itself and still end with status 0 after
// the ten frames 0 to 9. A hang would be killed by the timeout and give a nonzero status.
TEST(CaprunPlayback, DefaultConsumerPlaysToTheEnd)
{
    Scratch scratch;
    auto result = scratch.caprun("-profile square_640x360_25 colour:green out=9", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("Current Frame:"), std::string::npos);
}

// SDL has no driver of this name. Status 1 together with the message tells a reported failure from
// a crash or a timeout.
TEST(CaprunPlayback, WithoutAnyDisplayTheStartFails)
{
    Scratch scratch;
    auto result = scratch.caprun("-profile square_640x360_25 colour:green out=9 -consumer sdl2",
                                 "SDL_VIDEODRIVER=nosuchdriver SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot start SDL video"), std::string::npos) << result.err;
}

TEST(CaprunWindow, XWindowShowsTheColourSource)
{
    if ( !caprun_test::have_program("xvfb-run") || !caprun_test::have_program("xwd") )
        GTEST_SKIP() << "xvfb-run or xwd is not installed (scripts/setup.sh installs them); skipping";
    Scratch scratch;
    // The sleep gives the window time to appear before the dump. `wait` hands on the status of the
    // background program, so status 0 below also means that SIGTERM ended it in good order.
    auto result = scratch.shell(
        "xvfb-run -a -s '-screen 0 800x600x24' sh -c '"
        "export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy; " + Scratch::program()
        + " -profile square_640x360_25 colour:0xff0000ff -consumer sdl2 audio_off=1 & pid=$!; "
          "sleep 2.5; xwd -root -silent > shot.xwd; kill -TERM $pid; wait $pid'");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string dump = caprun_test::read_file(scratch.file("shot.xwd"));
    // The 640 by 360 window opens in the middle of the 800 by 600 screen.
    for ( auto [x, y] : {std::pair{100, 140}, std::pair{400, 300}, std::pair{700, 460}} )
    {
        // The window covers x 80 to 719 and y 120 to 479, so the outer two points lie about 20
        // pixels inside opposite corners. The limits leave room for rounding in colour conversion.
        Pixel pixel = xwd_pixel(dump, x, y);
        EXPECT_GT(pixel.red, 200) << "at " << x << "," << y;
        EXPECT_LT(pixel.green, 40) << "at " << x << "," << y;
        EXPECT_LT(pixel.blue, 40) << "at " << x << "," << y;
    }
    Pixel outside = xwd_pixel(dump, 40, 40);
    EXPECT_LT(outside.red, 200) << "the window should not cover the whole screen";
}

TEST(CaprunWindow, KeysTypedIntoTheWindowDriveTheTransport)
{
    // The script polls for the window up to ten times, as xdotool needs its id. It repeats q until
    // `kill -0` finds the process gone, so one lost key press does not stall the test.
    if ( !caprun_test::have_program("xvfb-run") || !caprun_test::have_program("xdotool") )
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup.sh installs them); skipping";
    Scratch scratch;
    // Shift with l is L, one minute on; q then ends the play long before its ten minutes.
    auto result = scratch.shell(
        "xvfb-run -a -s '-screen 0 800x600x24' sh -c '"
        "export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy; " + Scratch::program()
        + " -profile square_640x360_25 colour:red -consumer sdl2 audio_off=1 -progress2 & pid=$!; "
          "for i in 1 2 3 4 5 6 7 8 9 10; do w=$(xdotool search --name caprun | head -1); [ -n \"$w\" ] && break; "
          "sleep 0.5; done; sleep 1; xdotool key --window $w shift+l; sleep 1; "
          "for i in 1 2 3 4 5 6 7 8 9 10; do xdotool key --window $w q; sleep 0.5; kill -0 $pid 2>/dev/null || break; "
          "done; wait $pid'");
    EXPECT_EQ(result.status, 0) << result.err;
    // sscanf leaves the number alone on lines that do not match, so the loop ends with the last
    // frame reported.
    int last = 0;
    std::istringstream lines(result.err);
    for ( std::string line; std::getline(lines, line); )
        std::sscanf(line.c_str(), "Current Frame: %d", &last);
    // Frame 1500 is a minute away at 25 frames a second, and the run lasts only seconds, so just
    // the jump by L can reach it. Staying under 15000, ten minutes, shows that q ended the play.
    EXPECT_GE(last, 60 * 25) << result.err;
    EXPECT_LT(last, 15000);
}
