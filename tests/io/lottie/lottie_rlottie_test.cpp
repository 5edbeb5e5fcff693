// Exported files drawn by rlottie must look like the composition drawn by the editor.
// librlottie is loaded at run time, so the suite builds and runs without it.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QImage>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "io/lottie/cbor_write_json.hpp"
#include "io/lottie/lottie_format.hpp"
#include "lottie_scene.hpp"

using namespace orvanth;

namespace {

/// The few entry points of rlottie's C interface that the comparison needs.
class Rlottie
{
public:
    Rlottie()
    {
        for ( const char* name : {"librlottie.so.0", "librlottie.so"} )
            if ( (handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) )
                break;
        if ( !handle )
            return;
        from_data = reinterpret_cast<FromData>(dlsym(handle, "lottie_animation_from_data"));
        render = reinterpret_cast<Render>(dlsym(handle, "lottie_animation_render"));
        destroy = reinterpret_cast<Destroy>(dlsym(handle, "lottie_animation_destroy"));
    }

    ~Rlottie()
    {
        if ( handle )
            dlclose(handle);
    }

    bool available() const { return handle && from_data && render && destroy; }

    /// The frame drawn by rlottie; null when it refuses the data.
    QImage draw(const QByteArray& json, int frame, const QSize& size)
    {
        // rlottie caches animations by key: give every load its own.
        static std::atomic<int> serial{0};
        QByteArray key = "orvanth-test-" + QByteArray::number(++serial);
        void* animation = from_data(json.constData(), key.constData(), "");
        if ( !animation )
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        render(animation, size_t(frame), reinterpret_cast<uint32_t*>(image.bits()), size_t(size.width()),
               size_t(size.height()), size_t(image.bytesPerLine()));
        destroy(animation);
        return image;
    }

private:
    using FromData = void* (*)(const char*, const char*, const char*);
    using Render = void (*)(void*, size_t, uint32_t*, size_t, size_t, size_t);
    using Destroy = void (*)(void*);

    void* handle = nullptr;
    FromData from_data = nullptr;
    Render render = nullptr;
    Destroy destroy = nullptr;
};

struct Difference
{
    /// Share of pixels with a channel off by more than the tolerance.
    double outside = 0;
    /// Mean absolute difference over every channel.
    double mean = 0;
};

Difference compare(const QImage& a, const QImage& b, int tolerance)
{
    QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    qint64 outside = 0;
    double total = 0;
    for ( int row = 0; row < x.height(); row++ )
    {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for ( int col = 0; col < x.width(); col++ )
        {
            int worst = 0;
            for ( int c = 0; c < 4; c++ )
            {
                int diff = std::abs(int(p[col * 4 + c]) - int(q[col * 4 + c]));
                worst = std::max(worst, diff);
                total += diff;
            }
            if ( worst > tolerance )
                outside++;
        }
    }
    const double pixels = double(x.width()) * x.height();
    return {outside / pixels, total / (pixels * 4)};
}

class LottieRlottie : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(LottieRlottie, ExportDrawsLikeTheComposition)
{
    Rlottie rlottie;
    if ( !rlottie.available() )
        GTEST_SKIP() << "librlottie is not installed (scripts/setup.sh installs librlottie-dev); skipping";

    test::LottieScene scene;
    io::lottie::LottieFormat format;
    QByteArray json = io::lottie::cbor_write_json(format.to_json(scene.comp, false, false, {}), true);

    const int frame = GetParam();
    const QSize size(scene.comp->width.get(), scene.comp->height.get());
    QImage theirs = rlottie.draw(json, frame, size);
    ASSERT_FALSE(theirs.isNull()) << "rlottie refused the export";
    QImage ours = scene.comp->render_image(frame, size, QColor());

    // Edges are antialiased differently; the shapes themselves must coincide.
    Difference diff = compare(ours, theirs, 48);
    EXPECT_LT(diff.outside, 0.03) << "frame " << frame;
    EXPECT_LT(diff.mean, 4.0) << "frame " << frame;
    if ( HasFailure() )
    {
        ours.save(QStringLiteral("/tmp/orvanth-lottie-ours-%1.png").arg(frame));
        theirs.save(QStringLiteral("/tmp/orvanth-lottie-rlottie-%1.png").arg(frame));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, LottieRlottie, ::testing::Values(0, 12, 25),
    [](const auto& info) { return "Frame" + std::to_string(info.param); });
