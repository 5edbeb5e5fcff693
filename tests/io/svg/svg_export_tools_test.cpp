// The writer's output as other programs see it: well formed for xmllint, drawn by
// rsvg-convert and played by headless Chromium like the model draws it, layers listed by
// Inkscape. Each test skips when its program is absent.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "external_tools.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "svg_export_fixture.hpp"

using namespace orvanth;
using io::svg::AnimationType;

namespace {

/// A still scene using most of what the writer knows: stylers, shapes, gradients, a mask, a repeater.
struct StillScene : test::SvgExportDoc
{
    // Kept so that tests can reach it after construction: one animates its rotation, another looks
    // for its id among the layers Inkscape lists.
    model::Layer* layer;
    model::Layer* masked;

    StillScene() : SvgExportDoc(120, 90)
    {
        layer = add_layer();
        layer->name.set("Shapes");

        // The last two arguments are the rectangle's position and its size. The helper makes a
        // group with the fill at index 0 and the rectangle at index 1, an order that other scenes
        // here rely on when they cast its children.
        add_filled_rect(layer->shapes, QColor(220, 30, 30), {30, 25}, {40, 30});

        auto ring = add<model::Group>(layer->shapes);
        // Stylers go into a group before the shapes they paint, and the stroke comes before the
        // fill. That order is part of what the renders compare, since half of the stroke's width
        // lies over the area that the fill covers.
        auto stroke = add<model::Stroke>(ring->shapes);
        stroke->color.set(QColor(20, 40, 200));
        stroke->width.set(5);
        auto translucent = add<model::Fill>(ring->shapes);
        // An alpha of 128 out of 255 makes the fill about half opaque, so the renders match only
        // if the writer carries the colour's alpha into the SVG as well as its red, green and
        // blue.
        translucent->color.set(QColor(0, 160, 0, 128));
        auto ellipse = add<model::Ellipse>(ring->shapes);
        ellipse->position.set(QPointF(85, 30));
        ellipse->size.set(QSizeF(40, 30));

        auto holes = add<model::Group>(layer->shapes);
        auto even_odd = add<model::Fill>(holes->shapes);
        even_odd->color.set(QColor(250, 180, 0));
        // The star and the small square share the centre (30, 65). The square's corners lie about
        // 5.7 from it, inside the star's inner radius of 9, so its area is covered twice and
        // even-odd leaves it empty. A writer that dropped the rule could fill it.
        even_odd->fill_rule.set(model::Fill::EvenOdd);
        auto star = add<model::PolyStar>(holes->shapes);
        star->position.set(QPointF(30, 65));
        star->outer_radius.set(20);
        star->inner_radius.set(9);
        auto inner = add<model::Rect>(holes->shapes);
        inner->position.set(QPointF(30, 65));
        inner->size.set(QSizeF(8, 8));

        // A gradient takes two assets: the stops, and a gradient that refers to them and adds the
        // geometry. Both are inserted in the document's asset lists before anything refers to
        // them.
        auto colors = document.assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(&document));
        colors->colors.set(QGradientStops{{0, QColor(255, 255, 255)}, {1, QColor(80, 0, 120)}});
        auto gradient = document.assets()->gradients->values.insert(std::make_unique<model::Gradient>(&document));
        gradient->colors.set_ref(colors);
        // The ends are opposite corners of the rectangle painted below: 90 ± 20 gives x from 70 to
        // 110 and 70 ± 15 gives y from 55 to 85. The gradient therefore runs its full range across
        // the shape, and a shifted end point changes visible pixels.
        gradient->start_point.set(QPointF(70, 55));
        gradient->end_point.set(QPointF(110, 85));
        auto shaded = add<model::Group>(layer->shapes);
        auto gradient_fill = add<model::Fill>(shaded->shapes);
        // The fill gets no colour of its own here; its paint comes from the gradient asset it
        // refers to.
        gradient_fill->use.set_ref(gradient);
        auto shaded_rect = add<model::Rect>(shaded->shapes);
        shaded_rect->position.set(QPointF(90, 70));
        shaded_rect->size.set(QSizeF(40, 30));

