#include "model/visual_node.hpp"

#include <atomic>

#include "model/document.hpp"
#include "model/shapes/modifier.hpp"
#include "model/visual_node_p.hpp"

namespace orvanth::model {

namespace {

/// Side of the square tag icon shown for a node's group colour.
constexpr int group_icon_size = 33;

/// Whether anything ever connected to bounding_rect_changed() of any node; never cleared. A read
/// emits it to nobody for each change of a drawing, and Qt's search for receivers cost
/// more than the change itself.
std::atomic<bool> extent_listened = false;

} // namespace

VisualNode::VisualNode(Document* document)
    : VisualNode(document, std::make_unique<Private>())
{
}

VisualNode::VisualNode(Document* document, std::unique_ptr<Private> d)
    : DocumentNode(document, std::move(d))
{
}

VisualNode::~VisualNode() = default;

VisualNode::Private* VisualNode::dd() const
{
    return static_cast<Private*>(docnode_private());
}

VisualNode* VisualNode::docnode_group_parent() const
{
    return nullptr;
}

int VisualNode::docnode_group_child_count() const
{
    return 0;
}

VisualNode* VisualNode::docnode_group_child(int) const
{
    return nullptr;
}

QTransform VisualNode::local_transform_matrix(FrameTime) const
{
    return {};
}

VisualNode* VisualNode::docnode_visual_parent() const
{
    return qobject_cast<VisualNode*>(docnode_parent());
}

VisualNode* VisualNode::docnode_fuzzy_parent() const
{
    if ( VisualNode* group_parent = docnode_group_parent() )
        return group_parent;
    return docnode_visual_parent();
}

VisualNode* VisualNode::docnode_visual_child(int index) const
{
    return static_cast<VisualNode*>(docnode_child(index));
}

bool VisualNode::docnode_valid_color() const
{
    const QColor& color = group_color.get();
    return color.isValid() && color.alpha() > 0;
}

QColor VisualNode::docnode_group_color() const
{
    if ( docnode_valid_color() )
        return group_color.get();
    if ( VisualNode* parent = docnode_fuzzy_parent() )
        return parent->docnode_group_color();
    return Qt::transparent;
}

QIcon VisualNode::instance_icon() const
{
    if ( !docnode_valid_color() )
    {
        if ( VisualNode* parent = docnode_fuzzy_parent() )
            return parent->instance_icon();
    }
    std::unique_ptr<QPixmap>& icon = dd()->rare_part().group_icon;
    if ( !icon )
    {
        icon = std::make_unique<QPixmap>(group_icon_size, group_icon_size);
        icon->fill(docnode_group_color());
    }
    return QIcon(*icon);
}

void VisualNode::on_group_color_changed(const QColor& color)
{
    // A node that never showed its icon has none to fill.
    const DocumentNode::Private::Rare* rare = dd()->rare_if_made();
    if ( rare && rare->group_icon && !rare->group_icon->isNull() )
        rare->group_icon->fill(docnode_valid_color() ? color : QColor(Qt::white));
    docnode_on_update_group();
}

void VisualNode::docnode_on_update_group(bool)
{
    Q_EMIT docnode_group_color_changed(docnode_group_color());
    const int group_children = docnode_group_child_count();
    for ( int i = 0; i < group_children; i++ )
        if ( VisualNode* child = docnode_group_child(i) )
            child->docnode_on_update_group();
    const int children = docnode_child_count();
    for ( int i = 0; i < children; i++ )
        if ( VisualNode* child = docnode_visual_child(i) )
            child->docnode_on_update_group();

    if ( dd()->placement_listened(Private::InGroup) )
        Q_EMIT group_transform_matrix_changed(group_transform_matrix(time()));
}

void VisualNode::on_visible_changed(bool visible)
{
    Q_EMIT docnode_visible_changed(visible);
    Q_EMIT docnode_visible_recursive_changed(visible);
    const int children = docnode_child_count();
    for ( int i = 0; i < children; i++ )
        if ( VisualNode* child = docnode_visual_child(i) )
            child->propagate_visible(visible);
}

void VisualNode::propagate_visible(bool visible)
{
    if ( !this->visible.get() )
        return;
    Q_EMIT docnode_visible_recursive_changed(visible);
    const int children = docnode_child_count();
    for ( int i = 0; i < children; i++ )
        if ( VisualNode* child = docnode_visual_child(i) )
            child->propagate_visible(visible);
}

bool VisualNode::docnode_visible_recursive() const
{
    if ( !visible.get() )
        return false;
    if ( VisualNode* parent = docnode_visual_parent() )
        return parent->docnode_visible_recursive();
    return true;
}

bool VisualNode::docnode_locked_recursive() const
{
    for ( const VisualNode* node = this; node; node = node->docnode_visual_parent() )
        if ( node->locked.get() )
            return true;
    return false;
}

bool VisualNode::docnode_selectable() const
{
    if ( !visible.get() || locked.get() )
        return false;
    if ( VisualNode* parent = docnode_visual_parent() )
        return parent->docnode_selectable();
    return true;
}

QTransform VisualNode::transform_matrix(FrameTime t) const
{
    // The group parent shares this node's visual parent, so its placement relative
    // to that parent replaces the visual parent's own: applying both full
    // transforms would count every transform above the shared parent twice.
    QTransform matrix = group_transform_matrix(t);
    if ( VisualNode* parent = docnode_visual_parent() )
        matrix *= parent->transform_matrix(t);
    return matrix;
}

QTransform VisualNode::group_transform_matrix(FrameTime t) const
{
    QTransform matrix = local_transform_matrix(t);
    if ( VisualNode* group_parent = docnode_group_parent() )
        matrix *= group_parent->group_transform_matrix(t);
    return matrix;
}

void VisualNode::propagate_transform_matrix_changed(const QTransform& t_matrix, const QTransform& group_matrix)
{
    if ( dd()->placement_listened(Private::Full) )
        Q_EMIT transform_matrix_changed(t_matrix);
    if ( dd()->placement_listened(Private::InGroup) )
        Q_EMIT group_transform_matrix_changed(group_matrix);
    const int group_children = docnode_group_child_count();
    for ( int i = 0; i < group_children; i++ )
    {
        if ( VisualNode* child = docnode_group_child(i) )
        {
            QTransform local = child->local_transform_matrix(child->time());
            child->propagate_transform_matrix_changed(local * t_matrix, local * group_matrix);
        }
    }
    const int children = docnode_child_count();
    for ( int i = 0; i < children; i++ )
    {
        if ( VisualNode* child = docnode_visual_child(i) )
        {
            QTransform local = child->local_transform_matrix(child->time());
            child->propagate_transform_matrix_changed(local * t_matrix, local);
        }
    }
}

void VisualNode::propagate_bounding_rect_changed(ExtentChange change)
{
    // Every cache on the way up is dropped before anyone hears of the change, so a
    // listener of this node that asks an ancestor for its extent gets the new one.
    if ( change == ExtentChange::Placement )
        on_placement_changed();
    else
        on_graphics_changed();
    for ( VisualNode* node = docnode_visual_parent(); node; node = node->docnode_visual_parent() )
        node->on_graphics_changed();
    Document* doc = document();
    const bool listened = extent_listened.load(std::memory_order_relaxed);
    // During a change of time the extents are still held, for whoever listens at its end.
    if ( !listened && !(doc && doc->changing_time()) )
        return;
    if ( listened )
        Q_EMIT bounding_rect_changed();
    // A change of time moves many children of the same parents: each parent tells of
    // its new extent once, when all of them stand where they now belong.
    for ( VisualNode* node = docnode_visual_parent(); node; node = node->docnode_visual_parent() )
        if ( !doc || !doc->hold_extent_change(node) )
            Q_EMIT node->bounding_rect_changed();
}

void VisualNode::connectNotify(const QMetaMethod& signal)
{
    DocumentNode::connectNotify(signal);
    if ( signal == QMetaMethod::fromSignal(&VisualNode::bounding_rect_changed) )
        extent_listened.store(true, std::memory_order_relaxed);
    else if ( signal == QMetaMethod::fromSignal(&VisualNode::transform_matrix_changed) )
        dd()->placement_listeners |= Private::Full;
    else if ( signal == QMetaMethod::fromSignal(&VisualNode::group_transform_matrix_changed) )
        dd()->placement_listeners |= Private::InGroup;
    else if ( signal == QMetaMethod::fromSignal(&VisualNode::local_transform_matrix_changed) )
        dd()->placement_listeners |= Private::Local;
}

void VisualNode::paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const
{
    if ( !visible.get() )
        return;
    painter->save();
    painter->setTransform(group_transform_matrix(t), true);
    on_paint(painter, t, mode, modifier);
    const int children = docnode_child_count();
    for ( int i = 0; i < children; i++ )
    {
        VisualNode* child = docnode_visual_child(i);
        if ( !child )
            continue;
        child->paint(painter, t, mode, modifier);
        if ( qobject_cast<Modifier*>(child) )
            break;
    }
    painter->restore();
}

void VisualNode::on_paint(QPainter*, FrameTime, PaintMode, Modifier*) const
{
}

} // namespace orvanth::model

#include "moc_visual_node.cpp"
