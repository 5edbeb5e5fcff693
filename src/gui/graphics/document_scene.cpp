/*
 * Mirrors a composition's node tree as a tree of graphics items, and keeps the selection and the
 * editors shown over it. set_composition() builds the mirror through connect_node(); from then on
 * the nodes' own add, remove, move and lock signals keep it in step. The scene owns the node
 * items, while the editor map owns the editors, so editors must go before the scene is cleared.
 * Nodes must be disconnected while they still exist. user_select(), add_selection() and
 * remove_selection() also tell the active tool what changed.
 */
#include "gui/graphics/document_scene.hpp"

#include <algorithm>
#include <unordered_map>

#include <QDebug>
#include <QPainter>
#include <QPointer>

#include "app/application.hpp"
#include "gui/graphics/banded_fill.hpp"
#include "gui/graphics/graphics_editor.hpp"
#include "gui/graphics/graphics_item_factory.hpp"
#include "gui/graphics/pixel_fills.hpp"
#include "gui/graphics/scene_pick.hpp"
#include "gui/tools/tool.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::gui::graphics {

namespace {

// Returns a brush that repeats the image as tiles. The file is looked up only when the running
// application object is an app::Application; otherwise, or when loading fails, the image stays
// null and the drawn pattern is used.
QBrush background_texture()
{
    QString file;
    if ( auto app = qobject_cast<app::Application*>(QCoreApplication::instance()) )
        file = app->data_file(QStringLiteral("images/widgets/background.png"));
    QImage image;
    if ( !file.isEmpty() )
        image.load(file);
    if ( image.isNull() )
    {
        // Without the data file the checkerboard is drawn here, so transparency still shows.
        image = QImage(16, 16, QImage::Format_RGB32);
        // White with two grey 8 pixel squares on the diagonal, so the 16 pixel tile joins its
        // neighbours without a seam. The format has no alpha, which makes the brush opaque for
        // drawBackground().
        image.fill(QColor(255, 255, 255));
        QPainter painter(&image);
        painter.fillRect(0, 0, 8, 8, QColor(204, 204, 204));
        painter.fillRect(8, 8, 8, 8, QColor(204, 204, 204));
    }
    return QBrush(image);
}

// Sorts by address and drops duplicates, as the set operations and binary searches below need.
// std::less is used because a plain < between pointers to unrelated objects has no guaranteed
// order.
std::vector<model::VisualNode*> sorted(std::vector<model::VisualNode*> nodes)
{
    std::sort(nodes.begin(), nodes.end(), std::less<model::VisualNode*>());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    return nodes;
}

/// The members of the sorted @p subset, once each, in the order they have in @p order.
/// Selections are reported in the user's order, never in the order of addresses.
std::vector<model::VisualNode*> in_order_of(const std::vector<model::VisualNode*>& order,
                                            const std::vector<model::VisualNode*>& subset)
{
    std::vector<model::VisualNode*> result;
    result.reserve(subset.size());
    // Marks members already reported, since the order list may name a node twice: order c, a, c, b
    // with subset a, c gives c, a.
    std::vector<bool> taken(subset.size(), false);
    for ( auto node : order )
    {
        auto found = std::lower_bound(subset.begin(), subset.end(), node, std::less<model::VisualNode*>());
        if ( found == subset.end() || *found != node || taken[found - subset.begin()] )
            continue;
        taken[found - subset.begin()] = true;
        result.push_back(node);
    }
    return result;
}

// Keeps the items that carry a node and drops the rest, such as editors. The cast relies on data
// key 0 being set on node items alone, as connect_node() does.
template<class Items>
std::vector<DocumentNodeGraphicsItem*> node_items(const DocumentScene& scene, const Items& items)
{
    std::vector<DocumentNodeGraphicsItem*> result;
    for ( auto item : items )
        if ( scene.item_to_node(item) )
            result.push_back(static_cast<DocumentNodeGraphicsItem*>(item));
    return result;
}

} // namespace

