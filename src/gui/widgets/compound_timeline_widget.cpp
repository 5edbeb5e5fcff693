/*
 * Joins a property tree and a timeline into one editor for the layers of a composition, with
 * composition tabs above and one scroll bar shared by both panes. Both panes read the same
 * filtered view of one property model, so an index from the tree has to be mapped back to the
 * source model before it can be resolved to a node. The tree's selection model is the hub for
 * selection: code here changes it, and its signals then update the timeline and tell the outside.
 * A right click stores its target property and keyframes in the private data, and the menu actions
 * read them from there when triggered. Edits to keyframes go out as undo commands pushed through
 * the object that owns the property.
 */
#include "gui/widgets/compound_timeline_widget.hpp"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/item_models/comp_filter_model.hpp"
#include "gui/item_models/property_model_full.hpp"
#include "gui/item_models/row_ranges.hpp"
#include "gui/style/data_icon.hpp"
#include "gui/style/property_delegate.hpp"
#include "gui/timeline/keyframe_clipboard.hpp"
#include "gui/timeline/keyframe_transition_data.hpp"
#include "gui/timeline/timeline_treeview.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/animated_property_menu.hpp"
#include "gui/widgets/composition_tab_bar.hpp"
#include "gui/widgets/keyframe_transition_widget.hpp"
#include "gui/widgets/node_toggles.hpp"
#include "huebench/color_delegate.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/command/animation_commands.hpp"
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
        // The width still comes from the contents, as the header sizes some columns to them; the
        // height is replaced, with any fraction cut off.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), int(height));
    }

    // The constructor sets this from the timeline's row height before the tree gets the delegate;
    // -1 stands for not set yet.
    double height = -1;
};

} // namespace

// Models, delegates, actions and menus are held by value, while the panes are raw pointers to
// widgets owned by their Qt parents. The filter is declared after the model it reads, so it is
// destroyed first; keep that order.
class CompoundTimelineWidget::Private
{
public:
    using Transition = model::KeyframeTransition;
    // The presets run from 0 with Custom as the last, so a Descriptive value can index the action
    // arrays directly.
    static constexpr int preset_count = Transition::Custom + 1;

    void setup_menu(CompoundTimelineWidget* widget);
    void retranslate_menu();
    // The targets are borrowed pointers that may not outlive a change of document, so they are
    // dropped then, when the current node is set, and before each new context menu. With them
    // null, the keyframe slots do nothing.
    void clear_menu_targets()
    {
        property_menu.set_property(nullptr);
        menu_previous_keyframe = nullptr;
        menu_keyframe = nullptr;
    }
    // Changes one side of a keyframe's transition to the preset held by the action, or opens the
    // editor for the Custom entry. The flag picks the side: true for the handle at the start of
    // the transition, false for the one at its finish.
    void keyframe_action(CompoundTimelineWidget* widget, model::KeyframeBase* keyframe, bool before_transition,
                         QAction* action);
    /// The node of a row of the tree, whose indexes are the composition filter's.
    model::VisualNode* visual_node(const QModelIndex& tree_index) const
    {
        return property_model.visual_node(composition_rows.mapToSource(tree_index));
    }

    item_models::PropertyModelFull property_model;
    /// The shown composition of `property_model`: the rows of the tree and of the timeline.
    item_models::CompFilterModel composition_rows;
    /// Values painted and edited as in the properties dock, on rows as tall as the timeline's.
    style::PropertyDelegate property_delegate;
    huebench::ColorDelegate color_delegate;
    FixedHeightDelegate fixed_height_delegate;
    AnimatedPropertyMenu property_menu;
    // The two section headings are created without text and kept here so that a language change
    // can rename them.
    QAction* enter_section = nullptr;
    QAction* exit_section = nullptr;
    QAction action_copy_keyframe;
    QAction action_paste_keyframe;
    QAction action_remove_keyframe;
    QAction action_clear_animations;
    QAction enter_actions[preset_count];
    QAction exit_actions[preset_count];
    QMenu keyframe_menu;
    QActionGroup* enter_group = nullptr;
    QActionGroup* exit_group = nullptr;
    // The previous keyframe can be null while the clicked one is set; the menu then disables the
    // whole enter group.
    model::KeyframeBase* menu_previous_keyframe = nullptr;
    model::KeyframeBase* menu_keyframe = nullptr;
    QAction* action_add_keyframe = nullptr;
    CompositionTabBar* tab_bar = nullptr;
    QSplitter* splitter = nullptr;
    TimelineTreeview* properties = nullptr;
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

