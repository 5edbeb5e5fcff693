#include "io/render_ahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QThreadPool>

#include "io/document_copies.hpp"
#include "io/lottie/lottie_format.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/orvanth/rich_document.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/font_list.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/text_shape.hpp"
#include "video/video_test_support.hpp"

using orvanth::io::RenderAhead;
using orvanth::io::lottie::LottieFormat;
using orvanth::io::orvanth::OrvanthFormat;

namespace {

std::vector<float> frame_times(float first, int count)
{
    std::vector<float> times;
    for ( int i = 0; i < count; i++ )
        times.push_back(first + float(i));
    return times;
}

/// A saved document without its embedded fonts; its texts find them installed still.
QJsonValue without_fonts(const QJsonValue& value)
{
    if ( value.isArray() )
    {
        QJsonArray kept;
        for ( const QJsonValue& item : value.toArray() )
        {
            if ( item.toObject()["__type__"].toString() != "EmbeddedFont" )
                kept.append(without_fonts(item));
        }
        return kept;
    }
    if ( value.isObject() )
    {
        QJsonObject object = value.toObject();
        for ( auto it = object.begin(); it != object.end(); ++it )
            it.value() = without_fonts(it.value());
        return object;
    }
    return value;
}

/// Asked for threads, the frames still come from the composition itself, each as it renders it.
void expect_rendered_from_itself(orvanth::model::Composition* composition, QSize size)
{
    RenderAhead frames(composition, frame_times(0, 6), size, QColor(), 3);
    EXPECT_EQ(frames.threads(), 0);
    for ( std::size_t i = 0; i < 6; i++ )
        EXPECT_EQ(frames.take(i), composition->render_image(float(i), size)) << i;
}

// Every kind of node the model has, painted from copies on other threads: each frame
// must be the very picture the composition itself renders.
TEST(RenderAhead, FramesFromOtherThreadsAreTheCompositionsOwnInOrder)
{
    orvanth::test::RichDocument rich;
    // Embedded fonts keep a document on its own thread (see below): the same document
    // without them, its text still drawn in the font the original installed.
    orvanth::model::Document document;
    const QJsonValue saved = without_fonts(OrvanthFormat::to_json(&rich.document).object());
    ASSERT_TRUE(OrvanthFormat().load(&document, QJsonDocument(saved.toObject()).toJson()));
    ASSERT_TRUE(document.assets()->fonts->values.empty());
    std::vector<orvanth::model::TextShape*> texts;
    document.assets()->docnode_find_impl<orvanth::model::TextShape>(QStringLiteral("TextShape"), texts);
    ASSERT_FALSE(texts.empty());
    auto main = qobject_cast<orvanth::model::Composition*>(document.find_by_uuid(rich.main->uuid.get()));
    ASSERT_TRUE(main);

    const std::vector<float> times = frame_times(0, 24);
    const QSize size(160, 120);
    RenderAhead frames(main, times, size, QColor(Qt::white), 3);
    ASSERT_EQ(frames.threads(), 3);

    for ( std::size_t i = 0; i < times.size(); i++ )
    {
        SCOPED_TRACE(i);
        const QImage taken = frames.take(i);
        ASSERT_FALSE(taken.isNull());
        EXPECT_EQ(taken, main->render_image(times[i], size, QColor(Qt::white)));
    }
}

TEST(RenderAhead, FramesDifferAlongTheAnimation)
{
    orvanth::test::MovingSquare scene;
    RenderAhead frames(scene.comp, frame_times(0, 60), QSize(64, 64), QColor(), 2);
    ASSERT_EQ(frames.threads(), 2);
    QImage previous = frames.take(0);
    for ( std::size_t i = 1; i < 60; i++ )
    {
        const QImage image = frames.take(i);
        EXPECT_NE(image, previous) << i;
        EXPECT_EQ(image, scene.comp->render_image(float(i), QSize(64, 64))) << i;
        previous = image;
    }
}

// Writers that convert the picture themselves take it as it is painted, from every thread.
TEST(RenderAhead, PremultipliedFramesAreTheCompositionsOwn)
{
    orvanth::test::MovingSquare scene;
    const QSize size(64, 64);
    RenderAhead frames(scene.comp, frame_times(0, 12), size, QColor(), 2, RenderAhead::Pixels::Premultiplied);
    ASSERT_EQ(frames.threads(), 2);
    for ( std::size_t i = 0; i < 12; i++ )
    {
        const QImage image = frames.take(i);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied) << i;
        EXPECT_EQ(image, scene.comp->render_premultiplied(float(i), size)) << i;
    }
}