// The state shared by the scene's methods. The QPointers turn null when their object is destroyed,
// but the node keys in the maps and the selection are plain pointers, which have to be removed
// before or as the node goes.
class DocumentScene::Private
{
public:
    QPointer<model::Document> document;
    // The items are owned by the scene or by their parent item, not by this map.
    std::unordered_map<model::VisualNode*, DocumentNodeGraphicsItem*> node_items;
    // Owns the editors although they are also in the scene; destroying one takes it out of the
    // scene.
    std::unordered_map<model::VisualNode*, std::unique_ptr<QGraphicsItem>> editors;
    std::vector<model::VisualNode*> selection;
    QPointer<tools::Tool> tool;
    QBrush background;
    QPointer<model::Composition> composition;
    QMetaObject::Connection composition_destroyed;
    std::vector<QMetaObject::Connection> document_connections;

    void remove_from_selection(model::VisualNode* node)
    {
        auto it = std::find(selection.begin(), selection.end(), node);
        if ( it != selection.end() )
            selection.erase(it);
    }

    // Drops the whole mirror without touching a node, so it can also run when the composition has
    // just been destroyed. To stop the nodes' signals as well, call disconnect_node() first.
    void forget_mirror(DocumentScene* scene)
    {
        QObject::disconnect(composition_destroyed);
        // Must come before scene->clear(), which deletes the items still in the scene: the editors
        // would otherwise be deleted a second time by their owners.
        editors.clear();
        selection.clear();
        node_items.clear();
        scene->clear();
        composition = nullptr;
    }
};

DocumentScene::DocumentScene() : d(std::make_unique<Private>())
{
    qRegisterMetaType<model::Document*>();
    qRegisterMetaType<std::vector<model::VisualNode*>>();
    // Node items change their bounds without announcing it to the scene, which an index would not
    // survive.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    d->background = background_texture();
}

// Destroys the editors while this object is still whole. They leave the scene as they go, so the
// base destructor does not find them.
DocumentScene::~DocumentScene()
{
    d->editors.clear();
}

// Leaves the scene without a composition; one of the new document has to be set afterwards.
// Listeners of document_changed therefore see an empty mirror.
void DocumentScene::set_document(model::Document* document)
{
    model::Document* old = d->document;
    for ( const auto& connection : d->document_connections )
        disconnect(connection);
    d->document_connections.clear();
    d->document = document;
    // Needs living nodes, as it walks the tree to cut the connections; forget_mirror() then clears
    // what is left.
    if ( d->composition )
        disconnect_node(d->composition);
    d->forget_mirror(this);

    if ( document )
    {
        auto repaint = [this] { update(); };
        d->document_connections.push_back(connect(document, &model::Document::graphics_invalidated, this, repaint));
        d->document_connections.push_back(connect(document, &model::Document::record_to_keyframe_changed, this, repaint));
    }
    Q_EMIT document_changed(document, old);
}

model::Document* DocumentScene::document() const
{
    return d->document;
}

void DocumentScene::set_composition(model::Composition* composition)
{
    if ( d->composition )
        disconnect_node(d->composition);
    d->forget_mirror(this);
    d->composition = composition;
    if ( composition )
    {
        // A document destroyed without being handed back would leave every item on a freed node.
        d->composition_destroyed = connect(composition, &QObject::destroyed, this, [this] { d->forget_mirror(this); });
        connect_node(composition);
    }
    // Left to itself the scene would unite the bounds of all its items again after every
    // change of any of them, every frame of playback; its views keep scroll areas of their
    // own, which they start from this one.
    setSceneRect(composition ? itemsBoundingRect() : QRectF());
}

model::Composition* DocumentScene::composition() const
{
    return d->composition;
}

