/*
 * Checks the helpers that stand between Qt and FFmpeg: the choice of pixel format, the option
 * dictionary, the log forwarder, the device callbacks and the video stream. The log tests gather
 * what a VideoFormat emits while a Logger is alive; because FFmpeg's log level belongs to the
 * whole process, each Logger sits in its own scope and the level must be back afterwards. The
 * stream tests build encoders on a Matroska context that the fixture owns and that outlives them.
 */
#include <gtest/gtest.h>

#include <QBuffer>

extern "C" {
#include <libavutil/log.h>
}

#include "app/log/log_line.hpp"
#include "io/video/av_device_io.hpp"
#include "io/video/av_dict.hpp"
#include "io/video/av_error.hpp"
#include "io/video/av_logger.hpp"
#include "io/video/av_output_stream.hpp"
#include "io/video/video_format.hpp"

using namespace orvanth;

namespace {

struct PixelCase
{
    friend void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<AVPixelFormat> formats;
    AVPixelFormat expected;
};

class BestPixelFormat : public ::testing::TestWithParam<PixelCase> {};

TEST_P(BestPixelFormat, PrefersTransparencyThenRgb)
{
    std::vector<AVPixelFormat> list = GetParam().formats;
    // FFmpeg passes such lists without a length, ended by AV_PIX_FMT_NONE. The empty case thus
    // becomes a list holding only the end mark.
    list.push_back(AV_PIX_FMT_NONE);
    EXPECT_EQ(av::Video::best_pixel_format(list.data()), GetParam().expected);
}

// In AlphaFirst both RGB24 and YUVA420P come before BGRA, so taking the first entry, or the first
// one with alpha, would fail.
INSTANTIATE_TEST_SUITE_P(Video, BestPixelFormat, ::testing::Values(
    PixelCase{"RgbOverYuv", {AV_PIX_FMT_YUV420P, AV_PIX_FMT_RGB24}, AV_PIX_FMT_RGB24},
    PixelCase{"OnlyYuv", {AV_PIX_FMT_YUV444P, AV_PIX_FMT_YUV420P}, AV_PIX_FMT_YUV444P},
    PixelCase{"AlphaFirst", {AV_PIX_FMT_RGB24, AV_PIX_FMT_YUVA420P, AV_PIX_FMT_BGRA}, AV_PIX_FMT_BGRA},
    PixelCase{"Empty", {}, AV_PIX_FMT_NONE}
), [](const auto& info) { return std::string(info.param.name); });

TEST(BestPixelFormat, NullListHasNone)
{
    EXPECT_EQ(av::Video::best_pixel_format(nullptr), AV_PIX_FMT_NONE);
}

TEST(Dict, SettingAKeyAgainKeepsTheLastValue)
{
    av::Dict dict;
    dict["preset"] = "veryslow";
    dict["preset"] = QStringLiteral("fast");
    dict["crf"] = 18LL;
    EXPECT_STREQ(dict.get("preset"), "fast");
    EXPECT_STREQ(dict.get("crf"), "18");
    // The second value must replace the first, neither adding an entry nor being appended to give
    // "veryslowfast".
    EXPECT_EQ(dict.count(), 2);

    av::Dict copy(dict);
    copy["preset"] = "slow";
    EXPECT_STREQ(dict.get("preset"), "fast") << "copies are deep";
    EXPECT_STREQ(copy.get("preset"), "slow");
    EXPECT_STREQ(copy.get("crf"), "18");
}

struct Captured
{
    QString text;
    app::log::Severity severity;
};

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Connected without a receiver object, the lambda runs at once in the emitting thread, so
        // a line is in captured as soon as it is emitted.
        QObject::connect(&format, &io::ImportExport::message, [this](const QString& text, app::log::Severity severity) {
            captured.push_back({text, severity});
        });
    }

    io::video::VideoFormat format;
    std::vector<Captured> captured;
};

TEST_F(LoggerTest, ForwardsLinesAtOrBelowItsLevel)
{
    {
        // FFmpeg's levels fall as severity rises: info is 32, warning 24 and error 16. A level of
        // warning therefore lets the last two lines through.
        av::Logger logger(&format, AV_LOG_WARNING);
        av_log(nullptr, AV_LOG_INFO, "ignored\n");
        av_log(nullptr, AV_LOG_WARNING, "a warning %d\n", 7);
        // This line has no newline at its end, yet it must have arrived by the time the logger is
        // gone.
        av_log(nullptr, AV_LOG_ERROR, "an error");
    }
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0].text, "a warning 7");
    EXPECT_EQ(captured[0].severity, app::log::Warning);
    EXPECT_EQ(captured[1].text, "an error");
    EXPECT_EQ(captured[1].severity, app::log::Error);
}

