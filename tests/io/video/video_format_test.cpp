/*
 * Exports a small animated scene through VideoFormat and checks the outcome by what ffprobe reads
 * from the file, by decoded pictures set against rendered ones, and by the bytes written. Recorder
 * carries most exports: it fills in the options the caller left out, saves, and keeps the messages
 * and progress that the format emits meanwhile. Tests that need ffprobe skip without it, while
 * those that search the bytes or use a buffer run anywhere. The failure tests expect save to
 * return false and, where a case names one, a matching error.
 */
#include "io/video/video_format.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswscale/version.h>
}

#include "app/log/log_line.hpp"
#include "video_test_support.hpp"

using orvanth::io::video::VideoFormat;
using orvanth::test::MovingSquare;
using orvanth::test::probe;

namespace {

struct Message
{
    QString text;
    app::log::Severity severity;
};

/// A format with its messages and progress recorded.
struct Recorder
{
    Recorder()
    {
        // The lambdas hold this, so a Recorder has to stay where it was built. They run directly
        // in the emitting thread, which fills the lists before save returns.
        QObject::connect(&format, &VideoFormat::message, [this](const QString& text, app::log::Severity severity) {
            messages.push_back({text, severity});
        });
        QObject::connect(&format, &VideoFormat::progress_max_changed, [this](int max) { progress_max = max; });
        QObject::connect(&format, &VideoFormat::progress, [this](int value) { progress.push_back(value); });
    }

    bool save(const QString& path, orvanth::model::Composition* comp, QVariantMap options = {})
    {
        // The file is handed over unopened: opening it is part of what save does, and a path that
        // cannot be written has to fail there. The tests that save to a buffer open it themselves.
        QFile file(path);
        // Callers name only the options they change; the rest come from the defaults that the
        // settings hold for this composition.
        options = VideoFormat::completed_options(format.save_settings(comp).get(), options);
        return format.save(file, path, comp, options);
    }

    bool has(app::log::Severity severity, const QString& part = {}) const
    {
        // Every text contains the empty string, so leaving out part asks for any message of that
        // severity.
        for ( const auto& message : messages )
            if ( message.severity == severity && message.text.contains(part) )
                return true;
        return false;
    }

    VideoFormat format;
    std::vector<Message> messages;
    // Stays -1 if no maximum was ever announced, which differs from an announced 0.
    int progress_max = -1;
    std::vector<int> progress;
};

bool have_ffprobe()
{
    // execute returns 0 only if ffprobe started and ended well, and a negative number if it could
    // not be started.
    return !probe(QStringLiteral("/nonexistent")).isEmpty() || QProcess::execute("ffprobe", {"-version"}) == 0;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on. Used in SetUp, it also keeps the test body from
// running.
#define REQUIRE_FFPROBE() \
    if ( !have_ffprobe() ) GTEST_SKIP() << "ffprobe is not installed (Debian package ffmpeg)"

struct ContainerCase
{
    friend void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.extension; }
    const char* extension;
    const char* codec;
};

class VideoContainers : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(VideoContainers, FramesDurationRateSizeAndCodec)
{
    REQUIRE_FFPROBE();
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("out.") + GetParam().extension);
    // The default scene is 64x64 at 30 frames per second with 60 frames, hence the 2 seconds
    // checked below.
    MovingSquare scene;
    Recorder recorder;
    ASSERT_TRUE(recorder.save(path, scene.comp));
    EXPECT_FALSE(recorder.has(app::log::Error));

    QJsonObject info = probe(path);
    ASSERT_FALSE(info.isEmpty()) << "ffprobe could not read " << path.toStdString();
    EXPECT_EQ(info["codec_name"].toString(), GetParam().codec);
    EXPECT_EQ(info["width"].toInt(), 64);
    EXPECT_EQ(info["height"].toInt(), 64);
    EXPECT_EQ(info["r_frame_rate"].toString(), "30/1");
    // ffprobe writes this count as a JSON string, so toInt would give 0.
    EXPECT_EQ(info["nb_read_frames"].toString(), "60");
    // The tolerance of 0.05 s is one and a half frames at this rate.
    EXPECT_NEAR(info["duration"].toString().toDouble(), 2.0, 0.05);
    EXPECT_EQ(info["tags"].toObject()["title"].toString(), "Moving square");

