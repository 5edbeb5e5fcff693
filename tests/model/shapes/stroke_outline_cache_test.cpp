#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/fresh_drawing.hpp"
#include "model/shapes/shape_scene.hpp"
#include "model/shapes/stroke_outline.hpp"
#include "model/transform.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// A group stroked around a rectangle, a circle and an open line far apart, so the outline
/// is filled in parts, and a second, still group whose stroke keeps its outline across frames.
struct StrokeScene
{
    StrokeScene()
    {
        group = scene.add<Group>(scene.composition->shapes);
        stroke = scene.add<Stroke>(group->shapes);
        stroke->color.set(QColor(20, 90, 200));
        stroke->width.set(6);
        rect = scene.add_rect(group->shapes, QRectF(10, 10, 30, 20));
        ellipse = scene.add_ellipse(group->shapes, QPointF(70, 70), 24);
        orvanth::math::bezier::Bezier bezier;
        bezier.add_point(QPointF(10, 60)).add_point(QPointF(30, 90));
        line = scene.add<Path>(group->shapes);
        line->shape.set(bezier);

        Group* still = scene.add<Group>(scene.composition->shapes);
        Stroke* still_stroke = scene.add<Stroke>(still->shapes);
        still_stroke->width.set(3);
        still_stroke->color.set(QColor(200, 40, 40));
        scene.add_rect(still->shapes, QRectF(55, 8, 30, 30));
    }

    /// Antialiased, at the composition's size unless asked for another.
    QImage render(FrameTime t, int side = ShapeScene::side) const
    {
        return scene.composition->render_premultiplied(float(t), QSize(side, side));
    }

    ShapeScene scene;
    Group* group = nullptr;
    Stroke* stroke = nullptr;
    Rect* rect = nullptr;
    Ellipse* ellipse = nullptr;
    Path* line = nullptr;
};

using EditCase = orvanth::model::test::SceneEdit<StrokeScene>;

class StrokeOutlineEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(StrokeOutlineEdit, NextFrameMatchesAFreshDrawing)
{
    orvanth::model::test::expect_next_frame_matches_fresh(GetParam());
}

void set_gradient(StrokeScene& s)
{
    auto colors = s.scene.document.assets()->add_gradient_colors();
    colors->colors.set(QGradientStops{{0, Qt::red}, {1, Qt::green}});
    auto gradient = s.scene.document.assets()->add_gradient();
    gradient->colors.set_ref(colors);
    gradient->end_point.set(QPointF(100, 0));
    s.stroke->use.set_undoable(QVariant::fromValue(gradient));
}

INSTANTIATE_TEST_SUITE_P(Edits, StrokeOutlineEdit, ::testing::Values(
    EditCase{"Widened", [](StrokeScene& s) { s.stroke->width.set_undoable(10.f); }},
    EditCase{"WideningUndone", [](StrokeScene& s) { s.stroke->width.set_undoable(10.f); }, true},
    EditCase{"WidthAnimated", [](StrokeScene& s) {
                 s.stroke->width.set_keyframe(0, 6.f);
                 s.stroke->width.set_keyframe(10, 16.f);
             }},
    EditCase{"CapChanged", [](StrokeScene& s) {
                 s.stroke->cap.set_undoable(QVariant::fromValue(Stroke::SquareCap));
             }},
    EditCase{"JoinChanged", [](StrokeScene& s) {
                 s.stroke->join.set_undoable(QVariant::fromValue(Stroke::MiterJoin));
             }},
    EditCase{"JoinChangeUndone", [](StrokeScene& s) {
                 s.stroke->join.set_undoable(QVariant::fromValue(Stroke::BevelJoin));
             }, true},
    EditCase{"MiterLimitRaised", [](StrokeScene& s) {
                 s.stroke->join.set(Stroke::MiterJoin);
                 s.stroke->miter_limit.set_undoable(8.f);
             }},
    EditCase{"ColorChanged", [](StrokeScene& s) { s.stroke->color.set_undoable(QColor(10, 200, 10)); }},
    EditCase{"GradientUsed", set_gradient},
    EditCase{"MadeTransparent", [](StrokeScene& s) { s.stroke->color.set_undoable(QColor(20, 90, 200, 0)); }},
    EditCase{"TransparencyUndone", [](StrokeScene& s) {
                 s.stroke->color.set_undoable(QColor(20, 90, 200, 0));
             }, true},
    EditCase{"OpacityZero", [](StrokeScene& s) { s.stroke->opacity.set_undoable(0.f); }},
    EditCase{"ShapeMoved", [](StrokeScene& s) { s.rect->position.set_undoable(QPointF(30, 40)); }},
    EditCase{"MoveUndone", [](StrokeScene& s) { s.rect->position.set_undoable(QPointF(30, 40)); }, true},
    EditCase{"ShapeResized", [](StrokeScene& s) { s.rect->size.set_undoable(QSizeF(40, 12)); }},
    EditCase{"ShapeAnimated", [](StrokeScene& s) {
                 s.ellipse->position.set_keyframe(0, QPointF(70, 70));
                 s.ellipse->position.set_keyframe(10, QPointF(30, 60));
             }},
    EditCase{"ShapeHidden", [](StrokeScene& s) { s.ellipse->visible.set_undoable(false); }},
    EditCase{"GroupTransformAnimated", [](StrokeScene& s) {
                 s.group->transform->rotation.set_keyframe(0, 0.f);
                 s.group->transform->rotation.set_keyframe(10, 30.f);
             }}
), [](const auto& info) { return std::string(info.param.name); });

