/*
 * Specialises the generic asset list for embedded fonts, with its own label, icon and signal for
 * additions.
 */
#pragma once

#include "model/assets/asset_list_base.hpp"
#include "model/assets/embedded_font.hpp"

namespace orvanth::model {

/// The fonts embedded in the document.
class FontList : public AssetListBase<EmbeddedFont, FontList>
{
    Q_OBJECT
    ORVANTH_OBJECT(FontList)
    ORVANTH_ASSET_LIST_VALUES(EmbeddedFont)

public:
    using AssetListBase::AssetListBase;

    QString type_name_human() const override { return tr("Fonts"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("font"); }

Q_SIGNALS:
    // Carries no row, unlike the child signal that on_added sends just before it.
    void font_added(orvanth::model::EmbeddedFont* font);

protected:
    void on_added(EmbeddedFont* font, int row) override;
};

} // namespace orvanth::model