/// Lines stroked with a gradient that fades in and out along them: long fills whose rows
/// Qt fetches in pieces when it shares the spans out among threads.
QByteArray gradient_strokes_lottie()
{
    QJsonArray shapes;
    for ( int i = 0; i < 20; i++ )
    {
        const double x = 20.3 + i * 37.13;
        const QJsonObject path{{"ty", "sh"}, {"ks", QJsonObject{{"a", 0}, {"k", QJsonObject{
            {"i", QJsonArray{QJsonArray{0, 0}, QJsonArray{0, 0}}}, {"o", QJsonArray{QJsonArray{0, 0}, QJsonArray{0, 0}}},
            {"v", QJsonArray{QJsonArray{x, 40.4}, QJsonArray{x + 0.7, 560.2}}}, {"c", false}}}}}};
        const QJsonArray stops{0, 0.64, 0.82, 0.93, 0.25, 0.36, 0.5, 0.59, 0.51, 0.08, 0.18, 0.26, 0.75, 0.36, 0.5,
                               0.59, 1, 0.64, 0.82, 0.93, 0, 1, 0.25, 0.5, 0.5, 0, 0.75, 0.5, 1, 1};
        const QJsonObject stroke{{"ty", "gs"}, {"o", QJsonObject{{"a", 0}, {"k", 100}}}, {"w", QJsonObject{{"a", 0}, {"k", 2}}},
            {"g", QJsonObject{{"p", 5}, {"k", QJsonObject{{"a", 0}, {"k", stops}}}}}, {"t", 1},
            {"s", QJsonObject{{"a", 0}, {"k", QJsonArray{x + 1, 40}}}}, {"e", QJsonObject{{"a", 0}, {"k", QJsonArray{x - 3, 570}}}},
            {"lc", 1}, {"lj", 1}, {"ml", 4}};
        shapes.append(QJsonObject{{"ty", "gr"}, {"it", QJsonArray{path, stroke, QJsonObject{{"ty", "tr"}}}}});
    }
    const QJsonObject still{{"a", 0}, {"k", QJsonArray{0, 0}}};
    const QJsonObject layer{{"ty", 4}, {"ind", 1}, {"ip", 0}, {"op", 4}, {"st", 0}, {"shapes", shapes},
        {"ks", QJsonObject{{"p", still}, {"a", still}}}};
    return QJsonDocument(QJsonObject{{"v", "5.5.2"}, {"fr", 30}, {"ip", 0}, {"op", 4}, {"w", 800}, {"h", 600},
                                     {"layers", QJsonArray{layer}}}).toJson(QJsonDocument::Compact);
}

// The frames take() draws itself come out as those drawn on the pool's threads, so two
// runs of the same export, where the threads take their frames in another order, write the
// same pictures.
TEST(RenderAhead, FramesDrawnByTakeAreThoseOfThePoolThreads)
{
    orvanth::model::Document document;
    ASSERT_TRUE(LottieFormat().load(&document, gradient_strokes_lottie()));
    orvanth::model::Composition* comp = document.assets()->compositions->values[0];
    const QSize size(800, 600);
    RenderAhead frames(comp, frame_times(0, 2), size, QColor(), 0, RenderAhead::Pixels::Premultiplied);
    ASSERT_EQ(frames.threads(), 0);
    for ( std::size_t i = 0; i < 2; i++ )
    {
        QImage on_pool;
        QThreadPool::globalInstance()->start([&] { on_pool = comp->render_premultiplied(float(i), size, QColor(), 1); });
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(frames.take(i), on_pool) << i;
    }
}