    d->properties = new TimelineTreeview(d->splitter);
    d->properties->setObjectName(QStringLiteral("properties"));
    d->properties->setMinimumSize(400, 0);
    d->properties->setFrameShape(QFrame::NoFrame);
    // Both panes hide their own bars, which still hold the scroll position; the shared bar on the
    // right drives them.
    d->properties->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->properties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->properties->setAlternatingRowColors(true);
    d->properties->setSelectionMode(QAbstractItemView::ExtendedSelection);
    d->properties->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The tree can then measure one row and use its height for the rest, instead of asking the
    // delegates for each row.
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
    // Extra width goes to the timeline, the splitter's second pane, when the window grows.
    d->splitter->setStretchFactor(1, 1);

    d->scrollbar = new QScrollBar(Qt::Vertical, frame);
    d->scrollbar->setObjectName(QStringLiteral("scrollbar"));
    d->scrollbar->setPageStep(1);
    row->addWidget(d->scrollbar);

    d->composition_rows.setSourceModel(&d->property_model);
    // Setting a model gives the tree a new selection model, so this must come before the
    // connections to selectionModel() further down; a later setModel would leave them on the old
    // one.
    d->properties->setModel(&d->composition_rows);
    // The model asks with its own indexes, so the parent is mapped through the filter before the
    // tree can say whether its children show.
    d->property_model.set_rows_shown([this](const QModelIndex& parent) {
        // A row with no place in the tree (of another composition, or the shown one itself) is
        // told as before: the filter drops what it does not show.
        const QModelIndex shown = d->composition_rows.mapFromSource(parent);
        return !shown.isValid() || d->properties->children_shown(shown);
    });
    // The timeline needs the filter for its rows, the source model for the data behind them, and
    // the tree to follow which rows are open.
    d->timeline->set_model(&d->composition_rows, &d->property_model, d->properties);
    d->fixed_height_delegate.height = d->timeline->row_height();
    d->properties->setItemDelegate(&d->fixed_height_delegate);
    d->property_delegate.forced_height = d->timeline->header_height();
    d->properties->setItemDelegateForColumn(item_models::PropertyModelFull::ColumnValue, &d->property_delegate);
    d->properties->setItemDelegateForColumn(item_models::PropertyModelFull::ColumnColor, &d->color_delegate);
    QHeaderView* header = d->properties->header();
    header->setFixedHeight(d->timeline->header_height());
    header->setMinimumSectionSize(32);
    header->setDefaultSectionSize(32);
    // These are logical columns, so the sizing stays with each column when the sections are moved
    // below.
    for ( int column : {0, 2, 3, 4} )
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Sized to the rows on screen and a few more rather than a thousand: each size asks
    // the row for its icons, which a fallback icon answers by reading its SVG again, and
    // a large document's rows are sized over and over while it opens.
    header->setResizeContentsPrecision(64);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // moveSection takes visual positions, which shift after each call. From 0 1 2 3 4 the order
    // becomes 2 0 1 3 4, then 2 3 0 1 4, then 2 3 4 0 1, so the three narrow columns end up left
    // of column 0 and the stretched column 1 comes last.
    header->moveSection(2, 0);
    header->moveSection(3, 1);
    header->moveSection(4, 2);

    // Opening or closing a row in the tree is repeated in the timeline, or their lines would no
    // longer match.
    connect(d->properties, &QTreeView::expanded, d->timeline, &TimelineWidget::expand);
    connect(d->properties, &QTreeView::collapsed, d->timeline, &TimelineWidget::collapse);
    connect(d->properties, &QTreeView::clicked, this, &CompoundTimelineWidget::click_index);
    // The shared bar, the tree and the timeline all feed each other. This does not loop for ever,
    // because a scroll bar emits valueChanged only when its value really changes.
    connect(d->timeline, &TimelineWidget::scrolled, d->scrollbar, &QScrollBar::setValue);
    connect(d->timeline, &TimelineWidget::line_clicked, this, &CompoundTimelineWidget::select_line);
    QScrollBar* tree_scroll = d->properties->verticalScrollBar();
    connect(tree_scroll, &QScrollBar::valueChanged, d->scrollbar, &QScrollBar::setValue);
    // The range is the tree's, so the shared bar counts in the tree's scroll steps, which
    // on_scroll takes to be rows.
    connect(tree_scroll, &QScrollBar::rangeChanged, d->scrollbar, &QScrollBar::setRange);
    connect(d->scrollbar, &QScrollBar::valueChanged, tree_scroll, &QScrollBar::setValue);
    connect(d->scrollbar, &QScrollBar::valueChanged, this, &CompoundTimelineWidget::on_scroll);
    connect(&d->composition_rows, &QAbstractItemModel::dataChanged, d->properties,
            [tree = d->properties](const QModelIndex& top_left, const QModelIndex& bottom_right) {
                // Rows inside a closed one show nothing that changed.
                if ( tree->change_shown(top_left, bottom_right) )
                    tree->viewport()->update();
            });

