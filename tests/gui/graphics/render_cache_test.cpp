// The rendered document kept per view: repaints that change nothing in it reuse it,
// and every change to the drawing, the time or the view shows on the next paint.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QPainter>
#include <QWidget>

#include "canvas_fixture.hpp"
#include "model_picture.hpp"
#include "gui/graphics/render_cache.hpp"
#include "model/command/animation_commands.hpp"
#include "model/command/object_list_commands.hpp"

using namespace orvanth;
using gui::graphics::RenderCache;

namespace {

/// Paints through the cache on an image standing for @p widget's viewport (of @p size without one).
QImage paint_view(RenderCache& cache, QWidget* widget, const QTransform& transform, const RenderCache::Draw& draw,
                  const QColor& background = Qt::white, QSize size = QSize(120, 90))
{
    QImage target(widget ? widget->size() : size, QImage::Format_ARGB32_Premultiplied);
    target.fill(background);
    QPainter painter(&target);
    painter.setTransform(transform);
    cache.paint(&painter, widget, draw);
    return target;
}

/// Enough translucent shapes over a large view that it is rasterised in bands.
void many_circles(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(200, 150), 180);
    gradient.setColorAt(0, QColor(250, 200, 0));
    gradient.setColorAt(1, QColor(0, 90, 200, 140));
    for ( int i = 0; i < 40; i++ )
    {
        QPainterPath circle;
        circle.addEllipse(QRectF(13.3 * i, 9.7 * i, 60 + i, 45.5));
        painter->setPen(i % 3 ? Qt::NoPen : QPen(Qt::black, 0.7));
        painter->setBrush(i % 4 ? QBrush(QColor(20 * (i % 12), 200, 90, 170)) : QBrush(gradient));
        painter->drawPath(circle);
    }
}

QTransform tilted_view()
{
    return QTransform::fromTranslate(320, 240).rotate(17).scale(1.3, 1.1).translate(-300, -200);
}

/// A pattern under the drawing, so that every pixel blended on it shows how it was blended.
QImage pattern(QSize pixels, QImage::Format format, qreal ratio = 1)
{
    QImage image(pixels, format);
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    image.setDevicePixelRatio(ratio);
    return image;
}

/**
 * What a view of @p view_size shows when its drawing is blended on @p under at once, at
 * @p offset and within @p region: the drawing on a transparent image of its own, drawn there.
 */
QImage blended_at_once(const QImage& under, QSize view_size, const RenderCache::Draw& draw,
                       QPoint offset = {}, const QRegion& region = {})
{
    const qreal ratio = under.devicePixelRatio();
    QImage drawing(view_size * ratio, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    drawing.setDevicePixelRatio(ratio);
    {
        QPainter painter(&drawing);
        painter.setTransform(tilted_view());
        draw(&painter);
    }
    QImage shown = under;
    QPainter painter(&shown);
    if ( !region.isEmpty() )
        painter.setClipRegion(region.translated(offset));
    painter.drawImage(QPointF(offset), drawing);
    return shown;
}

/// A view that shows its drawing through a cache, as the canvas does.
class CachedView : public QWidget
{
public:
    explicit CachedView(RenderCache::Draw draw) : draw(std::move(draw)) { resize(640, 480); }

    RenderCache cache;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setTransform(tilted_view());
        cache.paint(&painter, this, draw);
    }

private:
    RenderCache::Draw draw;
};

TEST(RenderCache, RendersAgainOnlyWhenTheDrawingOrTheViewChanged)
{
    QWidget view;
    view.resize(120, 90);
    QWidget other;
    other.resize(120, 90);
    RenderCache cache;
    int renders = 0;
    auto draw = [&renders](QPainter* painter) {
        renders++;
        painter->fillRect(QRectF(10, 10, 30, 20), Qt::red);
    };
    QTransform shifted = QTransform::fromTranslate(5, 7);

    struct Step { const char* what; std::function<void()> change; int renders; };
    std::vector<Step> steps{
        {"first paint", [] {}, 1},
        {"repaint with nothing changed", [] {}, 1},
        {"drawing changed", [&cache] { cache.invalidate(); }, 2},
        {"view panned", [&shifted] { shifted.translate(3, 0); }, 3},
        {"view zoomed", [&shifted] { shifted.scale(2, 2); }, 4},
        {"view resized", [&view] { view.resize(100, 90); }, 5},
        {"repaint after all that", [] {}, 5},
    };
    for ( const Step& step : steps )
    {
        SCOPED_TRACE(step.what);
        step.change();
        paint_view(cache, &view, shifted, draw);
        EXPECT_EQ(renders, step.renders);
    }

    // Each view keeps its own picture; painting one does not spend the other's.
    paint_view(cache, &other, QTransform(), draw);
    EXPECT_EQ(renders, 6);
    paint_view(cache, &view, shifted, draw);
    paint_view(cache, &other, QTransform(), draw);
    EXPECT_EQ(renders, 6);

    // A painter that belongs to no view is drawn on every time.
    paint_view(cache, nullptr, QTransform(), draw);
    paint_view(cache, nullptr, QTransform(), draw);
    EXPECT_EQ(renders, 8);
}

