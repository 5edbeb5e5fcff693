/*
 * Specialises the generic asset list for gradients, adding a label and an icon and leaving the
 * handling of additions and removals to the base class.
 */
#pragma once

#include "model/assets/asset_list_base.hpp"
#include "model/assets/gradient.hpp"

namespace orvanth::model {

/// The document's gradients.
class GradientList : public AssetListBase<Gradient, GradientList>
{
    Q_OBJECT
    ORVANTH_OBJECT(GradientList)
    ORVANTH_ASSET_LIST_VALUES(Gradient)

public:
    using AssetListBase::AssetListBase;

    QString type_name_human() const override { return tr("Gradients"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("gradient"); }
};

} // namespace orvanth::model