// A caller outside the pool, the default thread count, gets the pixels a pool thread draws:
// Qt would cut these gradients' spans among threads for it and fetch them a step apart,
// so a single frame would differ from the same frame of a sequence.
TEST(RenderAhead, FramesRenderedOffThePoolAreThoseOfThePoolThreads)
{
    orvanth::model::Document document;
    ASSERT_TRUE(LottieFormat().load(&document, gradient_strokes_lottie()));
    orvanth::model::Composition* comp = document.assets()->compositions->values[0];
    const QSize size(800, 600);
    for ( const auto pixels : {RenderAhead::Pixels::Straight, RenderAhead::Pixels::Premultiplied} )
    {
        QImage on_pool;
        QSemaphore drawn;
        QThreadPool::globalInstance()->start([&] {
            on_pool = comp->render_frame(pixels, 1, size);
            drawn.release();
        });
        drawn.acquire();
        EXPECT_EQ(comp->render_frame(pixels, 1, size), on_pool) << int(pixels);
    }
}

// A remote image is fetched only on request: a copy would paint without it.
TEST(RenderAhead, DocumentWithARemoteImageIsRenderedFromItself)
{
    orvanth::test::MovingSquare scene;
    auto bitmap = scene.document.assets()->images->values.insert(
        std::make_unique<orvanth::model::Bitmap>(&scene.document));
    bitmap->url.set(QStringLiteral("https://example.invalid/picture.png"));
    ASSERT_TRUE(bitmap->remote());

    expect_rendered_from_itself(scene.comp, QSize(64, 64));
}

// Fonts are installed on the GUI thread only, and copies would install theirs.
TEST(RenderAhead, DocumentWithAnEmbeddedFontIsRenderedFromItself)
{
    orvanth::test::RichDocument rich;
    if ( !rich.font )
        GTEST_SKIP() << "the DejaVu fonts are not installed (Debian package fonts-dejavu-core)";
    expect_rendered_from_itself(rich.main, QSize(160, 120));
}

// Texts look their fonts up and lay their lines out on the threads of the copies, each
// frame the very picture the composition itself renders.
TEST(RenderAhead, DocumentWithATextIsDrawnOnOtherThreadsAsByItself)
{
    orvanth::test::MovingSquare scene;
    const QSize size(64, 64);
    const QImage without_text = scene.comp->render_image(0, size);
    auto group = std::make_unique<orvanth::model::Group>(&scene.document);
    group->shapes.insert(std::make_unique<orvanth::model::Fill>(&scene.document));
    auto text = static_cast<orvanth::model::TextShape*>(
        group->shapes.insert(std::make_unique<orvanth::model::TextShape>(&scene.document)));
    text->text.set(QStringLiteral("Hi\nthere"));
    text->font->size.set(14);
    text->position.set_keyframe(0, QPointF(2, 20));
    text->position.set_keyframe(12, QPointF(20, 50));
    scene.comp->shapes.insert(std::move(group));

    const std::vector<float> times = frame_times(0, 12);
    RenderAhead frames(scene.comp, times, size, QColor(), 3);
    ASSERT_EQ(frames.threads(), 3);
    for ( std::size_t i = 0; i < times.size(); i++ )
    {
        const QImage taken = frames.take(i);
        EXPECT_EQ(taken, scene.comp->render_image(times[i], size)) << i;
        if ( i == 0 )
        {
            EXPECT_NE(taken, without_text);
        }
    }
}

/// Waits until @p count copies have been attempted, so that the threads are drawing (or
/// have given up) before the first frame is taken: frames then come from the copies.
void wait_for_copies(const std::atomic<int>& made, int count)
{
    while ( made.load() < count )
        std::this_thread::yield();
}

/// A document read from Lottie text, as a command line run reads its input.
struct ReadFromLottie
{
    explicit ReadFromLottie(const orvanth::test::MovingSquare& scene)
        : text(LottieFormat().save(scene.comp))
    {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(LottieFormat().load(&document, text));
        comp = document.assets()->compositions->values.empty() ? nullptr : document.assets()->compositions->values[0];
    }

