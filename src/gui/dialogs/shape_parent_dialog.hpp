#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "model/shapes/shape_element.hpp"

class QModelIndex;

namespace orvanth::gui::item_models {
class DocumentNodeModel;
} // namespace orvanth::gui::item_models

namespace orvanth::gui {

/// Picks the layer, group or composition that shapes are moved into.
class ShapeParentDialog : public QDialog
{
    Q_OBJECT

public:
    ShapeParentDialog(item_models::DocumentNodeModel* model, QWidget* parent);
    ~ShapeParentDialog() override;

    /**
     * The shapes to be moved: they and everything inside them cannot be chosen,
     * as moving a group into itself or into its own content would make a loop.
     */
    void set_moved(const std::vector<model::DocumentNode*>& nodes);

    /// Runs the dialog; the chosen shape list when accepted, null otherwise.
    model::ShapeListProperty* get_shape_parent();
    model::ShapeListProperty* shape_parent() const;

public Q_SLOTS:
    void select(const QModelIndex& index);
    void select_and_accept(const QModelIndex& index);

protected:
    void changeEvent(QEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
