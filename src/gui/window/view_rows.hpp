#pragma once

#include <vector>

#include <QModelIndex>

class QAbstractItemView;
class QItemSelection;

namespace orvanth::model {
class DocumentNode;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui::view_rows {

// A view may show the document node model through any chain of proxies (a composition
// filter, a type filter); these walk the chain both ways so the window speaks nodes.

/// The view's row of @p node in column 0; invalid when the view does not show it.
QModelIndex index_of(const QAbstractItemView* view, model::DocumentNode* node);
/// The visual node of a view index; null for other rows.
model::VisualNode* node_at(const QAbstractItemView* view, const QModelIndex& index);
/// The visual nodes of column 0 of @p selection, in its order.
std::vector<model::VisualNode*> nodes_in(const QAbstractItemView* view, const QItemSelection& selection);
/// Deselects the rows of @p deselected, then selects those of @p selected.
void update_selection(QAbstractItemView* view, const std::vector<model::VisualNode*>& selected,
                      const std::vector<model::VisualNode*>& deselected);

} // namespace orvanth::gui::view_rows