// Works out what changes, applies it and reports it once. With A and B selected and B and C given,
// Replace selects C and deselects A, Append selects C, Toggle selects C and deselects B, and
// Remove deselects B.
void DocumentScene::user_select(const std::vector<model::VisualNode*>& nodes, SelectMode mode)
{
    // An empty list means something for Replace alone, where it clears the selection.
    if ( mode != Replace && nodes.empty() )
        return;

    auto current = sorted(d->selection);
    auto given = sorted(nodes);
    std::vector<model::VisualNode*> only_current, only_given, both;
    std::set_difference(current.begin(), current.end(), given.begin(), given.end(), std::back_inserter(only_current));
    std::set_difference(given.begin(), given.end(), current.begin(), current.end(), std::back_inserter(only_given));
    std::set_intersection(current.begin(), current.end(), given.begin(), given.end(), std::back_inserter(both));

    std::vector<model::VisualNode*> select, deselect;
    switch ( mode )
    {
        case Replace: select = only_given; deselect = only_current; break;
        case Append: select = only_given; break;
        case Toggle: select = only_given; deselect = both; break;
        case Remove: deselect = both; break;
        default: return;
    }

    auto& selection = d->selection;
    // The sorted copy is kept for the binary search that removes the nodes; the list in selection
    // order is the one reported. It has to be made before the nodes leave the selection.
    std::vector<model::VisualNode*> deselect_sorted = std::move(deselect);
    deselect = in_order_of(selection, deselect_sorted);
    select = in_order_of(nodes, select);
    selection.erase(std::remove_if(selection.begin(), selection.end(), [&deselect_sorted](model::VisualNode* node) {
        return std::binary_search(deselect_sorted.begin(), deselect_sorted.end(), node);
    }), selection.end());

    for ( auto node : deselect )
    {
        if ( auto item = item_from_node(node) )
            item->setSelected(false);
        // The editor goes before the tool is told, so the tool does not find it still shown.
        d->editors.erase(node);
        if ( d->tool )
            d->tool->on_deselected(this, node);
    }

    for ( auto node : select )
    {
        auto item = item_from_node(node);
        if ( !item )
            continue;
        item->setSelected(true);
        // The list held no selected node when it was made, so this catches one that was selected
        // by a callback during the loop.
        if ( !is_selected(node) )
        {
            selection.push_back(node);
            if ( d->tool )
                d->tool->on_selected(this, node);
        }
    }

    if ( !select.empty() || !deselect.empty() )
        Q_EMIT node_user_selected(select, deselect);
}

// Selects one node without emitting node_user_selected. A node without an item is ignored, and one
// already selected is neither added twice nor told to the tool again.
void DocumentScene::add_selection(model::VisualNode* node)
{
    auto item = item_from_node(node);
    if ( !item )
        return;
    item->setSelected(true);
    if ( !is_selected(node) )
    {
        d->selection.push_back(node);
        if ( d->tool )
            d->tool->on_selected(this, node);
    }
}

// Also works for a node that is not selected: its editor still goes and the tool is still told. By
// the time of that call is_selected() is already false.
void DocumentScene::remove_selection(model::VisualNode* node)
{
    d->editors.erase(node);
    d->remove_from_selection(node);
    if ( auto item = item_from_node(node) )
        item->setSelected(false);
    if ( d->tool )
        d->tool->on_deselected(this, node);
}

void DocumentScene::toggle_selection(model::VisualNode* node)
{
    if ( is_selected(node) )
        remove_selection(node);
    else
        add_selection(node);
}

// Closes the editors of unselected nodes too. The list is emptied last because the loop reads it.
void DocumentScene::clear_selection()
{
    d->editors.clear();
    for ( auto node : d->selection )
        if ( auto item = item_from_node(node) )
            item->setSelected(false);
    d->selection.clear();
}

bool DocumentScene::is_selected(model::VisualNode* node) const
{
    return std::find(d->selection.begin(), d->selection.end(), node) != d->selection.end();
}

const std::vector<model::VisualNode*>& DocumentScene::selection() const
{
    return d->selection;
}

