#pragma once

#include <memory>
#include <vector>

#include <QItemSelection>

#include "gui/widgets/custom_tree_view.hpp"

namespace orvanth::model {
class Composition;
class DocumentNode;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui {

namespace item_models {
class DocumentModelBase;
} // namespace item_models

/**
 * The layer tree of the "Layers" dock: the nodes of one composition, with the
 * selection and the current row reported as document nodes. Clicks on the eye and
 * lock columns toggle the node's visibility and lock as undoable edits.
 */
class LayerView : public CustomTreeView
{
    Q_OBJECT

public:
    explicit LayerView(QWidget* parent = nullptr);
    ~LayerView() override;

    /// The document model shown through this view's composition filter; set once.
    void set_base_model(item_models::DocumentModelBase* model);
    void set_composition(model::Composition* composition);
    model::Composition* composition() const;

    model::VisualNode* node(const QModelIndex& index) const;
    model::VisualNode* current_node() const;
    void set_current_node(model::DocumentNode* node);
    /// Makes the node's first cell the whole selection.
    void replace_selection(model::VisualNode* node);
    void update_selection(const std::vector<model::VisualNode*>& selected,
                          const std::vector<model::VisualNode*>& deselected);
    /// The view's index of @p node; invalid when the shown composition has no row for it.
    QModelIndex view_index(model::DocumentNode* node) const;

Q_SIGNALS:
    void selection_changed(const std::vector<orvanth::model::VisualNode*>& selected,
                           const std::vector<orvanth::model::VisualNode*>& deselected);
    void current_node_changed(orvanth::model::VisualNode* node);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private Q_SLOTS:
    void on_current_node_changed(const QModelIndex& current);
    void on_selection_changed(const QItemSelection& selected, const QItemSelection& deselected);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
