#pragma once

#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/font_list.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/assets/network_downloader.hpp"
#include "model/document_node.hpp"
#include "model/property/sub_object_property.hpp"

namespace orvanth::model {

/// The document's asset store: the root of the document tree, holding one list per kind of asset.
class Assets : public DocumentNode
{
    Q_OBJECT
    ORVANTH_OBJECT(Assets)

    ORVANTH_SUBOBJECT(NamedColorList, colors)
    ORVANTH_SUBOBJECT(BitmapList, images)
    ORVANTH_SUBOBJECT(GradientColorsList, gradient_colors)
    ORVANTH_SUBOBJECT(GradientList, gradients)
    ORVANTH_SUBOBJECT(CompositionList, compositions)
    ORVANTH_SUBOBJECT(FontList, fonts)

public:
    explicit Assets(Document* document);
    ~Assets() override;

    /// The one object through which the document's bitmaps fetch remote images.
    NetworkDownloader network_downloader;

    /// Bitmaps whose remote image waits for the user to allow fetching it.
    std::vector<Bitmap*> pending_remote_images() const;
    /// Fetches every pending remote image; the number of downloads started.
    Q_INVOKABLE int load_remote_images();

    /// Adds a colour to the swatch through an undo command.
    Q_INVOKABLE orvanth::model::NamedColor* add_color(const QColor& color, const QString& name = {});
    /**
     * Adds the image in @p filename, embedded or linked, as one undo step;
     * null (and nothing pushed) when the file gives no image.
     */
    Q_INVOKABLE orvanth::model::Bitmap* add_image_file(const QString& filename, bool embed);
    Q_INVOKABLE orvanth::model::Bitmap* add_image(const QImage& image, const QString& store_as = QStringLiteral("png"));
    /// -1 appends.
    Q_INVOKABLE orvanth::model::GradientColors* add_gradient_colors(int index = -1);
    Q_INVOKABLE orvanth::model::Gradient* add_gradient(int index = -1);
    /// For new documents and importers: appended without undo and without a name.
    Composition* add_comp_no_undo();
    /**
     * Embeds the font in @p ttf_data through an undo command; a font already embedded
     * is returned as it is. Data that is no usable font adds nothing and gives null.
     */
    Q_INVOKABLE orvanth::model::EmbeddedFont* add_font(const QByteArray& ttf_data);
    /// The same for an installed font; null for an invalid one.
    EmbeddedFont* add_font(const CustomFont& font);
    Q_INVOKABLE orvanth::model::EmbeddedFont* font_by_index(int database_index) const;

    QString type_name_human() const override;
    QIcon tree_icon() const override;
    QIcon instance_icon() const override;
    DocumentNode* docnode_parent() const override;
    int docnode_child_count() const override;
    DocumentNode* docnode_child(int index) const override;
    int docnode_child_index(DocumentNode* child) const override;

private:
    /// The lists in tree order.
    std::vector<DocumentNode*> lists() const;
};

} // namespace orvanth::model