// Returns the selected nodes that have no selected ancestor, in tree order, so an operation on a
// group and its child is not applied twice. Nodes outside the composition are left out, and
// without a composition the result is empty.
std::vector<model::VisualNode*> DocumentScene::cleaned_selection() const
{
    std::vector<model::VisualNode*> result;
    if ( !d->composition )
        return result;
    auto selected = sorted(d->selection);
    // A click asks for this with one or two nodes selected among thousands: walk up from
    // each instead of through the whole tree.
    if ( selected.size() * 32 < d->node_items.size() )
    {
        std::vector<std::pair<std::vector<int>, model::VisualNode*>> placed;
        for ( auto node : d->selection )
        {
            std::vector<int> place;
            bool keep = true;
            model::VisualNode* child = node;
            // The walk ends when the composition itself has become the child. If the composition
            // is selected, the loop does not run and its place is empty.
            for ( auto parent = node->docnode_visual_parent(); child != d->composition; parent = parent->docnode_visual_parent() )
            {
                // No parent means the node is not below the composition; a selected parent already
                // stands for it.
                if ( !parent || std::binary_search(selected.begin(), selected.end(), parent) )
                {
                    keep = false;
                    break;
                }
                place.push_back(parent->docnode_child_index(child));
                child = parent;
            }
            // The indices were gathered from the node upwards, so they are reversed to compare
            // from the top: a place of 0, 2 comes before 1. No place is the beginning of another,
            // since nodes below a selected one were dropped.
            if ( keep )
                placed.emplace_back(std::vector<int>(place.rbegin(), place.rend()), node);
        }
        // Sorted by the child indices from the composition down: the order of a walk through the tree.
        std::sort(placed.begin(), placed.end());
        for ( const auto& entry : placed )
            result.push_back(entry.second);
        return result;
    }

    std::vector<model::VisualNode*> stack{d->composition.data()};
    while ( !stack.empty() )
    {
        auto node = stack.back();
        stack.pop_back();
        if ( std::binary_search(selected.begin(), selected.end(), node) )
        {
            // The children are not pushed, which is what leaves out the descendants of a selected
            // node.
            result.push_back(node);
            continue;
        }
        // Pushed from last to first, so that the first child is taken from the stack first and the
        // result follows child order.
        for ( int i = node->docnode_child_count() - 1; i >= 0; i-- )
            if ( auto child = node->docnode_visual_child(i) )
                stack.push_back(child);
    }
    return result;
}

// The node itself counts, so a selected node gives true; null gives false.
bool DocumentScene::is_descendant_of_selection(model::VisualNode* node) const
{
    for ( ; node; node = node->docnode_visual_parent() )
        if ( is_selected(node) )
            return true;
    return false;
}

// An item without data under key 0 gives null, which is how node items are told from others.
model::VisualNode* DocumentScene::item_to_node(const QGraphicsItem* item) const
{
    return item ? item->data(0).value<model::VisualNode*>() : nullptr;
}

DocumentNodeGraphicsItem* DocumentScene::item_from_node(model::VisualNode* node) const
{
    auto it = d->node_items.find(node);
    return it == d->node_items.end() ? nullptr : it->second;
}

QList<QGraphicsItem*> DocumentScene::items_at(const QPointF& point, const QTransform& device_transform) const
{
    return pick_items(*this, point, device_transform);
}

// Keeps the order in which items_at() found the items.
std::vector<DocumentNodeGraphicsItem*> DocumentScene::nodes(const QPointF& point, const QTransform& device_transform) const
{
    return node_items(*this, items_at(point, device_transform));
}

std::vector<DocumentNodeGraphicsItem*> DocumentScene::nodes(const QPainterPath& path, const QTransform& device_transform,
                                                            Qt::ItemSelectionMode mode) const
{
    return node_items(*this, items(path, mode, Qt::DescendingOrder, device_transform));
}

std::vector<DocumentNodeGraphicsItem*> DocumentScene::nodes(const QPolygonF& polygon, const QTransform& device_transform,
                                                            Qt::ItemSelectionMode mode) const
{
    return node_items(*this, items(polygon, mode, Qt::DescendingOrder, device_transform));
}

// Does nothing if the node already has an editor or the factory makes none for it.
void DocumentScene::show_editors(model::VisualNode* node)
{
    if ( has_editors(node) )
        return;
    auto editor = GraphicsItemFactory::instance().make_graphics_editor(node);
    if ( !editor )
        return;
    // Lifts the editor above the composition's item, which is its sibling at the top level of the
    // scene.
    editor->setZValue(1000);
    addItem(editor.get());
    d->editors[node] = std::move(editor);
}

// Takes ownership and replaces any editor the node had, which is destroyed by the assignment.
// Unlike show_editors(), it leaves the stacking value as the caller set it.
void DocumentScene::show_custom_editor(model::VisualNode* node, std::unique_ptr<QGraphicsItem> editor)
{
    addItem(editor.get());
    d->editors[node] = std::move(editor);
}