TEST(RenderCache, TheCopyLooksLikeDrawingDirectly)
{
    QWidget view;
    view.resize(120, 90);
    RenderCache cache;
    auto draw = [](QPainter* painter) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(QColor(0, 0, 255, 128));
        painter->setPen(QPen(Qt::darkGreen, 3));
        painter->drawEllipse(QRectF(8.5, 4, 50, 33));
    };
    QTransform transform = QTransform::fromTranslate(11, -3).scale(1.5, 1.5);
    QImage direct = paint_view(cache, nullptr, transform, draw);
    paint_view(cache, &view, transform, draw);
    // The second one comes from the kept picture, composited on the target like the drawing itself.
    QImage copied = paint_view(cache, &view, transform, draw);
    int off = 0;
    for ( int y = 0; y < direct.height(); y++ )
        for ( int x = 0; x < direct.width(); x++ )
        {
            if ( test::channel_difference(direct.pixel(x, y), copied.pixel(x, y)) > 2 )
                off++;
        }
    EXPECT_EQ(off, 0);
}

// Large views are rasterised in bands on several threads: the kept picture must still hold
// exactly the pixels of drawing directly, here shown on a transparent target that takes it as is.
TEST(RenderCache, LargeViewsKeepThePixelsOfDrawingDirectly)
{
    QWidget view;
    view.resize(640, 480);
    RenderCache cache;
    const RenderCache::Draw draw = many_circles;
    const QTransform transform = tilted_view();
    const QImage direct = paint_view(cache, nullptr, transform, draw, Qt::transparent, view.size());
    EXPECT_EQ(paint_view(cache, &view, transform, draw, Qt::transparent), direct);
    EXPECT_EQ(paint_view(cache, &view, transform, draw, Qt::transparent), direct) << "kept";
}

// A fresh drawing is blended on the view's pixels band by band as the bands finish: the view
// must show what blending the whole drawing at once would, on every kind of device.
TEST(RenderCache, BlendsOnTheViewAsBlendingAtOnceWould)
{
    struct Device { const char* name; QImage::Format format; qreal ratio; };
    const Device devices[] = {
        {"opaque", QImage::Format_RGB32, 1},
        {"translucent", QImage::Format_ARGB32_Premultiplied, 1},
        {"opaque at twice the pixels", QImage::Format_RGB32, 2},
        {"translucent at one and a half", QImage::Format_ARGB32_Premultiplied, 1.5},
    };
    for ( const Device& device : devices )
    {
        SCOPED_TRACE(device.name);
        QWidget view;
        view.resize(640, 480);
        RenderCache cache;
        const QImage under = pattern(view.size() * device.ratio, device.format, device.ratio);
        const QImage expected = blended_at_once(under, view.size(), many_circles);
        for ( const char* paint : {"drawn", "kept"} )
        {
            SCOPED_TRACE(paint);
            QImage shown = under;
            QPainter painter(&shown);
            painter.setTransform(tilted_view());
            cache.paint(&painter, &view, many_circles);
            painter.end();
            EXPECT_EQ(shown, expected);
        }
    }
}

// A view is painted where it lies in its window, and only over the part to repaint.
TEST(RenderCache, BlendsOnlyWhereTheViewIsPainted)
{
    struct Case { const char* name; QPoint offset; QRegion region; };
    const Case cases[] = {
        {"whole view", QPoint(0, 0), QRegion()},
        {"inside a window", QPoint(13, 7), QRegion()},
        {"one part", QPoint(13, 7), QRegion(40, 100, 300, 200)},
        {"two parts", QPoint(5, 3), QRegion(40, 100, 300, 200) + QRegion(400, 20, 100, 400)},
    };
    for ( const Case& test_case : cases )
    {
        SCOPED_TRACE(test_case.name);
        CachedView view(many_circles);
        const QImage under = pattern(QSize(700, 520), QImage::Format_RGB32);
        QImage shown = under;
        view.render(&shown, test_case.offset, test_case.region, {});
        // The part's corner is what goes to the offset.
        const QPoint view_at = test_case.offset - test_case.region.boundingRect().topLeft();
        EXPECT_EQ(shown, blended_at_once(under, view.size(), many_circles, view_at, test_case.region));
    }
}

using Action = std::function<void(test::CanvasDocument&, test::CanvasView&)>;

struct Change
{
    const char* name;
    /// Done after a first paint, with the document and its canvas.
    Action apply;
    /// Done before that paint.
    Action prepare = [](test::CanvasDocument&, test::CanvasView&) {};
    /// Whether the model's own picture changes; otherwise only the view moved.
    bool redraws = true;
};

void PrintTo(const Change& change, std::ostream* os)
{
    *os << change.name;
}

class CanvasRepaint : public ::testing::TestWithParam<Change>
{
protected:
    CanvasRepaint()
    {
        // The rectangle moves over the first 30 frames, so a time change shows.
        doc.rect->position.set_keyframe(0, QPointF(100, 100));
        doc.rect->position.set_keyframe(30, QPointF(300, 200));
        doc.document.set_current_time(0);
    }