    connect(d->properties->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Nothing in or out: the selection model says that rows above the
                // selection went, once for each removed row.
                if ( selected.isEmpty() && deselected.isEmpty() )
                    return;
                // The timeline is brought up to date before the signal goes out, so listeners find
                // both panes in agreement.
                d->timeline->select(selected, deselected);
                auto nodes = [this](const QItemSelection& selection) {
                    std::vector<model::VisualNode*> found;
                    for ( const QModelIndex& index : selection.indexes() )
                    {
                        // A selected row brings one index for each of its columns, so only column
                        // 0 is counted: two selected rows of five columns give ten indexes but two
                        // nodes. Property rows have no node and are left out.
                        if ( index.column() == 0 )
                            if ( auto node = d->visual_node(index) )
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
                    // The nearest row upwards that has a node wins. If there is none, or the
                    // current index became invalid, no signal is sent and listeners keep the node
                    // they had.
                    if ( auto node = d->visual_node(index) )
                    {
                        Q_EMIT current_node_changed(node);
                        return;
                    }
                }
            });
    connect(d->tab_bar, &CompositionTabBar::switch_composition, this, &CompoundTimelineWidget::switch_composition);

    d->action_add_keyframe = new QAction(this);
    d->action_add_keyframe->setObjectName(QStringLiteral("action_add_keyframe"));
    d->action_add_keyframe->setIcon(style::data_icon(QStringLiteral("images/icons/keyframe-add.svg")));
    connect(d->action_add_keyframe, &QAction::triggered, this, &CompoundTimelineWidget::add_keyframe);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CompoundTimelineWidget::custom_context_menu);
    // Comes after action_add_keyframe is created, because the menu setup also sets that action's
    // text and skips it while it is null.
    d->setup_menu(this);
}

// Builds the keyframe menu once. The handlers read the target keyframes when an action is
// triggered, not when it is connected, so the same actions serve every right click.
void CompoundTimelineWidget::Private::setup_menu(CompoundTimelineWidget* widget)
{
    // Separate groups let one enter preset and one exit preset be checked at the same time, each
    // exclusive within its own group.
    enter_group = new QActionGroup(&keyframe_menu);
    exit_group = new QActionGroup(&keyframe_menu);
    for ( int i = 0; i < preset_count; i++ )
    {
        const auto value = Transition::Descriptive(i);
        const QIcon icon = KeyframeTransitionData::from_descriptive(value, KeyframeTransitionData::Full)
                               .icon(KeyframeTransitionData::Full);
        for ( auto [action, group] : {std::pair{&enter_actions[i], enter_group}, {&exit_actions[i], exit_group}} )
        {
            action->setIcon(icon);
            action->setCheckable(true);
            // keyframe_action reads the preset back from this data, so it must match the action's
            // place in the array.
            action->setData(QVariant::fromValue(value));
            group->addAction(action);
        }
        connect(&enter_actions[i], &QAction::triggered, widget,
                [this, widget, action = &enter_actions[i]] {
                    // The transition into the clicked keyframe is stored on the keyframe before
                    // it, so an enter preset edits the finish of that one.
                    keyframe_action(widget, menu_previous_keyframe, false, action);
                });
        connect(&exit_actions[i], &QAction::triggered, widget,
                [this, widget, action = &exit_actions[i]] { keyframe_action(widget, menu_keyframe, true, action); });
    }

    action_remove_keyframe.setIcon(QIcon::fromTheme(QStringLiteral("keyframe-remove"),
                                                    style::data_icon(QStringLiteral("images/icons/keyframe-remove.svg"))));
    action_copy_keyframe.setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    action_clear_animations.setIcon(QIcon::fromTheme(QStringLiteral("edit-clear-all")));
    connect(&action_remove_keyframe, &QAction::triggered, widget, &CompoundTimelineWidget::remove_keyframe);
    connect(&action_copy_keyframe, &QAction::triggered, widget, &CompoundTimelineWidget::copy_keyframe);
    // Pasting and clearing are handled by the property menu itself and act on the property set
    // there, so that must be set before this menu opens.
    connect(&action_paste_keyframe, &QAction::triggered, &property_menu, &AnimatedPropertyMenu::paste_keyframe);
    connect(&action_clear_animations, &QAction::triggered, &property_menu,
            &AnimatedPropertyMenu::remove_all_keyframes);

    keyframe_menu.addAction(&action_remove_keyframe);
    keyframe_menu.addAction(&action_copy_keyframe);
    keyframe_menu.addAction(&action_paste_keyframe);
    keyframe_menu.addSeparator();
    keyframe_menu.addAction(&action_clear_animations);
    enter_section = keyframe_menu.addSection(QString());
    for ( QAction& action : enter_actions )
        keyframe_menu.addAction(&action);
    exit_section = keyframe_menu.addSection(QString());
    for ( QAction& action : exit_actions )
        keyframe_menu.addAction(&action);
    retranslate_menu();
}

