#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include "model/animation_container.hpp"
#include "model/assets/asset_base.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/render/frame_pixels.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::model {

/// A drawable timeline: canvas size, frame rate, frame range and a list of shapes.
class Composition : public VisualNode, public AssetBase
{
    Q_OBJECT
    ORVANTH_OBJECT(Composition)

    ORVANTH_SHAPE_LIST(shapes)
    ORVANTH_SUBOBJECT(AnimationContainer, animation)
    ORVANTH_PROPERTY(float, fps, 60, &Composition::fps_changed, &Composition::validate_fps)
    ORVANTH_PROPERTY(int, width, 512, &Composition::width_changed, &Composition::validate_nonzero, PropertyTraits::Visual)
    ORVANTH_PROPERTY(int, height, 512, &Composition::height_changed, &Composition::validate_nonzero, PropertyTraits::Visual)

    Q_PROPERTY(QSize size READ size)
    Q_PROPERTY(QRectF rect READ rect)

public:
    explicit Composition(Document* document);

    QSize size() const { return QSize(width.get(), height.get()); }
    QRectF rect() const { return QRectF(0, 0, width.get(), height.get()); }

    QString type_name_human() const override { return tr("Composition"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("video-x-generic"); }

    /// Always the document's composition list, whether or not this composition is in it.
    DocumentNode* docnode_parent() const override;
    int docnode_child_count() const override { return shapes.size(); }
    DocumentNode* docnode_child(int index) const override { return shapes[index]; }
    int docnode_child_index(DocumentNode* child) const override { return shapes.position_of(child); }
    QRectF local_bounding_rect(FrameTime) const override { return rect(); }
    /// Painted outermost, counts every nested composition drawn towards NestedDraws::max_draws;
    /// painted inside another painting, shares its count.
    void paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier = nullptr) const override;

    bool remove_if_unused(bool clean_up) override;

    /// Longest side of a rendered image, as readers clamp composition sides: a file
    /// naming a 40000 pixel square would otherwise take gigabytes per frame.
    static constexpr int max_render_side = 16384;

    /// @p size scaled down, keeping its aspect, so that no side is above max_render_side.
    static QSize bounded_render_size(QSize size);

    /**
     * Paints the composition at @p time into an RGBA8888 image of @p size (the
     * composition's own size when invalid, bounded by bounded_render_size()), filled
     * with @p background or transparent.
     * Only reads the model, so the video export may call it from its worker thread;
     * the shapes keep caches, so one thread at a time. Frames are drawn on threads of the
     * application's pool (this one when it is one of them, else one shared by the callers
     * outside it): a frame has the same pixels whoever asks for it. Large frames are
     * rasterised in bands on threads of their own, with the pixels of painting them on one.
     */
    Q_INVOKABLE QImage render_image(float time, QSize size = {}, const QColor& background = {}) const;

    /// Whether a render keeps the shapes' paths and outlines for the next one: a caller
    /// rendering a single frame has no next one.
    enum class FrameCaches
    {
        Kept,
        Released,
    };

    /// The same on at most @p threads threads (0: as many as pay off; 1: this one only, for
    /// callers that render several frames at once).
    QImage render_image(float time, QSize size, const QColor& background, int threads,
                        FrameCaches caches = FrameCaches::Kept) const;
    /**
     * The same picture in ARGB32_Premultiplied, the format Qt paints fastest in: for
     * callers that take any format (image writers) or convert anyway.
     */
    QImage render_premultiplied(float time, QSize size = {}, const QColor& background = {}, int threads = 0,
                                FrameCaches caches = FrameCaches::Kept) const;
    using Pixels = FramePixels;
    /// The picture of render_image() or render_premultiplied(), as @p pixels tells.
    QImage render_frame(Pixels pixels, float time, QSize size = {}, const QColor& background = {}, int threads = 0,
                        FrameCaches caches = FrameCaches::Kept) const;
    /// At the document's current time, at the composition's size, on a transparent background.
    Q_INVOKABLE QImage render_image() const;

Q_SIGNALS:
    void fps_changed(float fps);
    void width_changed(int width);
    void height_changed(int height);

private:
    bool validate_fps(float value) const { return value > 0; }
    bool validate_nonzero(int value) const { return value > 0; }
};

} // namespace orvanth::model