    EXPECT_EQ(recorder.progress_max, 60);
    ASSERT_EQ(recorder.progress.size(), 60u);
    // Progress gives the index of a frame, so it runs from 0 to 59 and never reaches the maximum
    // of 60.
    EXPECT_EQ(recorder.progress.front(), 0);
    EXPECT_EQ(recorder.progress.back(), 59);
}

INSTANTIATE_TEST_SUITE_P(VideoFormat, VideoContainers, ::testing::Values(
    ContainerCase{"mp4", "h264"},
    ContainerCase{"webm", "vp9"},
    ContainerCase{"mkv", "h264"}
), [](const auto& info) { return std::string(info.param.extension); });

/// The moving square at 128x128, saved over white as an MP4, to be decoded again.
class VideoFormatDecoded : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_FFPROBE();
        path = dir.filePath("frames.mp4");
        Recorder recorder;
        // The comparisons render over the same white; another background would lower the likeness
        // of every frame.
        ASSERT_TRUE(recorder.save(path, scene.comp, {{"background", QColor(Qt::white)}}));
    }

    // The folder is removed together with the fixture, so the file lasts until the test has
    // decoded it. Each test gets a new fixture and encodes the scene again.
    QTemporaryDir dir;
    MovingSquare scene{128, 128};
    QString path;
};

TEST_F(VideoFormatDecoded, DecodedFrameMatchesTheRenderedOne)
{
    QImage decoded = orvanth::test::decode_frame(path, 30, QSize(128, 128));
    ASSERT_FALSE(decoded.isNull());
    QImage rendered = scene.comp->render_image(30, QSize(128, 128), Qt::white);
    // A higher value means closer pictures. The gap between 30 and the 25 below leaves room for
    // lossy coding while still telling frames apart.
    EXPECT_GT(orvanth::test::psnr(decoded, rendered), 30);
    // A frame from elsewhere in the animation is told apart.
    EXPECT_LT(orvanth::test::psnr(decoded, scene.comp->render_image(5, QSize(128, 128), Qt::white)), 25);
}

// Frames are converted on another thread into two pictures in turn: each frame of the
// video must be its own, not the one before or after it.
TEST_F(VideoFormatDecoded, EveryDecodedFrameIsItsOwn)
{
    const QSize size(128, 128);
    // The scene has frames 0 to 59, so 1 and 58 are the outermost ones with a neighbour on both
    // sides. Odd and even indexes are both present, so each of the two pictures is covered.
    for ( int index : {1, 2, 3, 30, 31, 58} )
    {
        SCOPED_TRACE(index);
        const QImage decoded = orvanth::test::decode_frame(path, index, size);
        ASSERT_FALSE(decoded.isNull());
        // Neighbouring frames look much alike, so a fixed limit could accept the wrong one. The
        // frame's own rendering has to score best instead.
        const double own = orvanth::test::psnr(decoded, scene.comp->render_image(float(index), size, Qt::white));
        EXPECT_GT(own, orvanth::test::psnr(decoded, scene.comp->render_image(float(index - 1), size, Qt::white)));
        EXPECT_GT(own, orvanth::test::psnr(decoded, scene.comp->render_image(float(index + 1), size, Qt::white)));
    }
}

struct SizeCase
{
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QSize comp;
    QVariantMap options;
    QSize expected;
};

class VideoSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(VideoSizes, SidesComeFromTheOptionsAndAreEven)
{
    REQUIRE_FFPROBE();
    QTemporaryDir dir;
    QString path = dir.filePath("size.mp4");
    MovingSquare scene(GetParam().comp.width(), GetParam().comp.height(), 30, 2);
    Recorder recorder;
    QVariantMap options = GetParam().options;
    // The default preset is veryslow, which would cost time without changing the size under test.
    options["ffmpeg:preset"] = "ultrafast";
    ASSERT_TRUE(recorder.save(path, scene.comp, options));
    QJsonObject info = probe(path);
    EXPECT_EQ(QSize(info["width"].toInt(), info["height"].toInt()), GetParam().expected);
}

// A height of 0 follows the proportions: 1024 x 512 / 512 = 512. A height left out is filled in
// from the composition instead, so the last case keeps 64 while its width goes from 513 down to
// 512.
INSTANTIATE_TEST_SUITE_P(VideoFormat, VideoSizes, ::testing::Values(
    SizeCase{"OddComposition", {641, 481}, {}, {640, 480}},
    SizeCase{"WidthOnly", {512, 512}, {{"width", 1024}, {"height", 0}}, {1024, 512}},
    SizeCase{"OddWidthOption", {64, 64}, {{"width", 513}}, {512, 64}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(VideoFormat, FfmpegOptionsReplaceTheDefaults)
{
    QTemporaryDir dir;
    QString path = dir.filePath("options.mp4");
    MovingSquare scene(64, 64, 30, 3);
    Recorder recorder;
    ASSERT_TRUE(recorder.save(path, scene.comp, {{"ffmpeg:preset", "ultrafast"}, {"ffmpeg:crf", "18"}}));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searching the raw bytes needs no ffprobe, so this test runs without it.
    QByteArray data = file.readAll();
    // x264 writes its settings into the stream.
    EXPECT_TRUE(data.contains("crf=18.0"));
    EXPECT_TRUE(data.contains("subme=0")) << "ultrafast sets no sub-pixel refinement";

    // The second export sets no options, which shows that the values found above came from the
    // options and were not there anyway.
    Recorder defaults;
    QString default_path = dir.filePath("defaults.mp4");
    ASSERT_TRUE(defaults.save(default_path, scene.comp));
    QFile default_file(default_path);
    ASSERT_TRUE(default_file.open(QIODevice::ReadOnly));
    QByteArray default_data = default_file.readAll();
    EXPECT_TRUE(default_data.contains("crf=23.0"));
    EXPECT_TRUE(default_data.contains("subme=10")) << "veryslow";
}

// Encoding on one thread made exports several times slower than FFmpeg's command line.
TEST(VideoFormat, EncodesOnThreadsChosenForTheMachineUnlessTold)
{
    QTemporaryDir dir;
    MovingSquare scene(64, 64, 30, 3);
    auto x264_settings = [&](const QString& name, const QVariantMap& options) {
        Recorder recorder;
        const QString path = dir.filePath(name);
        EXPECT_TRUE(recorder.save(path, scene.comp, options));
        QFile file(path);
        // A file that cannot be opened gives an empty array, so the check for threads= fails
        // instead of passing unnoticed.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray told = x264_settings("told.mp4", {{"ffmpeg:preset", "ultrafast"}, {"ffmpeg:threads", "3"}});
    // The leading space keeps lookahead_threads= from matching, and the trailing one keeps 3 from
    // matching 30, or 1 from matching 12 below.
    EXPECT_TRUE(told.contains(" threads=3 "));
    // With a single processor the automatic choice may rightly be one thread, so there is nothing
    // to tell apart.
    if ( QThread::idealThreadCount() > 1 )
    {
        const QByteArray automatic = x264_settings("auto.mp4", {{"ffmpeg:preset", "ultrafast"}});
        EXPECT_TRUE(automatic.contains(" threads="));
        EXPECT_FALSE(automatic.contains(" threads=1 "));
    }
}

TEST(VideoFormat, MetadataTitleReplacesTheCompositionName)
{
    REQUIRE_FFPROBE();
    QTemporaryDir dir;
    QString path = dir.filePath("title.mkv");
    MovingSquare scene(64, 64, 30, 2);
    scene.document.info().author = "Someone";
    // The composition has a name of its own, which would be the title without this entry. The
    // author has to come out as the artist tag.
    scene.document.metadata()["title"] = "From metadata";
    Recorder recorder;
    ASSERT_TRUE(recorder.save(path, scene.comp, {{"ffmpeg:preset", "ultrafast"}}));
    QJsonObject tags = probe(path)["tags"].toObject();
    // Matroska keeps tag names in capitals.
    auto tag = [&](const QString& name) {
        return tags.contains(name) ? tags[name].toString() : tags[name.toUpper()].toString();
    };
    EXPECT_EQ(tag("title"), "From metadata");
    EXPECT_EQ(tag("artist"), "Someone");
}

struct RateCase
{
    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    float fps;
    float last_frame;
    const char* rate;
};

class VideoFrameRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(VideoFrameRates, KeepTheirValue)
{
    // The rate has to be stored as a fraction: 29.97 is 2997/100 and 23.976 is 2997/125.
    REQUIRE_FFPROBE();
    QTemporaryDir dir;
    QString path = dir.filePath("rate.mkv");
    MovingSquare scene(64, 64, GetParam().fps, GetParam().last_frame);
    Recorder recorder;
    ASSERT_TRUE(recorder.save(path, scene.comp, {{"ffmpeg:preset", "ultrafast"}}));
    QJsonObject info = probe(path);
    EXPECT_EQ(info["r_frame_rate"].toString(), GetParam().rate);
    // The expected length is frames over rate, so BelowOneHalf lasts 2 / 0.25 = 8 seconds.
    EXPECT_NEAR(info["duration"].toString().toDouble(), GetParam().last_frame / GetParam().fps, 0.05);
}

INSTANTIATE_TEST_SUITE_P(VideoFormat, VideoFrameRates, ::testing::Values(
    RateCase{"Ntsc", 29.97f, 30, "2997/100"},
    RateCase{"Film", 23.976f, 24, "2997/125"},
    // Rounded to a whole number this would be 0 frames per second.
    RateCase{"BelowOneHalf", 0.25f, 2, "1/4"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(VideoFormat, UnknownExtensionFallsBackToMpeg)
{
    REQUIRE_FFPROBE();
    QTemporaryDir dir;
    QString path = dir.filePath("out.unknownext");
    MovingSquare scene(64, 64, 30, 5);
    Recorder recorder;
    ASSERT_TRUE(recorder.save(path, scene.comp));
    // An unknown extension is only a warning: the export goes on and must succeed.
    EXPECT_TRUE(recorder.has(app::log::Warning, "using MPEG"));
    EXPECT_EQ(probe(path)["format_name"].toString(), "mpeg");
}

struct FailureCase
{
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QString file;
    float first_frame;
    float last_frame;
    QVariantMap options;
    // Left empty where only the failed result is checked.
    QString message;
};

class VideoFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(VideoFailures, AreReportedAsFailures)
{
    QTemporaryDir dir;
    // A name that starts with a slash is used as it stands; the others go into the temporary
    // folder.
    QString path = GetParam().file.startsWith('/') ? GetParam().file : dir.filePath(GetParam().file);
    MovingSquare scene(64, 64, 30, GetParam().last_frame);
    scene.comp->animation->first_frame.set(GetParam().first_frame);
    Recorder recorder;
    EXPECT_FALSE(recorder.save(path, scene.comp, GetParam().options));
    if ( !GetParam().message.isEmpty() )
    {
        EXPECT_TRUE(recorder.has(app::log::Error, GetParam().message));
    }
    // These exports have to be refused before the first frame, so no progress may have been
    // reported.
    EXPECT_TRUE(recorder.progress.empty());
}

// ShorterThanAFrame spans 1.2 - 0.7 = 0.5 frames, although a whole frame number, 1, lies inside
// the range. For TooNarrow, the only even width not above 1 is 0.
INSTANTIATE_TEST_SUITE_P(VideoFormat, VideoFailures, ::testing::Values(
    FailureCase{"UnwritablePath", "/nonexistent-folder/out.mp4", 0, 10, {}, {}},
    // A new composition ends at -1, before its first frame.
    FailureCase{"EmptyRange", "empty.mp4", 0, -1, {}, "No frames"},
    // Half a frame holds no whole frame to show.
    FailureCase{"ShorterThanAFrame", "short.mp4", 0.7f, 1.2f, {}, "No frames"},
    FailureCase{"ContainerWithoutVideo", "sound.wav", 0, 10, {}, "No video codec"},
    FailureCase{"HugeSize", "huge.mp4", 0, 10, {{"width", 99999}, {"height", 99999}}, "Invalid video size"},
    FailureCase{"TooNarrow", "narrow.mp4", 0, 10, {{"width", 1}}, "Invalid video size"},
    FailureCase{"UnknownCodecOption", "bad.mp4", 0, 10, {{"ffmpeg:profile", "no-such-profile"}}, "Could not open video codec"},
    // Two billion frames would encode for years.
    FailureCase{"TooManyFrames", "long.mp4", 0, 2e9f, {}, "more than the 216000 allowed"}
), [](const auto& info) { return std::string(info.param.name); });

/// A device that takes the header and then refuses every write.
class FailingDevice : public QBuffer
{
public:
    // Bytes still accepted, counted over all writes together.
    qint64 budget = 2000;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        // A write larger than what is left is refused whole and uses up nothing, and -1 is how a
        // QIODevice reports the failure.
        if ( budget < len )
            return -1;
        budget -= len;
        return QBuffer::writeData(data, len);
    }
};

TEST(VideoFormat, RefusedWritesFailTheExport)
{
    MovingSquare scene(64, 64, 30, 30);
    Recorder recorder;
    FailingDevice device;
    device.open(QIODevice::WriteOnly);
    // The device is open already, and the options go in without being completed, so save has to
    // manage with a partial map.
    EXPECT_FALSE(recorder.format.save(device, "out.mkv", scene.comp, {{"ffmpeg:preset", "ultrafast"}}));
    EXPECT_TRUE(recorder.has(app::log::Error));
}

TEST(VideoFormat, FrameTimesPastTwoToTheTwentyFourEnd)
{
    // Above 2^24 a float frame time plus one is the same time again.
    const float first = 16777216.f;
    // Floats are 2 apart from here on, so first + 1 gives first again, while first + 4 = 16777220
    // is exact. A loop that adds 1 to the time would never reach the end, so the four frames have
    // to be counted with integers.
    MovingSquare scene(64, 64, 30, first + 4);
    scene.comp->animation->first_frame.set(first);
    Recorder recorder;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(recorder.format.save(buffer, "late.mkv", scene.comp, {{"ffmpeg:preset", "ultrafast"}}));
    EXPECT_EQ(recorder.progress_max, 4);
    EXPECT_EQ(recorder.progress, (std::vector<int>{0, 1, 2, 3}));
}

// An end frame a hair short of a whole one (as exporters write them) must not add a
// frame that players never show.
TEST(VideoFormat, PartialLastFrameIsNotEncoded)
{
    REQUIRE_FFPROBE();
    QTemporaryDir dir;
    QString path = dir.filePath("partial.mkv");
    // Seven whole frames fit into 7.9987; rounding the end to the nearest number would give eight.
    MovingSquare scene(64, 64, 30, 7.9987f);
    Recorder recorder;
    ASSERT_TRUE(recorder.save(path, scene.comp, {{"ffmpeg:preset", "ultrafast"}}));
    EXPECT_EQ(probe(path)["nb_read_frames"].toString(), "7");
    EXPECT_EQ(recorder.progress_max, 7);
    EXPECT_EQ(recorder.progress.size(), 7u);
}

TEST(VideoFormat, AFullDeviceIsNamedWithTheSystemReason)
{
    if ( !QFileInfo::exists(QStringLiteral("/dev/full")) )
        GTEST_SKIP() << "no /dev/full on this system";
    MovingSquare scene(64, 64, 30, 30);
    Recorder recorder;
    // Opening /dev/full succeeds and each write then fails for lack of space, so the reason has to
    // come from writing and not from opening.
    EXPECT_FALSE(recorder.save(QStringLiteral("/dev/full"), scene.comp, {{"ffmpeg:preset", "ultrafast"}}));
    EXPECT_TRUE(recorder.has(app::log::Error, QStringLiteral("Could not write /dev/full: No space left on device")));
}

TEST(VideoFormat, WritesIntoAnyDevice)
{
    MovingSquare scene(64, 64, 30, 4);
    Recorder recorder;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The name only picks the container here; the data goes into the buffer.
    ASSERT_TRUE(recorder.format.save(buffer, "in-memory.mp4", scene.comp, {{"ffmpeg:preset", "ultrafast"}}));
    // The mp4 muxer seeks back to fill in its box sizes.
    EXPECT_EQ(buffer.data().mid(4, 4), "ftyp");
    // For a plain mp4 the muxer writes this box when the file is finished, so finding it shows
    // that the export ran to its end.
    EXPECT_TRUE(buffer.data().contains("moov"));
}

TEST(VideoFormat, ExtensionsStartWithMp4AndSkipStillImageMuxers)
{
    VideoFormat format;
    QStringList extensions = format.extensions();
    ASSERT_FALSE(extensions.isEmpty());
    EXPECT_EQ(extensions.front(), "mp4");
    for ( const char* expected : {"webm", "mkv", "mov", "avi"} )
        EXPECT_TRUE(extensions.contains(expected)) << expected;
    // Being left out of this list does not keep save from writing a GIF when it is given a .gif
    // name.
    for ( const char* only_still : {"gif", "webp", "ico"} )
        EXPECT_FALSE(extensions.contains(only_still)) << only_still;
    // A second call must give the same list, neither grown nor in another order.
    EXPECT_EQ(format.extensions(), extensions);
}

TEST(VideoFormat, SettingsAndLibraryVersion)
{
    MovingSquare scene(300, 200);
    VideoFormat format;
    auto settings = format.save_settings(scene.comp);
    // The settings are read by position, so their order matters: background, width, height,
    // verbose. The sizes default to those of the composition.
    ASSERT_EQ(settings->settings.size(), 4u);
    EXPECT_EQ(settings->settings[0].slug, "background");
    EXPECT_EQ(settings->settings[1].default_value.toInt(), 300);
    EXPECT_EQ(settings->settings[2].default_value.toInt(), 200);
    EXPECT_EQ(settings->settings[3].slug, "verbose");
    // The IDENT macros are fixed when the test is compiled, and the order of the four libraries is
    // part of the expected text.
    EXPECT_EQ(VideoFormat::library_version(),
              QString(LIBAVUTIL_IDENT ", " LIBAVFORMAT_IDENT ", " LIBAVCODEC_IDENT ", " LIBSWSCALE_IDENT));
}

} // namespace

#include "io/io_registry.hpp"
#include "io/registration.hpp"

TEST(VideoFormat, IsRegisteredForVideoFiles)
{
    // Has to come before the lookups below, which find only formats that are registered.
    orvanth::io::register_builtin_formats();
    auto& registry = orvanth::io::IoRegistry::instance();
    // Asserted first because the next check compares two lookups, and two null results would be
    // equal.
    ASSERT_TRUE(registry.from_slug("video"));
    EXPECT_EQ(registry.from_filename("clip.mp4", orvanth::io::ImportExport::Export), registry.from_slug("video"));
    // The same format writes webm but does not read it, so the direction given decides the answer.
    EXPECT_EQ(registry.from_filename("clip.webm", orvanth::io::ImportExport::Import), nullptr);
}
