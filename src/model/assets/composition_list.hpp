/*
 * Specialises the generic asset list for compositions, giving it a label, an icon and hooks that
 * run when a composition is added or removed.
 */
#pragma once

#include "model/assets/asset_list_base.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::model {

/// The document's compositions; keeps the composition graph in step with the list.
class CompositionList : public AssetListBase<Composition, CompositionList>
{
    Q_OBJECT
    ORVANTH_OBJECT(CompositionList)
    ORVANTH_ASSET_LIST_VALUES(Composition)

public:
    using AssetListBase::AssetListBase;

    QString type_name_human() const override { return tr("Compositions"); }
    QIcon tree_icon() const override { return QIcon::fromTheme("folder-videos"); }

Q_SIGNALS:
    // Emitted by on_added after the general child signal, with the row the composition was added
    // at.
    void precomp_added(orvanth::model::Composition* obj, int position);

protected:
    void on_added(Composition* composition, int row) override;
    void on_removed(Composition* composition, int row) override;
};

} // namespace orvanth::model
