/*
 * Fits the generic asset list to Bitmap and supplies the translated name and theme icon that stand
 * for the list; everything else comes from AssetListBase.
 */
#pragma once

#include "model/assets/asset_list_base.hpp"
#include "model/assets/bitmap.hpp"

namespace orvanth::model {

/// The document's images.
class BitmapList : public AssetListBase<Bitmap, BitmapList>
{
    Q_OBJECT
    ORVANTH_OBJECT(BitmapList)
    ORVANTH_ASSET_LIST_VALUES(Bitmap)

public:
    using AssetListBase::AssetListBase;

    QString type_name_human() const override { return tr("Images"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("folder-images"); }
};

} // namespace orvanth::model
