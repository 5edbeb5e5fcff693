#pragma once

#include "model/assets/bitmap.hpp"
#include "model/property/reference_property.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/shape_element.hpp"
#include "model/transform.hpp"

namespace orvanth::model {

/// One bitmap of the document's image list, drawn from its top-left corner under a transform.
class Image : public ShapeElement
{
    Q_OBJECT
    ORVANTH_OBJECT(Image)

    ORVANTH_SUBOBJECT(Transform, transform)
    ORVANTH_PROPERTY_REFERENCE(Bitmap, image, &Image::valid_images, &Image::is_valid_image, &Image::on_image_changed)

public:
    explicit Image(Document* document);

    static QString static_type_name_human() { return tr("Image"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("x-shape-image"); }
    QString type_name_human() const override { return static_type_name_human(); }
    QIcon tree_icon() const override { return static_tree_icon(); }

    QRectF local_bounding_rect(FrameTime t) const override;
    QTransform local_transform_matrix(FrameTime t) const override;
    /// Pixels are no geometry: stylers and modifiers collect nothing from an image.
    void add_shapes(FrameTime, math::bezier::MultiBezier&, const QTransform&) const override {}

    std::vector<DocumentNode*> valid_images() const;
    bool is_valid_image(DocumentNode* node) const;

public Q_SLOTS:
    void on_transform_matrix_changed();

protected:
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
    /// The bitmap's rectangle, already in the parent's coordinates.
    QPainterPath to_painter_path_impl(FrameTime t) const override;

private:
    void on_image_changed(Bitmap* new_image, Bitmap* old_image);
    void on_update_image();
};

} // namespace orvanth::model