    /**
     * Pixels of the composition on the canvas that differ from what the model renders now, the
     * most of those on the window and of those the view paints when grabbed.
     */
    int pixels_off_the_model()
    {
        const QImage on_window = test::shown_on_window(view);
        test::ModelPicture picture = test::model_picture(view, doc.comp, doc.document.current_time());
        EXPECT_TRUE(picture.aligned);
        return std::max(picture.pixels_off(), picture.pixels_off(on_window));
    }

    test::CanvasDocument doc;
    test::CanvasView view{doc.comp, QSize(600, 600)};
};

TEST_P(CanvasRepaint, ShowsTheChangeOnTheNextPaint)
{
    GetParam().prepare(doc, view);
    QCoreApplication::processEvents();
    ASSERT_LE(pixels_off_the_model(), 20);
    QImage before = doc.comp->render_image(doc.document.current_time());
    QPoint origin_before = view.view_pos(QPointF(0, 0));

    GetParam().apply(doc, view);

    // Otherwise the case would prove nothing about the kept picture.
    if ( GetParam().redraws )
        ASSERT_NE(doc.comp->render_image(doc.document.current_time()), before);
    else
        ASSERT_NE(view.view_pos(QPointF(0, 0)), origin_before);
    EXPECT_LE(pixels_off_the_model(), 20);
}

INSTANTIATE_TEST_SUITE_P(Changes, CanvasRepaint, ::testing::Values(
    Change{"Edit", [](test::CanvasDocument& doc, test::CanvasView&) {
        doc.ellipse->size.set_undoable(QVariant::fromValue(QSizeF(200, 60)));
    }},
    Change{"Undo", [](test::CanvasDocument& doc, test::CanvasView&) { doc.document.undo_stack().undo(); },
           [](test::CanvasDocument& doc, test::CanvasView&) {
               doc.ellipse->size.set_undoable(QVariant::fromValue(QSizeF(200, 60)));
           }},
    Change{"TimeChange", [](test::CanvasDocument& doc, test::CanvasView&) { doc.document.set_current_time(20); }},
    // Nothing of the change of time stays held for the edits after it.
    Change{"KeyframeEditAfterATimeChange", [](test::CanvasDocument& doc, test::CanvasView&) {
        doc.document.push_command(new command::SetKeyframe(&doc.rect->position, 10, QVariant::fromValue(QPointF(400, 300)), true));
    }, [](test::CanvasDocument& doc, test::CanvasView&) { doc.document.set_current_time(10); }},
    Change{"Hidden", [](test::CanvasDocument& doc, test::CanvasView&) { doc.layer->visible.set(false); }},
    Change{"NewShape", [](test::CanvasDocument& doc, test::CanvasView&) {
        auto rect = test::add_shape<model::Rect>(doc.layer->shapes, &doc.document);
        rect->position.set(QPointF(450, 60));
        rect->size.set(QSizeF(50, 50));
    }},
    Change{"Removed", [](test::CanvasDocument& doc, test::CanvasView&) { doc.layer->shapes.remove(1); }},
    Change{"Panned", [](test::CanvasDocument&, test::CanvasView& view) { view.canvas.translate_view(QPointF(25, 15)); },
           [](test::CanvasDocument&, test::CanvasView&) {}, false}
), [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// What the window shows once a selected node is deleted, and once the deletion is undone:
// the node goes with its editors, and comes back, on the next paint.
TEST(CanvasOnWindow, ShowsADeletedNodeGoneAndBackAfterUndo)
{
    struct Case { const char* name; bool deselect_first; };
    const Case cases[] = {
        // As the window deletes the selection.
        {"deselected first", true},
        {"still selected", false},
    };
    for ( const Case& test_case : cases )
    {
        SCOPED_TRACE(test_case.name);
        test::CanvasDocument doc;
        test::CanvasView view(doc.comp, QSize(600, 600));
        auto off_the_model = [&] {
            const QImage on_window = test::shown_on_window(view);
            test::ModelPicture picture = test::model_picture(view, doc.comp, doc.document.current_time());
            EXPECT_TRUE(picture.aligned);
            return picture.pixels_off(on_window);
        };
        view.scene()->user_select({doc.star}, gui::graphics::DocumentScene::Replace);
        ASSERT_EQ(view.tool.selected, 1);
        // The model draws no transform box.
        ASSERT_GT(off_the_model(), 20) << "selected";
        const QImage with_star = doc.comp->render_image(0);

        if ( test_case.deselect_first )
            view.scene()->user_select({}, gui::graphics::DocumentScene::Replace);
        doc.document.push_command(new command::RemoveObject<model::ShapeElement, model::ShapeListProperty>(
            doc.star, doc.star->owner()));
        ASSERT_NE(doc.comp->render_image(0), with_star);
        EXPECT_LE(off_the_model(), 20) << "deleted";

        doc.document.undo_stack().undo();
        ASSERT_EQ(doc.comp->render_image(0), with_star);
        EXPECT_LE(off_the_model(), 20) << "undone";
    }
}

} // namespace