        masked = add_layer(&comp->shapes);
        // With an alpha mask one rectangle shows only where the other covers it. The column is 20
        // wide and the band 16 high, both centred on (60, 45), so what remains is x from 50 to 70
        // and y from 37 to 53.
        masked->mask->mask.set(model::MaskSettings::Alpha);
        add_filled_rect(masked->shapes, Qt::black, {60, 45}, {20, 90});
        add_filled_rect(masked->shapes, QColor(0, 200, 200, 200), {60, 45}, {120, 16});

        auto row = add_layer(&comp->shapes);
        auto repeater = add<model::Repeater>(row->shapes);
        // Each copy moves 12 further than the one before, and the square is 8 wide, so gaps of 4
        // separate the copies. Their fading towards 0.4 can then be compared without overlaps
        // mixing the colours.
        repeater->copies.set(3);
        repeater->end_opacity.set(0.4f);
        repeater->transform->position.set(QPointF(12, 0));
        add_filled_rect(row->shapes, QColor(90, 90, 90), {8, 8}, {8, 8});
    }
};

/// A page showing @p svg inline with its animations stopped at @p seconds.
QByteArray paused_page(const QByteArray& svg, double seconds)
{
    // Without margins and with the svg as a block, the drawing starts at the page's top left
    // corner, which the callers rely on when they crop the screenshot from (0, 0). The clock is
    // paused before it is set, so that it stays at the wanted time however long the screenshot
    // takes. Six decimals turn frame 10 at 60 fps into 0.166667.
    return "<!DOCTYPE html><html><head><meta charset='utf-8'/><style>html,body{margin:0;padding:0;overflow:hidden}"
           "svg{display:block}</style></head><body>" + svg +
           "<script>const svg = document.querySelector('svg'); svg.pauseAnimations(); svg.setCurrentTime(" +
           QByteArray::number(seconds, 'f', 6) + ");</script></body></html>";
}

// Returns the full path of the written file. The QFile is destroyed on return, which flushes and
// closes it, so a program started afterwards reads complete contents. Writing the same name again
// replaces the earlier contents, as the xmllint loop does. The file lasts only as long as the
// caller's directory object.
QString write_temp(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return file.fileName();
}

} // namespace

TEST(SvgExportToolsTest, OutputIsWellFormedForXmllint)
{
    ORVANTH_REQUIRE_TOOL("xmllint", "libxml2-utils");
    StillScene scene;
    // The scene is still by itself. These two keys give the SMIL pass an animation to write, while
    // the pass without animation must stay well formed with keys present.
    scene.layer->transform->rotation.set_keyframe(0, 0.f);
    scene.layer->transform->rotation.set_keyframe(60, 90.f);
    QTemporaryDir dir;
    for ( AnimationType type : {AnimationType::NotAnimated, AnimationType::SMIL} )
    {
        const QString file = write_temp(dir, QStringLiteral("out.svg"), scene.render_bytes(type));
        // With --noout xmllint parses the file without printing it back, so the exit code gives
        // the verdict and the error stream the reason shown on failure.
        const auto result = test::run_tool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    }
}

