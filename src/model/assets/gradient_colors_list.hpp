/*
 * Specialises the generic asset list for shared colour stops, adding just a label and an icon.
 * Gradients look here for the lists they may refer to.
 */
#pragma once

#include "model/assets/asset_list_base.hpp"
#include "model/assets/gradient_colors.hpp"

namespace orvanth::model {

/// The document's colour lists, shared by its gradients.
class GradientColorsList : public AssetListBase<GradientColors, GradientColorsList>
{
    Q_OBJECT
    ORVANTH_OBJECT(GradientColorsList)
    ORVANTH_ASSET_LIST_VALUES(GradientColors)

public:
    using AssetListBase::AssetListBase;

    QString type_name_human() const override { return tr("Gradient Colors"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("paint-gradient-linear"); }
};

} // namespace orvanth::model
