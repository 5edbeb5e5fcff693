/*
 * Gives tests a small document to draw in and a way to look at the pixels. The constructor puts
 * one composition in the document's assets, the helpers insert new objects into a shape list and
 * hand back borrowed pointers, and render paints the composition into an image. Those pointers
 * stay owned by the lists, so they must not outlive the scene.
 */
#pragma once

#include <memory>
#include <utility>

#include <QImage>
#include <QPainter>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::model::test {

/// A 100 × 100 composition of a fresh document, and helpers that build shape lists in it.
class ShapeScene
{
public:
    static constexpr int side = 100;

    ShapeScene()
    {
        auto comp = std::make_unique<Composition>(&document);
        comp->width.set(side);
        comp->height.set(side);
        composition = document.assets()->compositions->values.insert(std::move(comp));
    }

    // The list takes ownership of the new object, and the cast back to T holds because the object
    // was made as a T just here. An index of -1 appends.
    template<class T>
    T* add(ShapeListProperty& list, int index = -1)
    {
        return static_cast<T*>(list.insert(std::make_unique<T>(&document), index));
    }

    template<class T>
    T* add(int index = -1) { return add<T>(composition->shapes, index); }

    Rect* add_rect(ShapeListProperty& list, const QRectF& box)
    {
        Rect* rect = add<Rect>(list);
        // Position is the centre of the shape, not its corner: a box of (0, 0, 20, 20) gives
        // position (10, 10) and size 20 × 20.
        rect->position.set(box.center());
        rect->size.set(box.size());
        return rect;
    }

    Ellipse* add_ellipse(ShapeListProperty& list, const QPointF& center, double diameter)
    {
        Ellipse* ellipse = add<Ellipse>(list);
        ellipse->position.set(center);
        ellipse->size.set(QSizeF(diameter, diameter));
        return ellipse;
    }

    Fill* add_fill(ShapeListProperty& list, const QColor& color, int index = -1)
    {
        Fill* fill = add<Fill>(list, index);
        fill->color.set(color);
        return fill;
    }

    /// A layer shown from frame 0 to 10.
    Layer* add_layer(ShapeListProperty& list)
    {
        Layer* layer = add<Layer>(list);
        layer->animation->last_frame.set(10);
        return layer;
    }

    /// Paints the composition without antialiasing, so edge pixels are exact.
    QImage render(FrameTime t, VisualNode::PaintMode mode = VisualNode::Render) const
    {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so without this the tests could read leftover
        // colour as paint.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        composition->paint(&painter, t, mode);
        painter.end();
        return image;
    }

    Document document;
    Composition* composition = nullptr;
};

} // namespace orvanth::model::test
