// The central area's picture: at zoom 1 it is the model's own rendering.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "gui/graphics/document_scene.hpp"
#include "gui/widgets/canvas.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;

namespace {

int channel_difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(Canvas, AtZoomOneShowsTheCompositionAsTheModelRendersIt)
{
    model::Document document;
    auto comp = document.assets()->add_comp_no_undo();
    comp->width.set(120);
    comp->height.set(80);
    comp->animation->last_frame.set(10);
    auto layer = static_cast<model::Layer*>(comp->shapes.insert(std::make_unique<model::Layer>(&document)));
    layer->animation->last_frame.set(10);
    static_cast<model::Fill*>(layer->shapes.insert(std::make_unique<model::Fill>(&document)))->color.set(QColor(200, 30, 40));
    auto rect = static_cast<model::Rect*>(layer->shapes.insert(std::make_unique<model::Rect>(&document)));
    rect->position.set_keyframe(0, QPointF(30, 40));
    rect->position.set_keyframe(10, QPointF(90, 40));
    rect->size.set(QSizeF(40, 30));
    document.set_current_time(5);

    gui::Canvas canvas;
    canvas.resize(300, 240);
    canvas.set_composition(comp);
    canvas.show();
    canvas.reset_zoom();
    ASSERT_EQ(canvas.get_zoom_factor(), 1);
    // Zooming keeps the point under the cursor, which may leave the view a fraction of a
    // pixel off; the pictures are compared pixel for pixel.
    canvas.resetTransform();
    canvas.centerOn(comp->rect().center());
    QCoreApplication::processEvents();

    QImage shown = canvas.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPoint origin = canvas.mapFromScene(QPointF(0, 0));
    // Behind the drawing the canvas shows its checkerboard: taken from the view with the drawing hidden.
    auto drawing = canvas.document_scene()->item_from_node(comp);
    ASSERT_TRUE(drawing);
    drawing->hide();
    QImage background = canvas.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    drawing->show();
    QImage expected = background.copy(QRect(origin, comp->size()));
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, comp->render_image(5));
    }

    int off = 0;
    for ( int y = 1; y < expected.height() - 1; y++ )
        for ( int x = 1; x < expected.width() - 1; x++ )
            if ( channel_difference(shown.pixel(origin + QPoint(x, y)), expected.pixel(x, y)) > 8 )
                off++;
    EXPECT_LE(off, expected.width() * expected.height() / 100) << "pixels off: " << off;
    // The frame shown is the document's current one, not the first: the rectangle has moved there.
    EXPECT_LE(channel_difference(shown.pixel(origin + QPoint(60, 40)), qRgb(200, 30, 40)), 8);
}

} // namespace