TEST(SvgExportToolsTest, RsvgDrawsTheStillLikeTheModel)
{
    ORVANTH_REQUIRE_TOOL("rsvg-convert", "librsvg2-bin");
    StillScene scene;
    QTemporaryDir dir;
    const QString file = write_temp(dir, QStringLiteral("still.svg"), scene.render_bytes(AnimationType::NotAnimated));
    const QString png = dir.filePath(QStringLiteral("still.png"));
    const auto result = test::run_tool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, file});
    // This one is fatal because a failed conversion leaves no picture to compare.
    ASSERT_EQ(result.exit_code, 0) << result.err.toStdString();

    const QImage theirs(png);
    const QImage ours = scene.comp->render_image(0, scene.comp->size(), {});
    const double diff = test::image_difference(theirs, ours);
    // The limit is the same as in the check below, so a comparison that is about to fail leaves
    // both pictures behind. They go to the system's temporary folder because the test's own
    // directory is removed when the test ends. Setting the variable, even to an empty value, keeps
    // them on success too.
    if ( diff >= 0.005 || qEnvironmentVariableIsSet("ORVANTH_KEEP_RENDERS") )
    {
        theirs.save(QDir::temp().filePath("orvanth_svg_rsvg.png"));
        ours.save(QDir::temp().filePath("orvanth_svg_model.png"));
    }
    EXPECT_LT(diff, 0.005) << "renders kept in the temporary folder as orvanth_svg_rsvg.png and orvanth_svg_model.png";
}

