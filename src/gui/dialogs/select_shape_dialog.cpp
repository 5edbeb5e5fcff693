#include "gui/dialogs/select_shape_dialog.hpp"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPointer>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/dialogs/node_tree_view.hpp"
#include "gui/item_models/node_type_proxy_model.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::gui {

class SelectShapeDialog::Private
{
public:
    explicit Private(item_models::DocumentNodeModel* model) : filter(model)
    {
        filter.allow_type(&model::Shape::staticMetaObject);
    }

    item_models::NodeTypeProxyModel filter;
    QTreeView* view_document_node = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QPointer<model::Shape> shape;
};

SelectShapeDialog::SelectShapeDialog(item_models::DocumentNodeModel* model, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(model))
{
    if ( objectName().isEmpty() )
        setObjectName(QStringLiteral("orvanth__gui__SelectShapeDialog"));
    resize(400, 560);
    setWindowTitle(tr("Select Shape"));
    auto layout = new QVBoxLayout(this);
    d->view_document_node = new QTreeView(this);
    d->view_document_node->setObjectName(QStringLiteral("view_document_node"));
    layout->addWidget(d->view_document_node);
    d->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    d->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(d->buttonBox);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->view_document_node, &QTreeView::clicked, this, &SelectShapeDialog::select);
    connect(d->view_document_node, &QTreeView::activated, this, &SelectShapeDialog::select);
    setup_node_tree(d->view_document_node, &d->filter);
}

SelectShapeDialog::~SelectShapeDialog() = default;

void SelectShapeDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        setWindowTitle(tr("Select Shape"));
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
        d->view_document_node->setCurrentIndex({});
        return;
    }
    QModelIndex index = d->filter.node_index(shape);
    if ( !index.isValid() )
        return;
    d->shape = shape;
    d->view_document_node->setCurrentIndex(index);
}

void SelectShapeDialog::select(const QModelIndex& index)
{
    d->shape = qobject_cast<model::Shape*>(d->filter.node(index));
}

} // namespace orvanth::gui