TEST_F(LoggerTest, VerboseLevelGivesInformation)
{
    const int before = av_log_get_level();
    {
        av::Logger logger(&format, AV_LOG_INFO);
        EXPECT_EQ(av_log_get_level(), AV_LOG_INFO);
        // FFmpeg's default callback formats a line into 1024 bytes, so 3000 characters would show
        // a buffer of that size.
        av_log(nullptr, AV_LOG_INFO, "%s", std::string(3000, 'x').c_str());
    }
    EXPECT_EQ(av_log_get_level(), before);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].severity, app::log::Info);
    EXPECT_EQ(captured[0].text.size(), 3000) << "long lines are not cut";

    // Once the logger is gone, nothing reaches the format.
    av_log_set_level(AV_LOG_QUIET);
    av_log(nullptr, AV_LOG_ERROR, "after");
    av_log_set_level(before);
    EXPECT_EQ(captured.size(), 1u);
}

TEST(DeviceIo, SeeksAnswerPositionsOrErrors)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write("0123456789");

    // The ten bytes written leave the position at 10. The seeks then go to 4, to 4 + 3 = 7 and to
    // 10 - 2 = 8.
    EXPECT_EQ(av::DeviceIo::seek(&buffer, 4, SEEK_SET), 4);
    EXPECT_EQ(av::DeviceIo::seek(&buffer, 3, SEEK_CUR), 7);
    EXPECT_EQ(av::DeviceIo::seek(&buffer, -2, SEEK_END), 8);
    EXPECT_EQ(buffer.pos(), 8);
    // AVSEEK_SIZE asks for the size and is not a move.
    EXPECT_EQ(av::DeviceIo::seek(&buffer, 0, AVSEEK_SIZE), 10);
    // From 8 this would land at -12; a negative answer is how FFmpeg learns that a seek failed.
    EXPECT_LT(av::DeviceIo::seek(&buffer, -20, SEEK_CUR), 0);
    EXPECT_LT(av::DeviceIo::seek(&buffer, 0, 42), 0);
}

TEST(DeviceIo, RefusedWriteIsAnError)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_LT(av::DeviceIo::write_packet(&buffer, bytes, 4), 0);

    QBuffer writable;
    writable.open(QIODevice::WriteOnly);
    EXPECT_EQ(av::DeviceIo::write_packet(&writable, bytes, 4), 4);
    EXPECT_EQ(writable.data().size(), 4);
}

struct FormatContextDeleter
{
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

class VideoStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AVFormatContext* raw = nullptr;
        // This only picks the muxer and stores the name; no file is opened, so freeing the context
        // is all the cleanup needed. On failure raw stays null and the ASSERT keeps the test body
        // from running.
        avformat_alloc_output_context2(&raw, nullptr, "matroska", "out.mkv");
        context.reset(raw);
        ASSERT_TRUE(context);
    }

    std::unique_ptr<AVFormatContext, FormatContextDeleter> context;
};

TEST_F(VideoStreamTest, OddSidesOpenTheEncoderAtEvenOnesAndScale)
{
    av::Dict options;
    options["preset"] = "ultrafast";
    // Both sides are rounded down to even numbers. The picture below keeps 641x481, so it has to
    // go through the scaler and its temporary frame.
    av::Video video(context.get(), options, AV_CODEC_ID_H264, 1000000, 641, 481, AVRational{30, 1});
    EXPECT_EQ(video.codec_context->width, 640);
    EXPECT_EQ(video.codec_context->height, 480);
    EXPECT_EQ(video.stream->time_base.den, 30);

    QImage picture(641, 481, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    AVFrame* frame = video.get_video_frame(picture);
    EXPECT_EQ(frame->pts, 0);
    EXPECT_NE(video.sws_context, nullptr);
    EXPECT_NE(video.tmp_frame, nullptr);
    // Timestamps count frames in units of 1/30 s, so the next picture gets 1.
    EXPECT_EQ(video.get_video_frame(picture)->pts, 1);

    EXPECT_THROW(video.get_video_frame(QImage()), av::Error);
}

TEST_F(VideoStreamTest, DrainingAnEmptyEncoderReturns)
{
    av::Dict options;
    av::Video video(context.get(), options, AV_CODEC_ID_H264, 1000000, 64, 64, AVRational{30, 1});
    // A null frame tells the encoder to flush. None was sent before, so the loop that collects
    // packets must stop at the end of the stream.
    EXPECT_NO_THROW(video.write_frame(nullptr));
}

TEST_F(VideoStreamTest, EncoderOfAnotherKindIsRefused)
{
    av::Dict options;
    EXPECT_THROW(av::Video(context.get(), options, AV_CODEC_ID_AAC, 1000000, 64, 64, AVRational{30, 1}), av::Error);
}

} // namespace