    QByteArray text;
    orvanth::model::Document document;
    orvanth::model::Composition* comp = nullptr;
};

// Copies read again from the input (on the drawing threads, each its own) draw the
// very frames the composition itself renders, and no copy is saved meanwhile.
TEST(RenderAhead, FramesFromCopiesReadAgainAreTheCompositionsOwn)
{
    orvanth::test::MovingSquare scene;
    ReadFromLottie read(scene);
    ASSERT_TRUE(read.comp);
    std::atomic<int> copies{0};
    orvanth::io::set_document_copier(&read.document, [&copies, text = read.text](orvanth::model::Document& copy) {
        const bool loaded = LottieFormat().load(&copy, text);
        copies++;
        return loaded;
    });
    EXPECT_EQ(RenderAhead::copies_of(&read.document), RenderAhead::Copies::ReadAgain);

    const QSize size(64, 64);
    const std::vector<float> times = frame_times(0, 30);
    {
        RenderAhead frames(read.comp, times, size, QColor(Qt::white), 3);
        ASSERT_EQ(frames.threads(), 3);
        wait_for_copies(copies, 3);
        QImage previous;
        for ( std::size_t i = 0; i < times.size(); i++ )
        {
            const QImage taken = frames.take(i);
            EXPECT_EQ(taken, read.comp->render_image(times[i], size, QColor(Qt::white))) << i;
            EXPECT_NE(taken, previous) << i;
            previous = taken;
        }
    }
    EXPECT_EQ(copies.load(), 3);
}

struct UnusableCopyCase
{
    const char* name;
    /// What the copier reads in place of the document.
    int width;
    float last_frame;
    bool loads;
};

void PrintTo(const UnusableCopyCase& c, std::ostream* os) { *os << c.name; }

class RenderAheadUnusableCopy : public ::testing::TestWithParam<UnusableCopyCase> {};

// A copy that could not be read, or was read from a file changed since, lends no frame:
// each still comes from the composition itself.
TEST_P(RenderAheadUnusableCopy, FramesComeFromTheCompositionItself)
{
    const UnusableCopyCase& c = GetParam();
    orvanth::test::MovingSquare scene;
    ReadFromLottie read(scene);
    ASSERT_TRUE(read.comp);
    orvanth::test::MovingSquare changed(c.width, 64, 30, c.last_frame);
    // Drawn differently from the original: a frame taken from the copy would show.
    changed.comp->shapes[0]->set(QStringLiteral("opacity"), 0.5);
    const QByteArray other = LottieFormat().save(changed.comp);
    std::atomic<int> copies{0};
    orvanth::io::set_document_copier(&read.document, [&copies, other, loads = c.loads](orvanth::model::Document& copy) {
        const bool loaded = loads && LottieFormat().load(&copy, other);
        copies++;
        return loaded;
    });

    const QSize size(64, 64);
    RenderAhead frames(read.comp, frame_times(0, 12), size, QColor(), 3);
    ASSERT_EQ(frames.threads(), 3);
    wait_for_copies(copies, 3);
    for ( std::size_t i = 0; i < 12; i++ )
        EXPECT_EQ(frames.take(i), read.comp->render_image(float(i), size)) << i;
}

INSTANTIATE_TEST_SUITE_P(Copies, RenderAheadUnusableCopy, ::testing::Values(
    UnusableCopyCase{"NotRead", 64, 60, false},
    UnusableCopyCase{"OtherSize", 80, 60, true},
    UnusableCopyCase{"OtherLastFrame", 64, 48, true}
), [](const auto& info) { return std::string(info.param.name); });

TEST(RenderAhead, StopsWithFramesLeftUntaken)
{
    orvanth::test::MovingSquare scene;
    {
        RenderAhead frames(scene.comp, frame_times(0, 60), QSize(64, 64), QColor(), 3);
        EXPECT_FALSE(frames.take(0).isNull());
    }
    // Nothing left running that paints the copies: the source still renders.
    EXPECT_FALSE(scene.comp->render_image(1, QSize(64, 64)).isNull());
}