namespace {

/// Moving, turning, fading and changing shapes over frames 0 to 60 at 60 fps.
struct MovingScene : test::SvgExportDoc
{
    MovingScene() : SvgExportDoc(120, 90)
    {
        using model::KeyframeTransition;
        auto layer = add_layer();

        // The rectangle sits at the origin of its group, so the group's transform alone places it
        // and the rotation turns it about its own middle.
        auto slider = add_filled_rect(layer->shapes, QColor(200, 0, 0), {0, 0}, {20, 14});
        slider->transform->position.set_keyframe(0, QPointF(15, 15));
        slider->transform->position.set_keyframe(60, QPointF(105, 15));
        // A key's transition shapes the stretch from that key to the next one, so the easing of
        // this two-key motion is set on the first key.
        slider->transform->position.keyframe(0)->set_transition(KeyframeTransition(KeyframeTransition::Ease));
        slider->transform->rotation.set_keyframe(0, 0.f);
        // The turn ends at frame 30, half way through the scene, so later frames check that the
        // last value is kept after the final key.
        slider->transform->rotation.set_keyframe(30, 90.f);
        // The cast is unchecked and depends on the helper putting the fill first in the group.
        auto fill = static_cast<model::Fill*>(slider->shapes[0]);
        fill->color.set_keyframe(0, QColor(200, 0, 0));
        fill->color.set_keyframe(60, QColor(0, 0, 220));
        // The fade covers only frames 20 to 50. Of the frames compared, 0 and 15 come before it
        // and must show the first value, while 55 comes after it and must show the last.
        fill->opacity.set_keyframe(20, 1.f);
        fill->opacity.set_keyframe(50, 0.3f);

        // A curved motion path, with a hold on the way.
        auto orbit = add_filled_rect(layer->shapes, QColor(0, 150, 0), {0, 0}, {12, 12});
        auto& position = orbit->transform->position;
        position.set_keyframe(0, QPointF(20, 70));
        // The point holds its position, then the incoming and outgoing tangent positions in
        // absolute coordinates. Together with the outgoing tangent given to the first key below,
        // the path leaves (20, 70) towards (40, 20) and arrives from (90, 40). At t = 0.5 the
        // curve is at about (64, 40), far from the straight line at y = 70.
        position.set_keyframe(40, QVariant::fromValue(math::bezier::Point(QPointF(100, 70), QPointF(90, 40), QPointF(110, 100))));
        position.keyframe(0)->set_transition(KeyframeTransition(KeyframeTransition::Linear));
        position.set_keyframe(50, QPointF(60, 50));
        // Index 1 is the key at frame 40. Holding there keeps the square at (100, 70) until it
        // jumps to (60, 50) at frame 50, so frame 45 shows the held place and frame 55 the new
        // one. A player that interpolated would be between the two at frame 45.
        position.keyframe(1)->set_transition(KeyframeTransition(KeyframeTransition::Hold));
        // The first key was set from a plain position. Its tangents are reached through the typed
        // keyframe, and an incoming tangent equal to the position means that it has none.
        auto start = static_cast<model::Keyframe<QPointF>*>(position.keyframe(0));
        start->set_point(math::bezier::Point(QPointF(20, 70), QPointF(20, 70), QPointF(40, 20)));

        auto grower = add<model::Group>(layer->shapes);
        auto stroke = add<model::Stroke>(grower->shapes);
        stroke->color.set(QColor(40, 40, 40));
        stroke->width.set_keyframe(0, 1.f);
        stroke->width.set_keyframe(60, 6.f);
        auto ellipse = add<model::Ellipse>(grower->shapes);
        ellipse->position.set(QPointF(60, 45));
        ellipse->size.set_keyframe(10, QSizeF(10, 10));
        ellipse->size.set_keyframe(40, QSizeF(50, 30));
        // Index 0 counts keys, not frames: here it is the key at frame 10. Before that frame the
        // ellipse keeps its first size of 10 by 10.
        ellipse->size.keyframe(0)->set_transition(KeyframeTransition(KeyframeTransition::Overshoot));
    }
};

/**
 * Checks that headless Chromium, playing the SMIL of @p scene stopped at each of @p frames,
 * shows what the model draws there. Renders that differ are kept in the temporary folder as
 * orvanth_@p name _chromium_N.png and _model_N.png; ORVANTH_KEEP_RENDERS keeps them all and
 * the SVG as orvanth_@p name .svg.
 */
void expect_chromium_plays_like_the_model(test::SvgExportDoc& scene, const QString& name, const std::vector<int>& frames)
{
    // The SVG is written once and reused, so the frames compared come from one document and differ
    // only in the time the page seeks to.
    const QByteArray svg = scene.render_bytes(AnimationType::SMIL);
    const bool keep = qEnvironmentVariableIsSet("ORVANTH_KEEP_RENDERS");
    if ( keep )
    {
        QFile out(QDir::temp().filePath(QStringLiteral("orvanth_%1.svg").arg(name)));
        out.open(QIODevice::WriteOnly);
        out.write(svg);
    }

    for ( int frame : frames )
    {
        SCOPED_TRACE(frame);
        // Dividing by 60.0 turns a frame into seconds, for example frame 15 into 0.25, so a scene
        // passed here must run at 60 fps with its first frame at 0. An integer divisor would give
        // 0 for the frames below 60.
        const test::BrowserShot shot = test::chromium_screenshot(paused_page(svg, frame / 60.0), scene.comp->size());
        // A fatal check in a helper leaves the helper only: the remaining frames are skipped but
        // the calling test goes on. Console messages, checked next, fail the frame without
        // stopping the comparison.
        ASSERT_TRUE(shot.error.isEmpty()) << shot.error.toStdString();
        EXPECT_TRUE(shot.console.isEmpty()) << shot.console.join('\n').toStdString();

        const QImage ours = scene.comp->render_image(frame, scene.comp->size(), {});
        // The screenshot is cut to the composition's size from the top left corner, so that both
        // pictures have the same dimensions whatever the size of the browser's shot.
        const QImage theirs = shot.image.copy(QRect(QPoint(0, 0), scene.comp->size()));
        const double diff = test::image_difference(theirs, ours);
        // The tolerance is twice the one used for rsvg-convert. As there, the test for keeping
        // pictures uses the same limit as the check, so a failing frame has its pictures.
        if ( diff >= 0.01 || keep )
        {
            theirs.save(QDir::temp().filePath(QStringLiteral("orvanth_%1_chromium_%2.png").arg(name).arg(frame)));
            ours.save(QDir::temp().filePath(QStringLiteral("orvanth_%1_model_%2.png").arg(name).arg(frame)));
        }
        EXPECT_LT(diff, 0.01) << "renders kept in the temporary folder as orvanth_" << name.toStdString() << "_*_"
                              << frame << ".png";
    }
}

} // namespace