// Runs once from setup_menu and again on each language change; it touches texts alone, so checks,
// icons and connections stay as they are.
void CompoundTimelineWidget::Private::retranslate_menu()
{
    action_remove_keyframe.setText(CompoundTimelineWidget::tr("Remove Keyframe"));
    action_copy_keyframe.setText(CompoundTimelineWidget::tr("Copy Keyframe"));
    action_paste_keyframe.setText(CompoundTimelineWidget::tr("Paste Keyframe"));
    action_clear_animations.setText(CompoundTimelineWidget::tr("Clear Animations"));
    enter_section->setText(CompoundTimelineWidget::tr("Transition From Previous"));
    exit_section->setText(CompoundTimelineWidget::tr("Transition To Next"));
    // Arriving at a keyframe is the finish of the previous transition, leaving it the start of its own.
    for ( int i = 0; i < Transition::Custom; i++ )
    {
        const auto value = Transition::Descriptive(i);
        enter_actions[i].setText(KeyframeTransitionData::from_descriptive(value, KeyframeTransitionData::Finish).label);
        exit_actions[i].setText(KeyframeTransitionData::from_descriptive(value, KeyframeTransitionData::Start).label);
    }
    enter_actions[Transition::Custom].setText(CompoundTimelineWidget::tr("Custom..."));
    exit_actions[Transition::Custom].setText(enter_actions[Transition::Custom].text());
    if ( action_add_keyframe )
        action_add_keyframe->setText(CompoundTimelineWidget::tr("Add Keyframe"));
}

void CompoundTimelineWidget::Private::keyframe_action(CompoundTimelineWidget* widget, model::KeyframeBase* keyframe,
                                                      bool before_transition, QAction* action)
{
    model::AnimatableBase* prop = property_menu.property();
    if ( !keyframe || !prop )
        return;
    int index = -1;
    // The command wants an index, so the keyframe is searched for by address. If the property no
    // longer holds it, nothing is changed.
    for ( int i = 0; i < prop->keyframe_count(); i++ )
    {
        if ( prop->keyframe(i) == keyframe )
        {
            index = i;
            break;
        }
    }
    if ( index == -1 )
        return;

    const QVariant data = action->data();
    // Presets are applied at once, without a dialog. The handle of the side being changed is
    // passed along with the new preset, and the other side is not mentioned.
    if ( data.isValid() && data.toInt() != Transition::Custom )
    {
        const Transition& transition = keyframe->transition();
        const QPointF old_handle = before_transition ? transition.before() : transition.after();
        prop->object()->push_command(new command::SetKeyframeTransition(
            prop, index, Transition::Descriptive(data.toInt()), old_handle, before_transition));
        return;
    }

    // Custom lets the user edit the transition in a dialog and replaces it whole, both sides
    // together. Cancelling pushes no command, so the undo history stays untouched.
    KeyframeEditorDialog dialog(keyframe->transition(), widget);
    dialog.setWindowModality(Qt::ApplicationModal);
    if ( dialog.exec() == QDialog::Accepted )
        prop->object()->push_command(new command::SetKeyframeTransition(prop, index, dialog.transition));
}

// The private data, models included, is freed right after this body, but the child widgets only
// later, in the QWidget destructor. Without detaching them here, the tree and timeline would
// outlive the models they point to.
CompoundTimelineWidget::~CompoundTimelineWidget()
{
    // The views go before the model they show.
    d->properties->setModel(nullptr);
    d->timeline->set_model(nullptr, nullptr, nullptr);
}

