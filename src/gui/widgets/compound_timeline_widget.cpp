#include "gui/widgets/compound_timeline_widget.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/item_models/comp_filter_model.hpp"
#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/composition_tab_bar.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui {

namespace {

/// Rows as tall as the timeline's, so that the tree and the timeline line up.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), int(height));
    }

    double height = -1;
};

} // namespace

class CompoundTimelineWidget::Private
{
public:
    item_models::PropertyModelFull property_model;
    /// The shown composition of `property_model`: the rows of the tree and of the timeline.
    item_models::CompFilterModel composition_rows;
    FixedHeightDelegate fixed_height_delegate;
    CompositionTabBar* tab_bar = nullptr;
    QSplitter* splitter = nullptr;
    QTreeView* properties = nullptr;
    TimelineWidget* timeline = nullptr;
    QScrollBar* scrollbar = nullptr;
    SelectionManager* window = nullptr;
    model::Document* document = nullptr;
};

CompoundTimelineWidget::CompoundTimelineWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    if ( objectName().isEmpty() )
        setObjectName(QStringLiteral("orvanth__gui__CompoundTimelineWidget"));
    auto layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    d->tab_bar = new CompositionTabBar(this);
    d->tab_bar->setObjectName(QStringLiteral("tab_bar"));
    d->tab_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(d->tab_bar);

    auto frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    layout->addWidget(frame);
    auto row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    d->splitter = new QSplitter(Qt::Horizontal, frame);
    d->splitter->setObjectName(QStringLiteral("splitter"));
    d->splitter->setChildrenCollapsible(false);
    row->addWidget(d->splitter);

    d->properties = new QTreeView(d->splitter);
    d->properties->setObjectName(QStringLiteral("properties"));
    d->properties->setMinimumSize(400, 0);
    d->properties->setFrameShape(QFrame::NoFrame);
    d->properties->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->properties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->properties->setAlternatingRowColors(true);
    d->properties->setSelectionMode(QAbstractItemView::ExtendedSelection);
    d->properties->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->properties->setUniformRowHeights(true);
    d->properties->setDragEnabled(true);
    d->properties->setDragDropMode(QAbstractItemView::InternalMove);

    auto holder = new QWidget(d->splitter);
    auto holder_layout = new QHBoxLayout(holder);
    holder_layout->setContentsMargins(8, 0, 0, 0);
    d->timeline = new TimelineWidget(holder);
    d->timeline->setObjectName(QStringLiteral("timeline"));
    d->timeline->setFrameShape(QFrame::NoFrame);
    d->timeline->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->timeline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    holder_layout->addWidget(d->timeline);
    d->splitter->setStretchFactor(1, 1);

    d->scrollbar = new QScrollBar(Qt::Vertical, frame);
    d->scrollbar->setObjectName(QStringLiteral("scrollbar"));
    d->scrollbar->setPageStep(1);
    row->addWidget(d->scrollbar);

    d->composition_rows.setSourceModel(&d->property_model);
    d->properties->setModel(&d->composition_rows);
    d->timeline->set_model(&d->composition_rows, &d->property_model, d->properties);
    d->fixed_height_delegate.height = d->timeline->row_height();
    d->properties->setItemDelegate(&d->fixed_height_delegate);
    QHeaderView* header = d->properties->header();
    header->setFixedHeight(d->timeline->header_height());
    header->setMinimumSectionSize(32);
    header->setDefaultSectionSize(32);
    for ( int column : {0, 2, 3, 4} )
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->moveSection(2, 0);
    header->moveSection(3, 1);
    header->moveSection(4, 2);

    connect(d->properties, &QTreeView::expanded, d->timeline, &TimelineWidget::expand);
    connect(d->properties, &QTreeView::collapsed, d->timeline, &TimelineWidget::collapse);
    connect(d->properties, &QTreeView::clicked, this, &CompoundTimelineWidget::click_index);
    connect(d->timeline, &TimelineWidget::scrolled, d->scrollbar, &QScrollBar::setValue);
    connect(d->timeline, &TimelineWidget::line_clicked, this, &CompoundTimelineWidget::select_line);
    QScrollBar* tree_scroll = d->properties->verticalScrollBar();
    connect(tree_scroll, &QScrollBar::valueChanged, d->scrollbar, &QScrollBar::setValue);
    connect(tree_scroll, &QScrollBar::rangeChanged, d->scrollbar, &QScrollBar::setRange);
    connect(d->scrollbar, &QScrollBar::valueChanged, tree_scroll, &QScrollBar::setValue);
    connect(d->scrollbar, &QScrollBar::valueChanged, this, &CompoundTimelineWidget::on_scroll);
    connect(&d->composition_rows, &QAbstractItemModel::dataChanged, d->properties->viewport(),
            qOverload<>(&QWidget::update));

    connect(d->properties->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                d->timeline->select(selected, deselected);
                auto nodes = [this](const QItemSelection& selection) {
                    std::vector<model::VisualNode*> found;
                    for ( const QModelIndex& index : selection.indexes() )
                    {
                        if ( index.column() == 0 )
                            if ( auto node = d->property_model.visual_node(index) )
                                found.push_back(node);
                    }
                    return found;
                };
                Q_EMIT selection_changed(nodes(selected), nodes(deselected));
            });
    connect(d->properties->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A property row stands for the node it belongs to.
                for ( QModelIndex index = current; index.isValid(); index = index.parent() )
                {
                    if ( auto node = d->property_model.visual_node(index) )
                    {
                        Q_EMIT current_node_changed(node);
                        return;
                    }
                }
            });
    connect(d->tab_bar, &CompositionTabBar::switch_composition, this, &CompoundTimelineWidget::switch_composition);
}