TEST(SvgExportToolsTest, ChromiumPlaysTheSmilLikeTheModel)
{
    ORVANTH_REQUIRE_TOOL("chromium", "chromium");
    MovingScene scene;
    // The frames fall on different parts of the motion: 15 is on the curved path, 30 at the end of
    // the turn, 45 inside the hold and 55 after the jump and the fade.
    expect_chromium_plays_like_the_model(scene, QStringLiteral("smil"), {0, 15, 30, 45, 55});
}

namespace {

/// A closed square path, wound clockwise or the other way.
math::bezier::Bezier square(QPointF centre, double half, bool clockwise)
{
    // With y growing downwards, top left, top right, bottom right, bottom left runs clockwise on
    // screen. Reversing the list starts at the bottom left and runs the other way over the same
    // outline.
    std::vector<QPointF> corners = {centre + QPointF(-half, -half), centre + QPointF(half, -half),
                                    centre + QPointF(half, half), centre + QPointF(-half, half)};
    if ( !clockwise )
        std::reverse(corners.begin(), corners.end());
    math::bezier::Bezier bez;
    for ( const QPointF& corner : corners )
        bez.add_point(corner);
    // Four points give only three sides; closing the path adds the last one.
    bez.set_closed(true);
    return bez;
}

/**
 * Frames cut out of one fill by a second path wound the other way (how Lottie files draw
 * outlines), over a yellow square that shows through the holes; the inner path changes shape.
 */
struct HoleScene : test::SvgExportDoc
{
    HoleScene() : SvgExportDoc(120, 90)
    {
        auto layer = add_layer();
        add_filled_rect(layer->shapes, QColor(255, 200, 40), {60, 45}, {100, 70});

        auto frame = add<model::Group>(layer->shapes);
        auto fill = add<model::Fill>(frame->shapes);
        fill->color.set(QColor(50, 15, 50));
        auto outer = add<model::Path>(frame->shapes);
        // The outer square spans x from 20 to 100, and the inner one at first x from 30 to 90.
        // Inside the inner path the two windings cancel, 1 - 1 = 0, so that area stays unpainted
        // and shows the yellow behind it. If the writer split the paths into separate elements,
        // each would be filled and the hole would close.
        outer->shape.set(square({60, 45}, 40, true));
        auto inner = add<model::Path>(frame->shapes);
        // Both keys hold four points in the same order and winding, so they pair up one to one and
        // the hole shrinks from 60 to 40 wide without twisting or changing direction.
        inner->shape.set_keyframe(0, square({60, 45}, 30, false));
        inner->shape.set_keyframe(60, square({60, 45}, 20, false));
    }
};

} // namespace