// The node given loses its editor even if it is selected; sparing applies to the nodes below it.
void DocumentScene::hide_editors(model::VisualNode* node, bool recursive, bool spare_selected)
{
    d->editors.erase(node);
    if ( !recursive )
        return;
    for ( int i = 0, count = node->docnode_child_count(); i < count; i++ )
    {
        auto child = node->docnode_visual_child(i);
        // A spared child is passed over with its whole subtree, so editors further down stay as
        // well.
        if ( !child || (spare_selected && is_selected(child)) )
            continue;
        hide_editors(child, true, spare_selected);
    }
}

bool DocumentScene::has_editors(model::VisualNode* node) const
{
    return d->editors.count(node);
}

QGraphicsItem* DocumentScene::get_editor(model::VisualNode* node) const
{
    auto it = d->editors.find(node);
    return it == d->editors.end() ? nullptr : it->second.get();
}

void DocumentScene::set_active_tool(tools::Tool* tool)
{
    d->tool = tool;
    // Editors of the former tool go before the new one is told of the selection, as it may show
    // its own in reply.
    d->editors.clear();
    if ( tool )
    {
        // A copy, because the tool may change the selection while the loop runs.
        auto selection = d->selection;
        for ( auto node : selection )
            tool->on_selected(this, node);
    }
}

tools::Tool* DocumentScene::active_tool() const
{
    return d->tool;
}

// Makes the item of a node and then of its subtree, parents first, since a child looks up its
// parent's item here. A node that gets no item is left out with everything below it, and its
// signals are not connected.
void DocumentScene::connect_node(model::DocumentNode* document_node)
{
    auto node = qobject_cast<model::VisualNode*>(document_node);
    if ( !node )
        return;
    auto item = GraphicsItemFactory::instance().make_graphics_item(node);
    if ( !item )
        return;
    d->node_items[node] = item;
    item->setData(0, QVariant::fromValue(node));

    // The unique connections keep a node that is connected again from running a slot twice per
    // signal.
    connect(node, &model::DocumentNode::docnode_child_add_end, this, &DocumentScene::connect_node, Qt::UniqueConnection);
    connect(node, &model::DocumentNode::docnode_child_remove_end, this, &DocumentScene::disconnect_node, Qt::UniqueConnection);
    connect(node, &model::DocumentNode::docnode_child_move_end, this, &DocumentScene::move_node, Qt::UniqueConnection);
    connect(node, &model::VisualNode::docnode_locked_changed, this, &DocumentScene::node_locked, Qt::UniqueConnection);

    auto parent = node->docnode_visual_parent();
    auto parent_item = parent ? item_from_node(parent) : nullptr;
    if ( parent_item )
    {
        // Giving it a parent also brings the item into the parent's scene, so addItem() is needed
        // for the top item alone.
        item->setParentItem(parent_item);
        int index = parent->docnode_child_index(node);
        // A new item goes on top of its siblings, which is right for the last child. One inserted
        // lower is put just below the next child, if that has an item; during a build the next
        // child has none yet.
        if ( index < parent->docnode_child_count() - 1 )
            if ( auto above = item_from_node(parent->docnode_visual_child(index + 1)) )
                item->stackBefore(above);
    }
    else
    {
        addItem(item);
    }

    // From the bottom up: each child then goes on top of those before it, as it should,
    // and no restacking (which renumbers every sibling) is needed while a tree is built.
    for ( int i = 0, count = node->docnode_child_count(); i < count; i++ )
        connect_node(node->docnode_child(i));
}

// Undoes connect_node() for a node and its subtree. The node must still be alive and must still
// list its children, because they are reached through it.
void DocumentScene::disconnect_node(model::DocumentNode* document_node)
{
    auto node = qobject_cast<model::VisualNode*>(document_node);
    if ( !node )
        return;
    disconnect(node, &model::DocumentNode::docnode_child_add_end, this, &DocumentScene::connect_node);
    disconnect(node, &model::DocumentNode::docnode_child_remove_end, this, &DocumentScene::disconnect_node);
    disconnect(node, &model::DocumentNode::docnode_child_move_end, this, &DocumentScene::move_node);
    disconnect(node, &model::VisualNode::docnode_locked_changed, this, &DocumentScene::node_locked);

    for ( int i = 0, count = node->docnode_child_count(); i < count; i++ )
        disconnect_node(node->docnode_child(i));

    // Done before the item is deleted, so neither an editor nor the tool is left with a node whose
    // item is gone.
    d->editors.erase(node);
    if ( is_selected(node) )
    {
        d->remove_from_selection(node);
        // The tool may hold the node too: a node undone away must not be reached through it.
        if ( d->tool )
            d->tool->on_deselected(this, node);
    }

    auto it = d->node_items.find(node);
    if ( it != d->node_items.end() )
    {
        // Children were disconnected first, so this deletes no item still in the map.
        delete it->second;
        d->node_items.erase(it);
    }
}

