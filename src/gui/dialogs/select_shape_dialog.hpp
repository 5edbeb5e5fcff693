#pragma once

#include <memory>

#include <QDialog>

class QModelIndex;

namespace orvanth::model {
class Shape;
} // namespace orvanth::model

namespace orvanth::gui::item_models {
class DocumentNodeModel;
} // namespace orvanth::gui::item_models

namespace orvanth::gui {

/// Picks one shape (rectangle, ellipse, path and the like) from the document tree.
class SelectShapeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectShapeDialog(item_models::DocumentNodeModel* model, QWidget* parent = nullptr);
    ~SelectShapeDialog() override;

    model::Shape* shape() const;
    void set_shape(model::Shape* shape);

public Q_SLOTS:
    void select(const QModelIndex& index);

protected:
    void changeEvent(QEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