void CompoundTimelineWidget::set_controller(SelectionManager* controller)
{
    d->window = controller;
    d->property_menu.set_controller(controller);
}

SelectionManager* CompoundTimelineWidget::controller() const
{
    return d->window;
}

// Accepts null, which is how clear_document empties the widget. Menu targets are dropped here
// because they point into the previous document.
void CompoundTimelineWidget::set_document(model::Document* document)
{
    d->document = document;
    d->timeline->set_document(document);
    d->property_model.set_document(document);
    d->clear_menu_targets();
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
    // The filter has to switch before index(0, 0) is asked for below, or that index would belong
    // to the previous composition. A null composition still goes through the three calls, but
    // there is then no row to open.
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
    // A node with no row in the shown composition gives an invalid index, and the call then
    // changes nothing, not even the menu targets.
    QModelIndex index = d->composition_rows.mapFromSource(d->property_model.object_index(node));
    if ( !index.isValid() )
        return;
    // A row inside a closed parent has no place on screen, so its ancestors are opened before its
    // rectangle is measured below.
    for ( QModelIndex above = index.parent(); above.isValid(); above = above.parent() )
        d->properties->expand(above);
    // Only the current row moves: the view's own setCurrentIndex would replace a
    // selection of several nodes, made in another view, with this one row.
    // The view would also scroll any row not wholly shown to the top of a view a little
    // short of two rows, pushing the row above it out and leaving an empty one below:
    // a row that shows for the most part stays where it is.
    QTreeView* tree = d->properties;
    const bool auto_scroll = tree->hasAutoScroll();
    tree->setAutoScroll(false);
    // This also fires currentChanged, so current_node_changed is emitted for the node as if the
    // user had moved there.
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    tree->setAutoScroll(auto_scroll);
    const QRect row = tree->visualRect(index);
    // Scrolls only when less than half of the row shows. For a row 30 pixels high, 14 visible
    // pixels give 28 < 30 and it scrolls; 15 give 30 < 30, which is false, and it stays.
    if ( row.intersected(tree->viewport()->rect()).height() * 2 < row.height() )
        tree->scrollTo(index);
    d->clear_menu_targets();
}

void CompoundTimelineWidget::select(const std::vector<model::VisualNode*>& selected,
                                    const std::vector<model::VisualNode*>& deselected)
{
    auto rows = [this](const std::vector<model::VisualNode*>& nodes) {
        std::vector<QModelIndex> indexes;
        indexes.reserve(nodes.size());
        for ( auto node : nodes )
            indexes.push_back(d->composition_rows.mapFromSource(d->property_model.object_index(node)));
        return item_models::row_ranges(std::move(indexes));
    };
    // One change each way: the tree and the timeline then follow a thousand nodes at once.
    QItemSelectionModel* selection = d->properties->selectionModel();
    const auto flags = QItemSelectionModel::Rows;
    // Deselecting goes first, so a node named in both lists ends up selected.
    if ( !deselected.empty() )
        selection->select(rows(deselected), flags | QItemSelectionModel::Deselect);
    if ( !selected.empty() )
        selection->select(rows(selected), flags | QItemSelectionModel::Select);
}

void CompoundTimelineWidget::reset_view()
{
    d->timeline->reset_view();
}

// Covers the splitter's pane sizes alone; selection, open rows and scroll position are not part of
// it.
QByteArray CompoundTimelineWidget::save_state() const
{
    return d->splitter->saveState();
}

void CompoundTimelineWidget::load_state(const QByteArray& state)
{
    d->splitter->restoreState(state);
}

// Indexes of this model are not those of tree(), which shows the filter on top of it; the two must
// not be mixed without mapping.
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

// A click in the visibility or lock column flips that flag on the row's node. Property rows have
// no node, so clicks on them are ignored here.
void CompoundTimelineWidget::click_index(const QModelIndex& index)
{
    model::VisualNode* node = d->visual_node(index);
    if ( !node )
        return;
    if ( index.column() == item_models::PropertyModelFull::ColumnVisible )
        toggle_flag(node, node->visible);
    else if ( index.column() == item_models::PropertyModelFull::ColumnLocked )
        toggle_flag(node, node->locked);
}

