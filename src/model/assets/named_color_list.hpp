/*
 * Specialises the generic asset list for named colours and reports additions, removals and changes
 * with the position concerned, so that a view can follow single entries.
 */
#pragma once

#include "model/assets/asset_list_base.hpp"
#include "model/assets/named_color.hpp"

namespace orvanth::model {

/// The document's swatch: its named colours, mirrored by palettes.
class NamedColorList : public AssetListBase<NamedColor, NamedColorList>
{
    Q_OBJECT
    ORVANTH_OBJECT(NamedColorList)
    ORVANTH_ASSET_LIST_VALUES(NamedColor)

public:
    using AssetListBase::AssetListBase;

    QString type_name_human() const override { return tr("Swatch"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("paint-swatch"); }

Q_SIGNALS:
    // Sent on the colour's property_changed signal, so the position is the current one, not the
    // row it was added at.
    void color_changed(int position, orvanth::model::NamedColor* color);
    void color_added(int position, orvanth::model::NamedColor* color);
    void color_removed(int position, orvanth::model::NamedColor* color);

protected:
    void on_added(NamedColor* color, int row) override;
    void on_removed(NamedColor* color, int row) override;
};

} // namespace orvanth::model