// Restacks the siblings from the top pair down and ignores the two positions. The direction
// matters: from the stacking C, A, B, placing B below C gives B, C, A, and placing A below B gives
// A, B, C. Going upwards would leave A on top.
void DocumentScene::move_node(model::DocumentNode* document_node, int, int)
{
    auto node = qobject_cast<model::VisualNode*>(document_node);
    auto parent = node ? node->docnode_visual_parent() : nullptr;
    if ( !parent )
        return;
    for ( int k = parent->docnode_child_count() - 2; k >= 0; k-- )
    {
        auto item = item_from_node(parent->docnode_visual_child(k));
        auto above = item_from_node(parent->docnode_visual_child(k + 1));
        if ( item && above )
            item->stackBefore(above);
    }
}

// Locking deselects the node and everything below it and closes their editors; unlocking brings
// nothing back. The node comes from sender(), so a direct call does nothing.
void DocumentScene::node_locked(bool locked)
{
    auto node = qobject_cast<model::VisualNode*>(sender());
    if ( !locked || !node )
        return;
    std::vector<model::VisualNode*> stack{node};
    while ( !stack.empty() )
    {
        auto current = stack.back();
        stack.pop_back();
        d->editors.erase(current);
        d->remove_from_selection(current);
        if ( auto item = item_from_node(current) )
            item->setSelected(false);
        for ( int i = 0, count = current->docnode_child_count(); i < count; i++ )
            if ( auto child = current->docnode_visual_child(i) )
                stack.push_back(child);
    }
}

// Paints the base colour around the canvas and the checkerboard within it, both limited to the
// exposed rectangle. Without a composition the canvas is empty and only the base colour is
// painted.
void DocumentScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    const QRectF canvas = d->composition ? rect.intersected(d->composition->rect()) : QRectF();
    // An opaque checkerboard hides the base colour: on a large view a fill of its own.
    fill_around(painter, rect, d->background.isOpaque() ? canvas : QRectF(), palette().brush(QPalette::Current, QPalette::Base));
    if ( !canvas.isEmpty() )
        fill_rect_in_bands(painter, canvas, d->background);
    // Sent last, so listeners paint over the checkerboard but still below the items.
    Q_EMIT drawing_background(painter, rect);
}

// Outlines the canvas above the items.
void DocumentScene::drawForeground(QPainter* painter, const QRectF&)
{
    if ( !d->composition )
        return;
    const QBrush brush = palette().brush(QPalette::Current, QPalette::Mid);
    // Up to scaling, the edges stay parallel to the screen and a plain square outline will do; a
    // rotated or sheared view needs the pen below.
    if ( painter->worldTransform().type() <= QTransform::TxScale )
    {
        draw_square_outline(painter, d->composition->rect(), brush);
        return;
    }
    painter->setBrush(Qt::NoBrush);
    QPen pen(brush, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // Keeps the line one device pixel wide at any zoom.
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawRect(d->composition->rect());
}

void DocumentScene::debug() const
{
    qDebug() << "== Scene ==";
    qDebug() << "Selection";
    for ( auto node : d->selection )
        qDebug() << node << node->object_name();
    qDebug() << "Node Items";
    for ( const auto& [node, item] : d->node_items )
        qDebug() << node << node->object_name() << item;
    qDebug() << "Editors";
    for ( const auto& [node, editor] : d->editors )
        qDebug() << node << node->object_name() << editor.get();
    qDebug() << "Items";
    // Descending order lists the topmost item first.
    for ( auto item : items(Qt::DescendingOrder) )
        qDebug() << item << item->parentItem();
}

} // namespace orvanth::gui::graphics
