/*
 * Shows the document tree cut down to groups and compositions, and turns a click on a row into a
 * pointer to that node's own shape list. select looks the row up in the filter and stores the
 * result in the private data; get_shape_parent runs the dialog and returns what was stored. The
 * moved nodes must be set before it runs, since they are checked only at the click.
 */
#include "gui/dialogs/shape_parent_dialog.hpp"

#include <QEvent>

#include "gui/dialogs/node_tree_view.hpp"
#include "gui/item_models/node_type_proxy_model.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/group.hpp"
#include "ui_shape_parent_dialog.h"

namespace orvanth::gui {

class ShapeParentDialog::Private
{
public:
    explicit Private(item_models::DocumentNodeModel* model) : filter(model)
    {
        filter.allow_type(&model::Group::staticMetaObject);
        filter.allow_type(&model::Composition::staticMetaObject);
    }

    // Points into the chosen group or composition, so it holds only as long as that node lives;
    // null while nothing is chosen.
    model::ShapeListProperty* shape_parent = nullptr;
    item_models::NodeTypeProxyModel filter;
    Ui_ShapeParentDialog ui;
};

ShapeParentDialog::ShapeParentDialog(item_models::DocumentNodeModel* model, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(model))
{
    d->ui.setupUi(this);

    connect(d->ui.view_document_node, &QTreeView::clicked, this, &ShapeParentDialog::select);
    connect(d->ui.view_document_node, &QTreeView::doubleClicked, this, &ShapeParentDialog::select_and_accept);
    setup_node_tree(d->ui.view_document_node, &d->filter);
}

ShapeParentDialog::~ShapeParentDialog() = default;

void ShapeParentDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

void ShapeParentDialog::set_moved(const std::vector<model::DocumentNode*>& nodes)
{
    d->filter.set_excluded(nodes);
}

model::ShapeListProperty* ShapeParentDialog::get_shape_parent()
{
    if ( exec() != QDialog::Accepted )
        return nullptr;
    return d->shape_parent;
}

model::ShapeListProperty* ShapeParentDialog::shape_parent() const
{
    return d->shape_parent;
}

void ShapeParentDialog::select(const QModelIndex& index)
{
    model::DocumentNode* node = d->filter.node(index);
    d->shape_parent = nullptr;
    // A row the move cannot go into (a moved shape or inside one) chooses nothing.
    if ( !node || d->filter.excluded(node) )
        return;
    if ( auto group = qobject_cast<model::Group*>(node) )
        d->shape_parent = &group->shapes;
    else if ( auto comp = qobject_cast<model::Composition*>(node) )
        d->shape_parent = &comp->shapes;
}

void ShapeParentDialog::select_and_accept(const QModelIndex& index)
{
    // Selects again rather than relying on an earlier click, then closes whatever came of it: an
    // excluded row gives an accepted dialog with a null result.
    select(index);
    accept();
}

} // namespace orvanth::gui