CompoundTimelineWidget::~CompoundTimelineWidget()
{
    // The views go before the model they show.
    d->properties->setModel(nullptr);
    d->timeline->set_model(nullptr, nullptr, nullptr);
}

void CompoundTimelineWidget::set_controller(SelectionManager* controller)
{
    d->window = controller;
}

SelectionManager* CompoundTimelineWidget::controller() const
{
    return d->window;
}

void CompoundTimelineWidget::set_document(model::Document* document)
{
    d->document = document;
    d->timeline->set_document(document);
    d->property_model.set_document(document);
    d->tab_bar->set_document(document);
}

void CompoundTimelineWidget::clear_document()
{
    set_document(nullptr);
}

void CompoundTimelineWidget::set_composition(model::Composition* composition)
{
    d->tab_bar->set_current_composition(composition);
    d->timeline->update_comp(composition);
    d->composition_rows.set_composition(composition);
    if ( !composition )
        return;
    // The composition's row stays open, so that its layers show.
    QModelIndex index = d->composition_rows.index(0, 0);
    d->properties->expand(index);
    d->properties->scrollTo(index, QAbstractItemView::PositionAtTop);
    d->timeline->reset_view();
}

void CompoundTimelineWidget::set_current_node(model::DocumentNode* node)
{
    QModelIndex index = d->composition_rows.mapFromSource(d->property_model.object_index(node));
    if ( !index.isValid() )
        return;
    for ( QModelIndex above = index.parent(); above.isValid(); above = above.parent() )
        d->properties->expand(above);
    d->properties->setCurrentIndex(index);
}

void CompoundTimelineWidget::select(const std::vector<model::VisualNode*>& selected,
                                    const std::vector<model::VisualNode*>& deselected)
{
    QItemSelectionModel* selection = d->properties->selectionModel();
    const auto flags = QItemSelectionModel::Rows;
    for ( auto node : deselected )
    {
        QModelIndex index = d->composition_rows.mapFromSource(d->property_model.object_index(node));
        if ( index.isValid() )
            selection->select(index, flags | QItemSelectionModel::Deselect);
    }
    for ( auto node : selected )
    {
        QModelIndex index = d->composition_rows.mapFromSource(d->property_model.object_index(node));
        if ( index.isValid() )
            selection->select(index, flags | QItemSelectionModel::Select);
    }
}

void CompoundTimelineWidget::reset_view()
{
    d->timeline->reset_view();
}

QByteArray CompoundTimelineWidget::save_state() const
{
    return d->splitter->saveState();
}

void CompoundTimelineWidget::load_state(const QByteArray& state)
{
    d->splitter->restoreState(state);
}

item_models::PropertyModelFull* CompoundTimelineWidget::raw_model() const
{
    return &d->property_model;
}

TimelineWidget* CompoundTimelineWidget::timeline() const
{
    return d->timeline;
}

QTreeView* CompoundTimelineWidget::tree() const
{
    return d->properties;
}

void CompoundTimelineWidget::click_index(const QModelIndex& index)
{
    model::VisualNode* node = d->property_model.visual_node(index);
    if ( !node )
        return;
    // Through the undo stack, so that the document counts as modified.
    if ( index.column() == item_models::PropertyModelFull::ColumnVisible )
        node->visible.set_undoable(!node->visible.get());
    else if ( index.column() == item_models::PropertyModelFull::ColumnLocked )
        node->locked.set_undoable(!node->locked.get());
}

void CompoundTimelineWidget::select_line(quintptr id, bool selected, bool replace_selection)
{
    QModelIndex index = d->composition_rows.mapFromSource(d->property_model.index_by_id(id));
    if ( !index.isValid() )
        return;
    QItemSelectionModel* selection = d->properties->selectionModel();
    auto flags = QItemSelectionModel::Rows
                 | (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    if ( replace_selection )
        flags |= QItemSelectionModel::Clear;
    selection->select(index, flags);
    if ( selected )
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void CompoundTimelineWidget::on_scroll(int amount)
{
    d->timeline->verticalScrollBar()->setValue(amount * d->timeline->row_height() - d->timeline->header_height());
}

} // namespace orvanth::gui