TEST(SvgExportToolsTest, ChromiumAndRsvgCutTheHolesOfAFillLikeTheModel)
{
    HoleScene scene;
    QTemporaryDir dir;
    // Either program is enough for this test, so it does not use the macro that skips when one
    // tool is absent. The flag records whether a comparison was attempted, and the test is skipped
    // only when neither was.
    bool ran = false;
    const QImage ours = scene.comp->render_image(0, scene.comp->size(), {});

    if ( !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty() )
    {
        ran = true;
        const QString file = write_temp(dir, QStringLiteral("holes.svg"), scene.render_bytes(AnimationType::NotAnimated));
        const QString png = dir.filePath(QStringLiteral("holes.png"));
        const auto result = test::run_tool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, file});
        // Failing here ends the whole test, so the Chromium part below is not reached either.
        ASSERT_EQ(result.exit_code, 0) << result.err.toStdString();
        const QImage theirs(png);
        const double diff = test::image_difference(theirs, ours);
        if ( diff >= 0.005 || qEnvironmentVariableIsSet("ORVANTH_KEEP_RENDERS") )
        {
            theirs.save(QDir::temp().filePath(QStringLiteral("orvanth_holes_rsvg.png")));
            ours.save(QDir::temp().filePath(QStringLiteral("orvanth_holes_model.png")));
            QFile::copy(file, QDir::temp().filePath(QStringLiteral("orvanth_holes.svg")));
        }
        EXPECT_LT(diff, 0.005) << "renders kept in the temporary folder as orvanth_holes_*.png";
    }

    if ( !QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty() )
    {
        ran = true;
        const QByteArray svg = scene.render_bytes(AnimationType::SMIL);
        // Frame 0 checks the hole as first written and frame 30 checks it while the path is
        // changing, half way between its two keys.
        for ( int frame : {0, 30} )
        {
            SCOPED_TRACE(frame);
            const test::BrowserShot shot = test::chromium_screenshot(paused_page(svg, frame / 60.0), scene.comp->size());
            ASSERT_TRUE(shot.error.isEmpty()) << shot.error.toStdString();
            const QImage theirs = shot.image.copy(QRect(QPoint(0, 0), scene.comp->size()));
            const QImage at_frame = scene.comp->render_image(frame, scene.comp->size(), {});
            const double diff = test::image_difference(theirs, at_frame);
            if ( diff >= 0.01 || qEnvironmentVariableIsSet("ORVANTH_KEEP_RENDERS") )
            {
                theirs.save(QDir::temp().filePath(QStringLiteral("orvanth_holes_chromium_%1.png").arg(frame)));
                at_frame.save(QDir::temp().filePath(QStringLiteral("orvanth_holes_model_%1.png").arg(frame)));
            }
            EXPECT_LT(diff, 0.01) << "renders kept in the temporary folder as orvanth_holes_*_" << frame << ".png";
        }
    }

    if ( !ran )
        GTEST_SKIP() << "neither rsvg-convert (librsvg2-bin) nor chromium is installed; skipping";
}

namespace {

/**
 * What players cannot take from the keys as they stand, over frames 0 to 60 at 60 fps: a
 * composition shown backwards through a remapping layer that is narrower than it and fades,
 * a rectangle rounded past its sides (a pill), a stroke whose trim grows its path from nothing,
 * and a stroke in a group that a trim around the group shortens.
 */
struct ReshapedScene : test::SvgExportDoc
{
    ReshapedScene() : SvgExportDoc(120, 90)
    {
        // The inner composition is an asset of its own and shows only through the layer that
        // refers to it below. Its range of 0 to 60 covers the times that the remapping asks for.
        model::Composition* inner = document.assets()->add_comp_no_undo();
        inner->width.set(120);
        inner->height.set(90);
        inner->animation->first_frame.set(0);
        inner->animation->last_frame.set(60);
        auto mover = add_filled_rect(add_layer(&inner->shapes)->shapes, QColor(200, 0, 0), {0, 0}, {16, 16});
        mover->transform->position.set_keyframe(0, QPointF(10, 20));
        mover->transform->position.set_keyframe(60, QPointF(110, 20));

        auto shown = add<model::PreCompLayer>(add_layer()->shapes);
        shown->composition.set_ref(inner);
        // The layer is 80 wide and the composition 120, so what lies beyond x = 80 must be cut
        // off. At evenly paced keys, outer frame 10 shows inner frame 50 with the square around x
        // = 93, hidden, and frame 25 shows inner frame 35 with it around x = 68, in view.
        shown->size.set(QSizeF(80, 90));
        shown->remaps_time.set(true);
        shown->time_remap.set_keyframe(0, 60.f);
        shown->time_remap.set_keyframe(60, 0.f);
        shown->opacity.set_keyframe(0, 1.f);
        shown->opacity.set_keyframe(60, 0.4f);

        auto pill = add_filled_rect(add_layer()->shapes, QColor(0, 90, 200), {60, 50}, {80, 16});
        // Index 1 is the rectangle, behind the fill at index 0. The radius of 30 exceeds half the
        // height, which is 8, so it has to be limited to 8 to give round ends instead of a
        // distorted outline.
        static_cast<model::Rect*>(pill->shapes[1])->rounded.set(30);

        auto traced = add<model::Group>(add_layer()->shapes);
        auto stroke = add<model::Stroke>(traced->shapes);
        stroke->color.set(QColor(30, 30, 30));
        stroke->width.set(4);
        auto trim = add<model::Trim>(traced->shapes);
        // At frame 0 the trimmed length is nothing, so the stroke must be absent there and not
        // drawn whole. At frame 60 the full path shows.
        trim->end.set_keyframe(0, 0.f);
        trim->end.set_keyframe(60, 1.f);
        math::bezier::Bezier zigzag;
        for ( QPointF point : {QPointF(10, 80), QPointF(40, 65), QPointF(70, 80), QPointF(110, 65)} )
            zigzag.add_point(point);
        add<model::Path>(traced->shapes)->shape.set(zigzag);

        // A trim around a group draws the group's stroke trimmed, as files put it.
        auto outer = add_layer();
        auto outer_trim = add<model::Trim>(outer->shapes);
        // The line runs from x = 10 to x = 110, so a start of 0.6 hides it up to x = 70, and the
        // hidden part shrinks to nothing by frame 60.
        outer_trim->start.set_keyframe(0, 0.6f);
        outer_trim->start.set_keyframe(60, 0.f);
        // The stroke and the line sit one level below the trim, so the writer has to carry the
        // trim down into the group instead of finding it beside the path.
        auto inner_group = add<model::Group>(outer->shapes);
        auto inner_stroke = add<model::Stroke>(inner_group->shapes);
        inner_stroke->color.set(QColor(0, 140, 60));
        inner_stroke->width.set(3);
        math::bezier::Bezier line;
        line.add_point(QPointF(10, 8));
        line.add_point(QPointF(110, 8));
        add<model::Path>(inner_group->shapes)->shape.set(line);
    }
};

} // namespace