// Handles a click on a timeline line by changing the tree's selection; the timeline then gets the
// result back through the selectionChanged handler.
void CompoundTimelineWidget::select_line(quintptr id, bool selected, bool replace_selection)
{
    QModelIndex index = d->composition_rows.mapFromSource(d->property_model.index_by_id(id));
    if ( !index.isValid() )
        return;
    QItemSelectionModel* selection = d->properties->selectionModel();
    auto flags = QItemSelectionModel::Rows
                 | (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    // Clear is applied within the same select call, so replacing a selection is reported as one
    // change. Combined with Deselect it leaves nothing selected.
    if ( replace_selection )
        flags |= QItemSelectionModel::Clear;
    selection->select(index, flags);
    if ( selected )
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void CompoundTimelineWidget::on_scroll(int amount)
{
    // Turns rows into pixels, moved up by the header's height. With rows of 24 and a header of 30,
    // the value 0 asks for -30 and the value 2 for 2 * 24 - 30 = 18.
    d->timeline->verticalScrollBar()->setValue(amount * d->timeline->row_height() - d->timeline->header_height());
}

// Works out what lies under the pointer, stores it as the menu target, and opens the keyframe menu
// over a keyframe or the property menu over any other animated property. Elsewhere no menu opens.
void CompoundTimelineWidget::custom_context_menu(const QPoint& point)
{
    d->clear_menu_targets();
    d->timeline->keep_highlight();
    const QPoint global = mapToGlobal(point);

    item_models::PropertyModelBase::Item item;
    QWidget* tree_viewport = d->properties->viewport();
    // The point is in this widget's coordinates, while each pane looks things up in those of its
    // own viewport, hence the mapping in both branches.
    const QPoint tree_point = tree_viewport->mapFrom(this, point);
    if ( tree_viewport->rect().contains(tree_point) )
    {
        item = d->property_model.item(d->composition_rows.mapToSource(d->properties->indexAt(tree_point)));
    }
    else
    {
        const QPoint timeline_point = d->timeline->viewport()->mapFrom(this, point);
        // Only the timeline branch can set keyframes, so a right click in the tree leads at most
        // to the property menu.
        std::tie(d->menu_previous_keyframe, d->menu_keyframe) = d->timeline->keyframe_at(timeline_point);
        item = d->timeline->item_at(timeline_point);
    }

    if ( item.property && item.property->traits().has(model::PropertyTraits::Animated) )
        d->property_menu.set_property(dynamic_cast<model::AnimatableBase*>(item.property));

    if ( d->menu_keyframe && d->property_menu.property() )
    {
        d->enter_group->setEnabled(d->menu_previous_keyframe);
        // Ticks the preset in use. setChecked does not emit triggered, so preparing the menu
        // pushes no command.
        if ( d->menu_previous_keyframe )
            d->enter_actions[d->menu_previous_keyframe->transition().after_descriptive()].setChecked(true);
        d->exit_actions[d->menu_keyframe->transition().before_descriptive()].setChecked(true);
        d->action_paste_keyframe.setEnabled(d->property_menu.can_paste());
        d->keyframe_menu.exec(global);
    }
    else if ( d->property_menu.property() )
    {
        d->property_menu.refresh_actions();
        d->property_menu.exec(global);
    }
}

void CompoundTimelineWidget::add_keyframe()
{
    // Uses the timeline's highlighted time, not the document's current one, and the value the
    // property has now. Without a target property it does nothing.
    if ( model::AnimatableBase* prop = d->property_menu.property() )
        prop->add_smooth_keyframe_undoable(d->timeline->highlighted_time(), prop->value());
}

void CompoundTimelineWidget::remove_keyframe()
{
    model::AnimatableBase* prop = d->property_menu.property();
    // The keyframe is named to the command by its time, so no index lookup is needed here as in
    // keyframe_action.
    if ( d->menu_keyframe && prop )
        prop->object()->push_command(new command::RemoveKeyframeTime(prop, d->menu_keyframe->time()));
}

void CompoundTimelineWidget::copy_keyframe()
{
    model::AnimatableBase* prop = d->property_menu.property();
    // Passes on the value alone; the keyframe's time and transition are not copied.
    if ( d->menu_keyframe && prop )
        copy_keyframe_value(prop, d->menu_keyframe->value());
}

// The menu is a member of the private data: callers may add to it or show it, but must not delete
// it or keep it beyond this widget's life.
QMenu* CompoundTimelineWidget::keyframe_menu() const
{
    return &d->keyframe_menu;
}

void CompoundTimelineWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate_menu();
}

} // namespace orvanth::gui
