/*
 * Lets the user pick a shape from the document tree. A proxy model limits the tree to shapes, and
 * clicking or activating a row stores the node behind it, which shape() then returns. Callers can
 * preselect with set_shape.
 */
#include "gui/dialogs/select_shape_dialog.hpp"

#include <QEvent>
#include <QPointer>

#include "gui/dialogs/node_tree_view.hpp"
#include "gui/item_models/node_type_proxy_model.hpp"
#include "model/shapes/shape.hpp"
#include "ui_select_shape_dialog.h"

namespace orvanth::gui {

class SelectShapeDialog::Private
{
public:
    explicit Private(item_models::DocumentNodeModel* model) : filter(model)
    {
        filter.allow_type(&model::Shape::staticMetaObject);
    }

    // The view does not own its model, so the filter lives here beside the widgets that use it.
    item_models::NodeTypeProxyModel filter;
    Ui_SelectShapeDialog ui;
    // Becomes null by itself if the shape is deleted while the dialog still refers to it.
    QPointer<model::Shape> shape;
};

SelectShapeDialog::SelectShapeDialog(item_models::DocumentNodeModel* model, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(model))
{
    d->ui.setupUi(this);
    connect(d->ui.view_document_node, &QTreeView::clicked, this, &SelectShapeDialog::select);
    connect(d->ui.view_document_node, &QTreeView::activated, this, &SelectShapeDialog::select);
    setup_node_tree(d->ui.view_document_node, &d->filter);
}

SelectShapeDialog::~SelectShapeDialog() = default;

void SelectShapeDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

model::Shape* SelectShapeDialog::shape() const
{
    return d->shape;
}

void SelectShapeDialog::set_shape(model::Shape* shape)
{
    if ( !shape )
    {
        d->shape = nullptr;
        d->ui.view_document_node->setCurrentIndex({});
        return;
    }
    QModelIndex index = d->filter.node_index(shape);
    // A shape the tree does not show leaves the earlier choice untouched.
    if ( !index.isValid() )
        return;
    // Stored directly because setCurrentIndex emits neither clicked nor activated, so select()
    // does not run.
    d->shape = shape;
    d->ui.view_document_node->setCurrentIndex(index);
}

void SelectShapeDialog::select(const QModelIndex& index)
{
    // A row whose node is not a shape clears the choice, as the cast gives null.
    d->shape = qobject_cast<model::Shape*>(d->filter.node(index));
}

} // namespace orvanth::gui
