/*
 * Builds a document with two keyframed shapes to encode, then judges the encoded file through
 * separate ffprobe and ffmpeg processes. MovingSquare supplies the scene, probe collects stream
 * and container facts, decode_frame brings one picture back as RGBA, and psnr scores how close two
 * pictures are. A tool that is missing, fails or times out shows up as an empty object or a null
 * image, so callers check for that before using the result.
 */
#pragma once

// A small animated composition and the ffprobe/ffmpeg commands that check what was encoded.

#include <QByteArray>
#include <QJsonArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <cmath>
#include <cstring>
#include <memory>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"

namespace orvanth::test {

/// A red square moving right over frames 0 to 60 and a blue bar that grows.
struct MovingSquare
{
    explicit MovingSquare(int width = 64, int height = 64, float fps = 30, float last_frame = 60)
    {
        comp = document.assets()->add_comp_no_undo();
        comp->name.set(QStringLiteral("Moving square"));
        comp->width.set(width);
        comp->height.set(height);
        comp->fps.set(fps);
        comp->animation->last_frame.set(last_frame);

        // At 64 by 64 the square is 16 by 16 and its position runs from (8, 32) to (56, 32). The
        // keyframes stay at 0 and 60 whatever last_frame is, so a shorter composition ends in
        // mid-motion.
        add_shape(Qt::red, [&](model::Rect* rect) {
            rect->size.set(QSizeF(width / 4., height / 4.));
            rect->position.set_keyframe(0, QPointF(width / 8., height / 2.));
            rect->position.set_keyframe(60, QPointF(width * 7 / 8., height / 2.));
        });
        add_shape(Qt::blue, [&](model::Rect* rect) {
            rect->position.set(QPointF(width / 2., height / 8.));
            rect->size.set_keyframe(0, QSizeF(2, height / 8.));
            rect->size.set_keyframe(60, QSizeF(width, height / 8.));
        });
    }

    // Runs setup at once, while rect is still owned here, so the callback may capture the
    // constructor's locals by reference. Ownership then passes to the group and on to comp.
    template<class Setup>
    void add_shape(const QColor& color, Setup setup)
    {
        auto group = std::make_unique<model::Group>(&document);
        auto fill = std::make_unique<model::Fill>(&document);
        fill->color.set(color);
        group->shapes.insert(std::move(fill));
        auto rect = std::make_unique<model::Rect>(&document);
        setup(rect.get());
        group->shapes.insert(std::move(rect));
        comp->shapes.insert(std::move(group));
    }

    model::Document document;
    model::Composition* comp = nullptr;
};

/// What ffprobe says of the first video stream and of the container, in one object; empty without ffprobe.
inline QJsonObject probe(const QString& path)
{
    QProcess process;
    // nb_read_frames is a real count because -count_frames makes ffprobe decode the whole stream.
    process.start(QStringLiteral("ffprobe"), {
        "-v", "error", "-count_frames", "-select_streams", "v:0",
        "-show_entries", "stream=codec_name,width,height,r_frame_rate,nb_read_frames:format=duration,format_name:format_tags",
        "-of", "json", path
    });
    if ( !process.waitForStarted() || !process.waitForFinished(120000) || process.exitCode() != 0 )
        return {};
    QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QJsonObject result = root["streams"].toArray().at(0).toObject();
    const QJsonObject format = root["format"].toObject();
    // Container entries go in last and win over a stream entry of the same name. Without a video
    // stream only they remain.
    for ( auto it = format.begin(); it != format.end(); ++it )
        result[it.key()] = it.value();
    return result;
}

/// Frame @p index of the video decoded by the ffmpeg command as RGBA; null without ffmpeg.
inline QImage decode_frame(const QString& path, int index, QSize size)
{
    QProcess process;
    // The comma inside eq() is escaped because ffmpeg would otherwise read it as the start of
    // another filter. Frames count from 0.
    process.start(QStringLiteral("ffmpeg"), {
        "-v", "error", "-i", path, "-vf", QStringLiteral("select=eq(n\\,%1)").arg(index), "-vframes", "1",
        "-f", "rawvideo", "-pix_fmt", "rgba", "-"
    });
    if ( !process.waitForStarted() || !process.waitForFinished(120000) || process.exitCode() != 0 )
        return {};
    QByteArray data = process.readAllStandardOutput();
    // A 64 by 64 frame has to be exactly 16384 bytes. An index past the last frame yields no
    // picture and ends here.
    if ( data.size() != size.width() * size.height() * 4 )
        return {};
    QImage image(size, QImage::Format_RGBA8888);
    for ( int y = 0; y < size.height(); y++ )
        memcpy(image.scanLine(y), data.constData() + y * size.width() * 4, size.width() * 4);
    return image;
}

/// Peak signal-to-noise ratio over the red, green and blue channels, in decibels.
inline double psnr(const QImage& a, const QImage& b)
{
    // Converting both fixes the byte order, so each fourth byte is alpha and can be skipped. The
    // loops take their bounds from a, so b must be at least as large.
    QImage ra = a.convertToFormat(QImage::Format_RGBA8888);
    QImage rb = b.convertToFormat(QImage::Format_RGBA8888);
    double sum = 0;
    for ( int y = 0; y < ra.height(); y++ )
    {
        const uchar* pa = ra.constScanLine(y);
        const uchar* pb = rb.constScanLine(y);
        for ( int x = 0; x < ra.width() * 4; x++ )
        {
            if ( x % 4 == 3 )
                continue;
            double d = double(pa[x]) - pb[x];
            sum += d * d;
        }
    }
    double mse = sum / (ra.width() * ra.height() * 3.0);
    // Equal pictures would divide by zero, so they score 99. An error of 1 in every channel gives
    // an mse of 1, about 48.1 dB.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace orvanth::test