// The frames drawn by take() hand the spans of their large fills to Qt's shared pool and
// wait for them: the workers, which may be waiting for take() themselves, must leave one
// of the pool's threads free, however small the pool.
TEST(RenderAhead, WorkersLeaveAThreadOfThePoolFree)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    struct Restore
    {
        QThreadPool* pool;
        int threads;
        ~Restore() { pool->setMaxThreadCount(threads); }
    } restore{pool, pool->maxThreadCount()};

    orvanth::test::MovingSquare scene(256, 256);
    const QSize size(256, 256);
    for ( int pool_threads : {1, 2, 3} )
    {
        SCOPED_TRACE(pool_threads);
        pool->setMaxThreadCount(pool_threads);
        RenderAhead frames(scene.comp, frame_times(0, 12), size, QColor(), 3);
        EXPECT_EQ(frames.threads(), pool_threads - 1);
        for ( std::size_t i = 0; i < 12; i++ )
            EXPECT_EQ(frames.take(i), scene.comp->render_image(float(i), size)) << i;
    }
}

struct WorthCase
{
    const char* name;
    double frame_seconds;
    std::size_t frames;
    double read_seconds;
    /// Copies wanted, before default_threads() bounds them.
    int copies;
    RenderAhead::Copies made = RenderAhead::Copies::Saved;
};

void PrintTo(const WorthCase& c, std::ostream* os) { *os << c.name; }

class RenderAheadWorth : public ::testing::TestWithParam<WorthCase> {};

// Short exports are drawn on the writing thread: copies of the document would cost more
// than they save. Long ones get a copy for each twentieth of a second of drawing, up to
// the usual threads. A copy costs a few times what reading the file took (about one when
// it is read again on the threads, several when it is saved and read back): a large file
// drawn quickly stays on one thread.
TEST_P(RenderAheadWorth, CopiesOnlyForLongDrawing)
{
    const WorthCase& c = GetParam();
    EXPECT_EQ(RenderAhead::threads_worth(c.frame_seconds, c.frames, c.read_seconds, c.made),
              std::min(RenderAhead::default_threads(), c.copies));
}

INSTANTIATE_TEST_SUITE_P(Exports, RenderAheadWorth, ::testing::Values(
    WorthCase{"FewQuickFrames", 0.001, 40, 0.01, 0},
    WorthCase{"ManyQuickFrames", 0.001, 3000, 0.01, 4},
    WorthCase{"FewSlowFrames", 0.05, 10, 0.01, 4},
    WorthCase{"OneSlowFrameLeft", 0.1, 1, 0.01, 0},
    WorthCase{"NothingLeft", 10, 0, 0.01, 0},
    WorthCase{"UnmeasuredTime", std::numeric_limits<double>::quiet_NaN(), 100, 0.01, 0},
    WorthCase{"SmallFileLightDrawing", 0.0015, 31, 0.003, 0},
    WorthCase{"SmallFileLightDrawingForTwoCopies", 0.0015, 70, 0.003, 2},
    WorthCase{"SmallFileLightDrawingForThreeCopies", 0.0015, 110, 0.003, 3},
    WorthCase{"LargeFileLightDrawing", 0.0013, 44, 0.1, 0},
    WorthCase{"DrawingShorterThanTheCopies", 0.0096, 63, 0.08, 0},
    WorthCase{"BarelyAnyDrawing", 0.0002, 30, 0.0001, 0},
    WorthCase{"UnmeasuredRead", 0.01, 100, std::numeric_limits<double>::quiet_NaN(), 0},
    WorthCase{"LargeFileLightDrawingReadAgain", 0.0013, 44, 0.01, 1, RenderAhead::Copies::ReadAgain},
    WorthCase{"LargeFileLighterDrawingReadAgain", 0.0013, 44, 0.04, 0, RenderAhead::Copies::ReadAgain},
    WorthCase{"BarelyAnyDrawingReadAgain", 0.0002, 30, 0.0001, 0, RenderAhead::Copies::ReadAgain}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
