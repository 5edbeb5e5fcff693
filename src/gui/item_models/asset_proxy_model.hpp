#pragma once

#include "gui/item_models/proxy_base.hpp"

namespace orvanth::gui::item_models {

/**
 * The layer tree as the assets dock shows it: without the colour column, with
 * compositions and bitmaps as leaves that can be dragged out (also as assets), and
 * taking no drops.
 */
class AssetProxyModel : public ProxyBase
{
public:
    using ProxyBase::ProxyBase;

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

protected:
    bool shows_children(const QModelIndex& source_parent) const override;
};

} // namespace orvanth::gui::item_models
