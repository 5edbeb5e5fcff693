#pragma once

#include <QPersistentModelIndex>
#include <QPointer>

#include "gui/item_models/proxy_base.hpp"

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui::item_models {

/**
 * One composition of a document model (the layer tree, the timeline's property tree):
 * the composition is the single top-level row and the rows below it are the source's.
 * The source must be a DocumentModelBase.
 */
class CompFilterModel : public ProxyBase
{
    Q_OBJECT

public:
    CompFilterModel();

    /// Shows @p composition; null, or one the source has no row for, empties the proxy.
    /// Nothing happens while there is no source model.
    void set_composition(model::Composition* composition);
    model::Composition* composition() const;
    quintptr get_root_id() const;

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

Q_SIGNALS:
    void composition_changed(orvanth::model::Composition* comp);

protected:
    bool shows_children(const QModelIndex& source_parent) const override;
    bool shows(const QModelIndex& source) const override;
    bool shown_rows(Change change, const QModelIndex& source_parent, int first, int last, Rows& rows) const override;

private:
    /// The proxy index of a source index known to be in the shown subtree.
    QModelIndex map_shown(const QModelIndex& source) const;
    bool root_valid() const;

    quintptr root_id = 0;
    QPersistentModelIndex root;
    QPointer<model::Composition> comp;
};

} // namespace orvanth::gui::item_models
