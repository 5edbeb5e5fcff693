// GIF keeps frame delays in hundredths of a second and players show delays under
// 2/100 s as 1/10 s: exported GIFs must play as long as the animation does.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include "io/video/frame_timing.hpp"
#include "io/video/video_format.hpp"
#include "video_test_support.hpp"

using namespace orvanth::io::video;
using orvanth::test::MovingSquare;

namespace {

struct GifCase
{
    const char* name;
    float fps;
    float first_frame;
    float last_frame;
};

void PrintTo(const GifCase& c, std::ostream* os) { *os << c.name; }

class GifTiming : public ::testing::TestWithParam<GifCase>
{
protected:
    double seconds() const { return (GetParam().last_frame - GetParam().first_frame) / GetParam().fps; }
};

const auto gif_cases = ::testing::Values(
    // 1/60 s is not a whole number of hundredths: frames must be dropped.
    GifCase{"Fps60ThreeSeconds", 60, 0, 180},
    GifCase{"Fps30", 30, 0, 60},
    // 4.17 hundredths a frame: delays of 4 and 5 in turn.
    GifCase{"Fps24StartingLater", 24, 12, 60},
    GifCase{"Fps50", 50, 0, 100},
    GifCase{"Fps120PartialFrame", 120, 0, 90.5f});

// Without ffprobe: the delays the exporter plans.
TEST_P(GifTiming, PlannedDelaysAreHonouredAndAddUpToTheAnimation)
{
    const GifCase& c = GetParam();
    const FrameTiming timing = gif_frames(c.first_frame, c.last_frame, c.fps);
    EXPECT_EQ(timing.rate.num, gif_time_base);
    EXPECT_EQ(timing.rate.den, 1);
    ASSERT_FALSE(timing.frames.empty());
    EXPECT_EQ(timing.frames.front().time, c.first_frame);
    EXPECT_EQ(timing.frames.front().pts, 0);
    EXPECT_EQ(timing.end, std::llround(seconds() * gif_time_base));
    // Dropped frames are spread out: no gap is longer than one more frame than the mean.
    const double frames = std::ceil(c.last_frame - c.first_frame);
    const double widest_gap = std::ceil(frames / double(timing.frames.size()));
    for ( std::size_t i = 1; i < timing.frames.size(); i++ )
    {
        EXPECT_GE(timing.frames[i].pts - timing.frames[i - 1].pts, gif_min_delay) << i;
        EXPECT_GT(timing.frames[i].time, timing.frames[i - 1].time) << i;
        EXPECT_LE(timing.frames[i].time - timing.frames[i - 1].time, widest_gap) << i;
    }
    EXPECT_GE(timing.final_duration(), gif_min_delay);
    EXPECT_LT(timing.frames.back().time, c.last_frame);
}

// What a player reads from the file: ffprobe's GIF reader, like browsers, shows
// delays under 2/100 s as 1/10 s.
TEST_P(GifTiming, ExportedFilePlaysAsLongAsTheAnimation)
{
    QProcess version;
    version.start(QStringLiteral("ffprobe"), {QStringLiteral("-version")});
    if ( !version.waitForFinished() || version.exitStatus() != QProcess::NormalExit || version.exitCode() != 0 )
        GTEST_SKIP() << "ffprobe is not installed (Debian package ffmpeg); skipping";

    const GifCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.gif"));
    MovingSquare scene(32, 32, c.fps, c.last_frame);
    scene.comp->animation->first_frame.set(c.first_frame);
    VideoFormat format;
    QFile file(path);
    const QVariantMap options = VideoFormat::completed_options(format.save_settings(scene.comp).get(), {});
    ASSERT_TRUE(format.save(file, path, scene.comp, options));
    file.close();

    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                            "packet=pts,duration:stream=time_base", "-of", "json", path});
    ASSERT_TRUE(probe.waitForFinished(120000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QJsonObject root = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    ASSERT_EQ(root["streams"].toArray().at(0).toObject()["time_base"].toString(), "1/100");

    const QJsonArray packets = root["packets"].toArray();
    ASSERT_FALSE(packets.isEmpty());
    long long total = 0;
    for ( const QJsonValue& packet : packets )
    {
        const long long duration = packet.toObject()["duration"].toInteger();
        EXPECT_GE(duration, gif_min_delay) << "at " << packet.toObject()["pts"].toInteger();
        total += duration;
    }
    EXPECT_EQ(total, std::llround(seconds() * gif_time_base));
}

INSTANTIATE_TEST_SUITE_P(Rates, GifTiming, gif_cases, [](const auto& info) { return std::string(info.param.name); });

} // namespace