TEST(SvgExportToolsTest, ChromiumPlaysRemappedTrimmedAndRoundedShapesLikeTheModel)
{
    ORVANTH_REQUIRE_TOOL("chromium", "chromium");
    ReshapedScene scene;
    expect_chromium_plays_like_the_model(scene, QStringLiteral("reshaped"), {0, 10, 25, 40, 55});
}

TEST(SvgExportToolsTest, InkscapeListsTheLayersWeWrote)
{
    ORVANTH_REQUIRE_TOOL("inkscape", "inkscape");
    StillScene scene;
    QTemporaryDir dir;
    const QString file = write_temp(dir, QStringLiteral("layers.svg"), scene.render_bytes(AnimationType::SMIL));

    // A private home, so that the run reads and leaves no user preferences.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The two XDG folders are set as well as the home, because a value inherited from the user's
    // environment takes precedence over the default under the home folder.
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    const auto result = test::run_tool(QStringLiteral("inkscape"), {QStringLiteral("--query-all"), file}, {}, environment);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exit_code, 0) << result.err.toStdString();

    QStringList ids;
    // Inkscape prints one line per object, starting with its id and followed by its box, separated
    // by commas. The first field is enough, and the empty line after the last break adds an empty
    // id that matches nothing.
    for ( const QByteArray& line : result.out.split('\n') )
        ids.push_back(QString::fromUtf8(line.split(',').value(0)));
    // The list names its element type because the composition and the layers are pointers to
    // different classes, which would not deduce to one type. The composition is looked up too, so
    // it must be written as an element with an id of its own.
    for ( model::DocumentNode* layer : std::initializer_list<model::DocumentNode*>{scene.comp, scene.layer, scene.masked} )
        EXPECT_TRUE(ids.contains(test::svg_id(layer))) << test::svg_id(layer).toStdString() << " missing from\n" << result.out.toStdString();
}