// Over what is below a transparent stroke draws nothing, but a painter that replaces what is
// below (as a matte or a clearing brush does) still gets the stroke's transparent pixels.
TEST(StrokeTransparent, ReplacesWhatIsBelowUnderTheSourceMode)
{
    StrokeScene scene;
    scene.stroke->color.set(QColor(20, 90, 200, 0));
    for ( QPainter::CompositionMode mode : {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Source} )
    {
        SCOPED_TRACE(int(mode));
        QImage image(ShapeScene::side, ShapeScene::side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.setCompositionMode(mode);
        scene.group->paint(&painter, 0, VisualNode::Render);
        painter.end();
        // (10, 20) is on the rectangle's left edge, under the stroke.
        const bool cleared = mode == QPainter::CompositionMode_Source;
        EXPECT_EQ(qAlpha(image.pixel(10, 20)), cleared ? 0 : 255);
        EXPECT_EQ(qAlpha(image.pixel(25, 20)), 255);
    }
}

// A keyframe edited at a frame already drawn: the same time shows the new value.
TEST(StrokeOutlineAnimated, EditedKeyframeShowsAtAFrameDrawnBefore)
{
    orvanth::model::test::expect_edited_keyframe_matches_fresh<StrokeScene>(
        [](StrokeScene& s) -> auto& { return s.rect->position; }, QPointF(25, 20), QPointF(45, 30));
}

struct MotionCase
{
    const char* name;
    std::function<void(StrokeScene&)> animate;
    std::vector<FrameTime> frames;
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class StrokeOutlineMotion : public ::testing::TestWithParam<MotionCase> {};

// Moving shapes reuse their outline moved along: every frame still looks as drawn anew,
// also when only some of the shapes move or they move in different directions.
TEST_P(StrokeOutlineMotion, MovingShapesMatchAFreshDrawingAtEveryFrame)
{
    const MotionCase& c = GetParam();
    StrokeScene drawn;
    c.animate(drawn);
    for ( FrameTime t : c.frames )
    {
        SCOPED_TRACE(t);
        StrokeScene fresh;
        c.animate(fresh);
        EXPECT_EQ(drawn.render(t), fresh.render(t));
    }
}

INSTANTIATE_TEST_SUITE_P(Motions, StrokeOutlineMotion, ::testing::Values(
    MotionCase{"DifferentWays", [](StrokeScene& s) {
                   s.rect->position.set_keyframe(0, QPointF(25, 20));
                   s.rect->position.set_keyframe(10, QPointF(60, 45));
                   s.ellipse->position.set_keyframe(0, QPointF(70, 70));
                   s.ellipse->position.set_keyframe(10, QPointF(20, 75));
               }, {0., 1., 2.5, 3., 7., 10., 4.}},
    // Every shape moves alike up to frame 10, then only the circle goes on.
    MotionCase{"TogetherThenApart", [](StrokeScene& s) {
                   s.line->visible.set(false);
                   s.rect->position.set_keyframe(0, QPointF(25, 20));
                   s.rect->position.set_keyframe(10, QPointF(45, 30));
                   s.ellipse->position.set_keyframe(0, QPointF(70, 70));
                   s.ellipse->position.set_keyframe(10, QPointF(90, 80));
                   s.ellipse->position.set_keyframe(20, QPointF(60, 40));
               }, {0., 5., 15., 16., 6., 12.}}
), [](const auto& info) { return std::string(info.param.name); });

// The same stroke drawn thinner than a pixel, then large: Qt's own hairlines below a
// pixel, the kept outline above it, each as a fresh drawing at that size.
TEST(StrokeOutlineScale, DrawingAtAnotherScaleMatchesAFreshOne)
{
    StrokeScene drawn;
    drawn.stroke->width.set(1.5f);
    auto fresh_at = [](int side) {
        StrokeScene fresh;
        fresh.stroke->width.set(1.5f);
        return fresh.render(0, side);
    };
    for ( int side : {40, 400, 40, 100} )
    {
        SCOPED_TRACE(side);
        EXPECT_EQ(drawn.render(0, side), fresh_at(side));
    }
}

// Filling the kept outline draws what Qt's own pen draws wider than a pixel.
TEST(StrokeOutlineScale, WideStrokeLooksLikeQtsPen)
{
    StrokeScene scene;
    const QImage drawn = scene.render(0);

    QImage expected(drawn.size(), drawn.format());
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    for ( Group* group : {scene.group, static_cast<Group*>(scene.scene.composition->shapes[1])} )
    {
        auto stroke = static_cast<Stroke*>(group->shapes[0]);
        QPen pen(stroke->color.get(), stroke->width.get());
        pen.setCapStyle(Qt::PenCapStyle(stroke->cap.get()));
        pen.setJoinStyle(Qt::PenJoinStyle(stroke->join.get()));
        pen.setMiterLimit(stroke->miter_limit.get());
        painter.setPen(pen);
        QPainterPath path;
        const orvanth::math::bezier::MultiBezier shapes = stroke->collect_shapes(0);
        for ( const auto& bezier : shapes.beziers() )
            bezier.add_to_painter_path(path);
        painter.drawPath(path);
    }
    painter.end();

    int worst = 0;
    for ( int y = 0; y < drawn.height(); y++ )
        for ( int x = 0; x < drawn.width(); x++ )
        {
            const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    EXPECT_LE(worst, 2);
}

struct TranslationCase
{
    const char* name;
    std::function<QPainterPath(const QPainterPath&)> change;
    bool moved;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class TranslationBetween : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationBetween, FindsOnlyAWholeMove)
{
    QPainterPath path;
    path.addEllipse(QPointF(1000.25, -40), 12, 7);
    path.addRect(QRectF(3, 4, 20, 10));
    const TranslationCase& c = GetParam();
    const QPainterPath changed = c.change(path);
    const auto offset = translation_between(path, changed);
    ASSERT_EQ(offset.has_value(), c.moved);
    if ( c.moved )
    {
        EXPECT_EQ(path.translated(*offset), changed);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, TranslationBetween, ::testing::Values(
    TranslationCase{"Same", [](const QPainterPath& p) { return p; }, true},
    TranslationCase{"Moved", [](const QPainterPath& p) { return p.translated(0.1, -37.5); }, true},
    TranslationCase{"Scaled", [](const QPainterPath& p) { return QTransform::fromScale(1.01, 1).map(p); }, false},
    TranslationCase{"OnePointMoved", [](const QPainterPath& p) {
                        QPainterPath q = p;
                        q.setElementPositionAt(3, q.elementAt(3).x + 0.01, q.elementAt(3).y);
                        return q;
                    }, false},
    TranslationCase{"PartMovedOtherWay", [](const QPainterPath& p) {
                        QPainterPath q;
                        q.addEllipse(QPointF(1001.25, -40), 12, 7);
                        q.addRect(QRectF(2, 4, 20, 10));
                        return q.fillRule() == p.fillRule() ? q : QPainterPath();
                    }, false},
    TranslationCase{"PointAdded", [](const QPainterPath& p) {
                        QPainterPath q = p;
                        q.lineTo(5, 5);
                        return q;
                    }, false},
    TranslationCase{"OtherFillRule", [](const QPainterPath& p) {
                        QPainterPath q = p;
                        q.setFillRule(Qt::WindingFill);
                        return q;
                    }, false}
), [](const auto& info) { return std::string(info.param.name); });

/// A path at frame f of a sequence.
using PathAt = std::function<QPainterPath(int f)>;

struct KeptOutlineCase
{
    const char* name;
    PathAt path;
    int frames;
};

void PrintTo(const KeptOutlineCase& c, std::ostream* os) { *os << c.name; }

/// A triangle: four elements, as many as a rectangle less one.
QPainterPath triangle(QPointF at)
{
    QPainterPath path;
    path.moveTo(at);
    path.lineTo(at + QPointF(20, 0));
    path.lineTo(at + QPointF(10, 15));
    path.closeSubpath();
    return path;
}

/// Shapes far apart, so that the outline is filled in several parts.
QPainterPath shapes(QPointF rect, QPointF ellipse, QPointF triangle_at)
{
    QPainterPath path;
    path.addRect(QRectF(rect, QSizeF(30, 20)));
    path.addEllipse(ellipse, 12, 9);
    path.addPath(triangle(triangle_at));
    return path;
}

/// Every point of @p a within @p tolerance of the same one of @p b (the very same at 0),
/// element types and fill rule alike.
bool close_elements(const QPainterPath& a, const QPainterPath& b, double tolerance)
{
    if ( a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule() )
        return false;
    for ( int i = 0; i < a.elementCount(); i++ )
    {
        const QPainterPath::Element x = a.elementAt(i), y = b.elementAt(i);
        if ( x.type != y.type || std::abs(x.x - y.x) > tolerance || std::abs(x.y - y.y) > tolerance )
            return false;
    }
    return true;
}

class KeptOutline : public ::testing::TestWithParam<KeptOutlineCase> {};

// The outline asked for at a frame is the same, point for point, whether it was asked for
// at every frame before or the outline was only filled then (its parts moved along), and
// it lies where a fresh stroke of that frame's path lies.
TEST_P(KeptOutline, IsTheSameWhenAskedAfterFramesOnlyFilled)
{
    const KeptOutlineCase& c = GetParam();
    const StrokePen pen{4, Qt::RoundCap, Qt::RoundJoin, 2};
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    StrokeOutline asked;
    for ( int last = 0; last < c.frames; last++ )
    {
        SCOPED_TRACE(last);
        const QPainterPath& outline = asked.outline(c.path(last), pen);
        StrokeOutline fresh;
        EXPECT_TRUE(close_elements(outline, fresh.outline(c.path(last), pen), 1e-9));

        StrokeOutline filled;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for ( int f = 0; f <= last; f++ )
            filled.fill(&painter, c.path(f), pen);
        EXPECT_TRUE(close_elements(filled.outline(c.path(last), pen), outline, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, KeptOutline, ::testing::Values(
    KeptOutlineCase{"MovingAlike", [](int f) {
                        const QPointF by(1.25 * f, 0.5 * f);
                        return shapes(QPointF(10, 10) + by, QPointF(150, 40) + by, QPointF(40, 150) + by);
                    }, 5},
    KeptOutlineCase{"MovingApartAndStill", [](int f) {
                        return shapes(QPointF(10 + 0.3 * f, 10), QPointF(150, 40 + 0.7 * f), QPointF(40, 150));
                    }, 5},
    // The circle grows at frame 2 only, then moves on with the others.
    KeptOutlineCase{"OneReshapedBetweenMoves", [](int f) {
                        QPainterPath path;
                        path.addRect(QRectF(10 + f, 10, 30, 20));
                        path.addEllipse(QPointF(150 + f, 40), f == 2 ? 15 : 12, 9);
                        path.addPath(triangle(QPointF(40 - f, 150)));
                        return path;
                    }, 5},
    // As many elements at every frame, but the sub-paths start elsewhere at frame 2.
    KeptOutlineCase{"SubPathsSwapped", [](int f) {
                        QPainterPath path;
                        if ( f == 2 )
                            path.addPath(triangle(QPointF(40, 150)));
                        path.addRect(QRectF(10 + f, 10, 30, 20));
                        if ( f != 2 )
                            path.addPath(triangle(QPointF(40 + f, 150)));
                        return path;
                    }, 5},
    // Three sides of the rectangle turn into a curve at frame 2: as many elements, other types.
    KeptOutlineCase{"ElementTypesChanged", [](int f) {
                        QPainterPath path;
                        path.moveTo(10 + f, 10);
                        if ( f == 2 )
                        {
                            path.cubicTo(40 + f, 10, 40 + f, 30, 10 + f, 30);
                        }
                        else
                        {
                            path.lineTo(40 + f, 10);
                            path.lineTo(40 + f, 30);
                            path.lineTo(10 + f, 30);
                        }
                        path.closeSubpath();
                        path.addEllipse(QPointF(150 - f, 40), 12, 9);
                        return path;
                    }, 5}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
