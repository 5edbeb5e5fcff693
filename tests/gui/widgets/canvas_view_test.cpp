// The canvas view: navigation (zoom steps and limits, rotation, fit, middle-button
// drags, wheel and touch), what reaches the tool, drops, and the picture at zoom 1.

#include <gtest/gtest.h>

#include <cmath>

#include <QMimeData>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "../graphics/canvas_fixture.hpp"
#include "../graphics/model_picture.hpp"

using namespace orvanth;

namespace {

struct CanvasTest : ::testing::Test
{
    test::CanvasDocument doc;
};

using test::channel_difference;

TEST_F(CanvasTest, AtZoomOneShowsEveryKindOfNodeAsTheModelRendersIt)
{
    // The same frame as the one passed to model_picture() below; with different times the two
    // pictures would show different content.
    doc.document.set_current_time(3);
    test::CanvasView view(doc.comp, QSize(600, 600));
    // Lets the pending show, layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();

    test::ModelPicture picture = test::model_picture(view, doc.comp, 3);
    // Comparing pixel by pixel means nothing unless both pictures share one grid, so the test
    // stops here otherwise.
    ASSERT_TRUE(picture.aligned);
    const QImage& shown = picture.shown;
    QPoint origin = picture.origin;
    // Up to 20 differing pixels are tolerated over the whole picture; the spot checks below catch
    // a part that is missing from both renderings.
    int off = picture.pixels_off();
    EXPECT_LE(off, 20) << "pixels off: " << off;
    // Something of each part is there: the rectangle's fill, the gradient under the star, the precomposition.
    EXPECT_LE(channel_difference(shown.pixel(origin + QPoint(100, 100)), qRgb(40, 120, 200)), 8);
    EXPECT_EQ(qRed(shown.pixel(origin + QPoint(140, 330))), 255);
    EXPECT_LE(channel_difference(shown.pixel(origin + QPoint(400, 400)), qRgb(30, 160, 60)), 8);
}

TEST_F(CanvasTest, ZoomStepsAndLimits)
{
    test::CanvasView view(doc.comp);
    QSignalSpy zoomed(&view.canvas, &gui::Canvas::zoomed);
    // Fixes the starting zoom, then drops whatever signal that gave.
    view.canvas.set_zoom(1);
    zoomed.clear();

    for ( int i = 0; i < 3; i++ )
        view.canvas.zoom_in();
    // Each step multiplies by 1.25, and 1.25 cubed is 1.953125.
    EXPECT_DOUBLE_EQ(view.canvas.get_zoom_factor(), 1.953125);
    // m11 equals the zoom only while the view is not rotated.
    EXPECT_DOUBLE_EQ(view.canvas.transform().m11(), 1.953125);
    EXPECT_EQ(zoomed.count(), 3);

    zoomed.clear();
    // Below the lower limit: the request is ignored as a whole, neither clamped nor signalled.
    view.canvas.set_zoom(0.005);
    EXPECT_DOUBLE_EQ(view.canvas.get_zoom_factor(), 1.953125);
    EXPECT_EQ(zoomed.count(), 0);

    view.canvas.set_zoom(2);
    EXPECT_DOUBLE_EQ(view.canvas.get_zoom_factor(), 2);
    ASSERT_EQ(zoomed.count(), 1);
    // The signal carries the resulting zoom, not the factor of the change.
    EXPECT_DOUBLE_EQ(zoomed[0][0].toDouble(), 2);

    view.canvas.set_zoom(0.012);
    zoomed.clear();
    // A step out from 0.012 would give 0.012 / 1.25 = 0.0096, which is under the limit, so the
    // zoom stays put and nothing is emitted.
    view.canvas.zoom_out();
    EXPECT_DOUBLE_EQ(view.canvas.get_zoom_factor(), 0.012);
    EXPECT_EQ(zoomed.count(), 0);
}

TEST_F(CanvasTest, RotationIsKeptWithinOneTurn)
{
    test::CanvasView view(doc.comp);
    QSignalSpy rotated(&view.canvas, &gui::Canvas::rotated);
    view.canvas.set_rotation(-M_PI / 2);
    ASSERT_EQ(rotated.count(), 1);
    // The angle is reported within 0 to 2π: -π/2 + 2π = 3π/2.
    EXPECT_DOUBLE_EQ(rotated[0][0].toDouble(), 3 * M_PI / 2);
    // The view really turned: the scene's x axis now points up on screen.
    QPointF x_axis = view.canvas.transform().map(QPointF(1, 0)) - view.canvas.transform().map(QPointF(0, 0));
    // Subtracting the mapped origin removes the translation and leaves the direction alone. Screen
    // y grows downwards, so -1 is up.
    EXPECT_NEAR(x_axis.x(), 0, 1e-9);
    EXPECT_NEAR(x_axis.y(), -1, 1e-9);
    view.canvas.reset_rotation();
    EXPECT_DOUBLE_EQ(rotated.back()[0].toDouble(), 0);
}

TEST_F(CanvasTest, FitShowsTheWholeCompositionUntilTheUserZooms)
{
    gui::Canvas canvas;
    canvas.resize(1000, 600);
    canvas.set_composition(doc.comp);
    canvas.show();
    // The viewport needs its real size before the fit is computed.
    QCoreApplication::processEvents();
    QSignalSpy zoomed(&canvas, &gui::Canvas::zoomed);
    canvas.view_fit();
    // The fit takes in 576 scene units each way, and the smaller side decides: 600 / 576 here, as
    // the window is 1000 by 600.
    EXPECT_DOUBLE_EQ(canvas.get_zoom_factor(), 600.0 / 576);
    ASSERT_FALSE(zoomed.empty());
    EXPECT_DOUBLE_EQ(zoomed.back()[0].toDouble(), 600.0 / 576);
    QPointF centre = canvas.mapToScene(canvas.viewport()->rect().center());
    // QRect::center() rounds to whole pixels, hence the tolerance.
    EXPECT_NEAR(centre.x(), 255, 1.5);
    EXPECT_NEAR(centre.y(), 255, 1.5);

    // After view_fit() the canvas fits itself again on every resize; now the width of 800 is the
    // smaller side.
    canvas.resize(800, 1000);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(canvas.get_zoom_factor(), 800.0 / 576);

    // An angle delta of 120 is one wheel notch, worth one zoom step of 1.25.
    QWheelEvent wheel(QPointF(100, 100), QPointF(canvas.viewport()->mapToGlobal(QPoint(100, 100))), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.viewport(), &wheel);
    double zoom = canvas.get_zoom_factor();
    EXPECT_DOUBLE_EQ(zoom, 800.0 / 576 * 1.25);
    canvas.resize(900, 900);
    QCoreApplication::processEvents();
    // A refit would give 900 / 576 = 1.5625. The wheel zoom ended the automatic fitting, so the
    // resize leaves about 1.736 alone.
    EXPECT_DOUBLE_EQ(canvas.get_zoom_factor(), zoom);
}

TEST_F(CanvasTest, FitWithoutACompositionResetsTheView)
{
    gui::Canvas canvas;
    canvas.resize(400, 300);
    canvas.show();
    // Set before the spy exists, so the single signal counted below comes from view_fit().
    canvas.set_zoom(3);
    QSignalSpy zoomed(&canvas, &gui::Canvas::zoomed);
    canvas.view_fit();
    EXPECT_DOUBLE_EQ(canvas.get_zoom_factor(), 1);
    EXPECT_TRUE(canvas.transform().isIdentity());
    ASSERT_EQ(zoomed.count(), 1);
    EXPECT_DOUBLE_EQ(zoomed[0][0].toDouble(), 1);
}

TEST_F(CanvasTest, AWheelStepWithoutVerticalTravelDoesNotZoom)
{
    test::CanvasView view(doc.comp);
    QSignalSpy zoomed(&view.canvas, &gui::Canvas::zoomed);
    // Sends one notch at a fixed viewport position. The event goes to the viewport, since that is
    // the widget a scroll area receives wheel input on.
    auto wheel = [&view](QPoint delta) {
        QPointF at(200, 200);
        QWheelEvent event(at, QPointF(view.canvas.viewport()->mapToGlobal(at.toPoint())), QPoint(), delta,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.canvas.viewport(), &event);
    };
    // Purely horizontal travel has a y of 0, which must not be taken for a step in either
    // direction.
    wheel(QPoint(120, 0));
    EXPECT_EQ(zoomed.count(), 0);
    EXPECT_DOUBLE_EQ(view.canvas.get_zoom_factor(), 1);
    QPointF before = view.canvas.mapToScene(QPoint(200, 200));
    wheel(QPoint(0, -120));
    // One notch down divides by the step: 1 / 1.25 = 0.8.
    EXPECT_DOUBLE_EQ(view.canvas.get_zoom_factor(), 0.8);
    // The point under the wheel stays where it was.
    QPointF after = view.canvas.mapToScene(QPoint(200, 200));
    EXPECT_NEAR(after.x(), before.x(), 1e-6);
    EXPECT_NEAR(after.y(), before.y(), 1e-6);
}

TEST_F(CanvasTest, APinchScalesTheZoomItStartedFrom)
{
    test::CanvasView view(doc.comp);
    // Qt delivers touch events only to widgets that ask for them.
    view.canvas.viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    // A wheel zoom before the gesture: the pinch must not fall back to the zoom of the previous pinch.
    view.canvas.set_zoom(2);

    // Each statement sends one touch event, when its temporary sequence is destroyed at the
    // semicolon, so both fingers go down or move together.
    QTest::touchEvent(view.canvas.viewport(), device.get()).press(0, QPoint(200, 200)).press(1, QPoint(300, 200));
    QTest::touchEvent(view.canvas.viewport(), device.get()).move(0, QPoint(150, 200)).move(1, QPoint(350, 200));
    // The fingers go from 100 to 200 pixels apart, a factor of 2 on the zoom of 2 set above.
    EXPECT_NEAR(view.canvas.get_zoom_factor(), 4, 1e-9);
    QTest::touchEvent(view.canvas.viewport(), device.get()).release(0, QPoint(150, 200)).release(1, QPoint(350, 200));
    // Lifting the fingers must not apply the scale a second time.
    EXPECT_NEAR(view.canvas.get_zoom_factor(), 4, 1e-9);

    // The next pinch starts from there.
    QTest::touchEvent(view.canvas.viewport(), device.get()).press(0, QPoint(200, 200)).press(1, QPoint(400, 200));
    QTest::touchEvent(view.canvas.viewport(), device.get()).move(0, QPoint(250, 200)).move(1, QPoint(350, 200));
    // From 200 to 100 pixels apart is a factor of 0.5, applied to the 4 left by the first pinch.
    EXPECT_NEAR(view.canvas.get_zoom_factor(), 2, 1e-9);
    QTest::touchEvent(view.canvas.viewport(), device.get()).release(0, QPoint(250, 200)).release(1, QPoint(350, 200));
    EXPECT_EQ(view.tool.presses, 0);
}

TEST_F(CanvasTest, MiddleButtonDragsNavigateWithoutTheTool)
{
    // One drag and what it should leave behind: the final zoom, whether a rotation is signalled,
    // and whether the scene follows the pointer.
    struct Case { const char* name; Qt::KeyboardModifiers modifiers; QPoint travel; double zoom; bool rotates; bool pans; };
    // Dragging down by 256 multiplies the zoom by 5 and dragging up by 256 divides it, giving 0.2.
    // Control wins when shift is held as well. The travel of (3, 2) is about 3.6 pixels long, too
    // short to start a rotation.
    const std::vector<Case> cases{
        {"pan", Qt::NoModifier, QPoint(30, 40), 1, false, true},
        {"zoom down by 256", Qt::ControlModifier, QPoint(0, 256), 5, false, false},
        {"zoom with shift too", Qt::ControlModifier | Qt::ShiftModifier, QPoint(0, -256), 0.2, false, false},
        {"rotate within 4 pixels", Qt::ShiftModifier, QPoint(3, 2), 1, false, false},
        {"rotate", Qt::ShiftModifier, QPoint(0, 40), 1, true, false},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // A new view for each case, so that zoom, rotation and the tool's counters start afresh.
        test::CanvasView view(doc.comp);
        QSignalSpy rotated(&view.canvas, &gui::Canvas::rotated);
        QPoint start(200, 200);
        // Taken before the press, because a pan changes the mapping.
        QPointF scene_start = view.canvas.mapToScene(start);
        // Two moves for the rotation, so the step is measured from the first.
        view.send(QEvent::MouseButtonPress, start, Qt::MiddleButton, Qt::MiddleButton, c.modifiers);
        // Rotating cases first move 10 pixels sideways to set a reference direction; the others go
        // straight to the end of their travel.
        view.send(QEvent::MouseMove, start + QPoint(c.travel.x() >= 0 ? 10 : -10, 0) * (c.rotates ? 1 : 0) + (c.rotates ? QPoint() : c.travel),
                  Qt::NoButton, Qt::MiddleButton, c.modifiers);
        if ( c.rotates )
            view.send(QEvent::MouseMove, start + c.travel, Qt::NoButton, Qt::MiddleButton, c.modifiers);
        view.send(QEvent::MouseButtonRelease, start + c.travel, Qt::MiddleButton, Qt::NoButton, c.modifiers);

        EXPECT_NEAR(view.canvas.get_zoom_factor(), c.zoom, 1e-9);
        // The counters cannot be negative, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(view.tool.presses + view.tool.moves + view.tool.releases, 0);
        if ( c.rotates )
        {
            ASSERT_FALSE(rotated.empty());
            double angle = rotated.back()[0].toDouble();
            // From (10, 0) to (0, 40) about the press point is a quarter turn, π/2, whatever the
            // two distances are.
            EXPECT_NEAR(angle, M_PI / 2, 1e-9);
        }
        else
        {
            EXPECT_TRUE(rotated.empty());
        }
        if ( c.pans )
        {
            // The scene point pressed stays under the pointer.
            QPointF now = view.canvas.mapToScene(start + c.travel);
            EXPECT_NEAR(now.x(), scene_start.x(), 1e-6);
            EXPECT_NEAR(now.y(), scene_start.y(), 1e-6);
        }
    }
}

TEST_F(CanvasTest, OtherButtonsGoToTheTool)
{
    test::CanvasView view(doc.comp);
    view.drag(QPoint(100, 100), QPoint(120, 110), Qt::RightButton);
    EXPECT_EQ(view.tool.presses, 1);
    EXPECT_EQ(view.tool.moves, 1);
    EXPECT_EQ(view.tool.releases, 1);
    // A move with no button held reaches the tool too.
    view.send(QEvent::MouseMove, QPoint(130, 130), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view.tool.moves, 2);
}

TEST_F(CanvasTest, OnlyAssetsAreDroppedOnTheCanvas)
{
    test::CanvasView view(doc.comp);
    QSignalSpy dropped(&view.canvas, &gui::Canvas::dropped);

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"))});
    QDragEnterEvent file_enter(QPoint(50, 50), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.canvas.viewport(), &file_enter);
    // A plain file is turned away on entering, before any drop.
    EXPECT_FALSE(file_enter.isAccepted());

    QMimeData asset;
    // The UUID belongs to no asset in the document: the canvas goes by the format and leaves the
    // lookup to whoever receives the signal.
    asset.setData(QStringLiteral("application/x.orvanth-asset-uuid"), QUuid::createUuid().toByteArray());
    QDragEnterEvent asset_enter(QPoint(50, 50), Qt::CopyAction, &asset, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.canvas.viewport(), &asset_enter);
    EXPECT_TRUE(asset_enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &asset, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.canvas.viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    // The signal passes on the event's own mime data pointer, not a copy.
    EXPECT_EQ(dropped[0][0].value<const QMimeData*>(), &asset);
}

TEST_F(CanvasTest, RecordingKeyframesWithFocusDrawsARedBorder)
{
    test::CanvasView view(doc.comp, QSize(200, 200));
    doc.document.set_record_to_keyframe(true);
    view.canvas.activateWindow();
    view.canvas.setFocus();
    QCoreApplication::processEvents();
    // The border depends on focus, so without it there is nothing to check.
    if ( !view.canvas.hasFocus() )
        GTEST_SKIP() << "the offscreen platform gave the canvas no focus";
    // The one-pixel border is antialiased onto the edge: pure red at half cover.
    QColor border = view.canvas.viewport()->grab().toImage().pixelColor(100, 0);
    // Over white, for example, half-covered red comes to about (255, 128, 128): full red, with
    // green and blue equal and well under 200.
    EXPECT_EQ(border.red(), 255);
    EXPECT_EQ(border.green(), border.blue());
    EXPECT_LT(border.green(), 200);
}

} // namespace
