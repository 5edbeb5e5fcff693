#include "gui/dialogs/shape_parent_dialog.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/dialogs/node_tree_view.hpp"
#include "gui/item_models/node_type_proxy_model.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::gui {

namespace {

QString tr_parent(const char* text)
{
    return QCoreApplication::translate("orvanth::gui::ShapeParentDialog", text);
}

} // namespace

class ShapeParentDialog::Private
{
public:
    explicit Private(item_models::DocumentNodeModel* model) : filter(model)
    {
        filter.allow_type(&model::Group::staticMetaObject);
        filter.allow_type(&model::Composition::staticMetaObject);
    }

    void retranslate(QDialog* dialog)
    {
        dialog->setWindowTitle(tr_parent("Destination"));
        pushButton->setText(tr_parent("Cancel"));
        pushButton_2->setText(tr_parent("Move"));
    }

    model::ShapeListProperty* shape_parent = nullptr;
    item_models::NodeTypeProxyModel filter;
    QTreeView* view_document_node = nullptr;
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_2 = nullptr;
};

ShapeParentDialog::ShapeParentDialog(item_models::DocumentNodeModel* model, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(model))
{
    auto layout = new QVBoxLayout(this);
    d->view_document_node = new QTreeView(this);
    d->view_document_node->setObjectName(QStringLiteral("view_document_node"));
    d->view_document_node->setSelectionMode(QAbstractItemView::ExtendedSelection);
    d->view_document_node->header()->hide();
    d->view_document_node->header()->setMinimumSectionSize(32);
    d->view_document_node->header()->setDefaultSectionSize(32);
    layout->addWidget(d->view_document_node);
    auto buttons = new QHBoxLayout();
    buttons->addStretch();
    d->pushButton = new QPushButton(this);
    d->pushButton->setObjectName(QStringLiteral("pushButton"));
    d->pushButton->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    d->pushButton_2 = new QPushButton(this);
    d->pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    d->pushButton_2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    d->pushButton_2->setDefault(true);
    buttons->addWidget(d->pushButton);
    buttons->addWidget(d->pushButton_2);
    layout->addLayout(buttons);
    setTabOrder(d->view_document_node, d->pushButton_2);
    setTabOrder(d->pushButton_2, d->pushButton);
    d->retranslate(this);

    connect(d->pushButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(d->pushButton_2, &QPushButton::clicked, this, &QDialog::accept);
    connect(d->view_document_node, &QTreeView::clicked, this, &ShapeParentDialog::select);
    connect(d->view_document_node, &QTreeView::doubleClicked, this, &ShapeParentDialog::select_and_accept);
    setup_node_tree(d->view_document_node, &d->filter);
}

ShapeParentDialog::~ShapeParentDialog() = default;

void ShapeParentDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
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
    select(index);
    accept();
}

} // namespace orvanth::gui
