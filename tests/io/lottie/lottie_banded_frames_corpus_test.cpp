// Real animations of many shapes, gradients, strokes, masks and mattes, from the corpus beside
// the checkout: a large frame drawn in bands on the band threads has the pixels of the same
// frame drawn on one thread.

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "io/lottie/lottie_format.hpp"
#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "support/corpus.hpp"

using namespace orvanth;

namespace {

const char* const files[] = {
    "rlottie/UXSample_1920x1080/B Fills_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/C Strokes_All_01_1920x1080.json",
    "rlottie/UXSample_1920x1080/F Masks_All_01_1920x1080.json",
    "thorvg/examples/gradient_smoke.json",
    "thorvg/examples/starburst.json",
    "thorvg/examples/dancing_book.json",
    "thorvg/examples/skullboy.json",
    "thorvg/examples/merging_shapes.json",
};

/// The first pixel where the two differ, as a message; empty when they are alike.
std::string first_difference(const QImage& one_thread, const QImage& banded)
{
    if ( one_thread.size() != banded.size() || one_thread.format() != banded.format() )
        return "the images differ in size or format";
    for ( int y = 0; y < one_thread.height(); y++ )
    {
        auto a = reinterpret_cast<const QRgb*>(one_thread.constScanLine(y));
        auto b = reinterpret_cast<const QRgb*>(banded.constScanLine(y));
        for ( int x = 0; x < one_thread.width(); x++ )
            if ( a[x] != b[x] )
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    }
    return {};
}

class BandedCorpusFrames : public ::testing::TestWithParam<const char*>
{};

} // namespace

TEST_P(BandedCorpusFrames, EqualTheirOneThreadRender)
{
    ORVANTH_REQUIRE_CORPUS("lottie");
    const QString path = test::corpus_dir("lottie/" + QString::fromUtf8(GetParam()));
    if ( !QFile::exists(path) )
        GTEST_SKIP() << path.toStdString() << " is absent from the corpus";

    QFile file(path);
    model::Document document(path);
    io::lottie::LottieFormat format;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(format.open(file, path, &document, {}));
    model::Composition* composition = document.assets()->compositions->values[0];
    const float first = composition->animation->first_frame.get();
    const float last = composition->animation->last_frame.get();
    const QSize size(512, 512);
    // Frames in a row: still fills are kept from the third on, and where everything moves the
    // fills stop being compared after a few frames, and the bands draw as it is recorded.
    std::vector<float> times;
    for ( int i = 0; i < 10; i++ )
        times.push_back(std::min(first + i, last));
    times.insert(times.end(), 3, (first + last) / 2);
    for ( const float time : times )
    {
        const QImage one_thread = composition->render_premultiplied(time, size, QColor(), 1);
        const QImage banded = composition->render_premultiplied(time, size, QColor(), 0);
        EXPECT_EQ(first_difference(one_thread, banded), "") << "frame " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BandedCorpusFrames, ::testing::ValuesIn(files),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for ( const char* c = info.param; *c; c++ )
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
