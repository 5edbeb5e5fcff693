/*
 * Keeps one tab for each composition of the current document, with the tab index equal to the
 * index in the document's composition list. Tabs are added and removed in answer to signals from
 * that list, while closing and duplicating only push undo commands, so the bar follows undo and
 * redo as well. Choosing a tab is passed on as switch_composition. set_document moves the signal
 * connections from one document to the next.
 */
#include "gui/widgets/composition_tab_bar.hpp"

#include <map>

#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::gui {

namespace {

/// Pairs each node of `original` with the node at the same place in its copy.
void map_nodes(model::DocumentNode* original, model::DocumentNode* copy,
               std::map<model::DocumentNode*, model::DocumentNode*>& map)
{
    // The root is paired too, so a reference to the composition itself can also be redirected to
    // the copy.
    map[original] = copy;
    // The smaller count guards against trees that differ: with 3 children on one side and 2 on the
    // other, the first 2 are paired and the third is left out of the map.
    const int count = std::min(original->docnode_child_count(), copy->docnode_child_count());
    for ( int i = 0; i < count; i++ )
    {
        model::DocumentNode* child = original->docnode_child(i);
        model::DocumentNode* copied = copy->docnode_child(i);
        if ( child && copied )
            map_nodes(child, copied, map);
    }
}

/// Points the copy's references to nodes inside the original at their copies, so the copy
/// does not reach into the composition it came from. Read from the original: the copy's own
/// references are only valid once it is in the document.
void remap_references(const std::map<model::DocumentNode*, model::DocumentNode*>& map)
{
    for ( const auto& [original, copy] : map )
    {
        const auto& originals = original->properties();
        const auto& copies = copy->properties();
        // Properties are matched by position, which relies on a node and its copy listing them in
        // the same order.
        for ( size_t i = 0; i < originals.size() && i < copies.size(); i++ )
        {
            auto from = dynamic_cast<model::ReferencePropertyBase*>(originals[i]);
            auto to = dynamic_cast<model::ReferencePropertyBase*>(copies[i]);
            // The cast gives null for a property that is not a reference, and such a property is
            // skipped.
            if ( !from || !to )
                continue;
            // An unset reference or one to a node outside the composition is not in the map, so
            // the copy's property is left as cloning made it.
            auto found = map.find(from->get_ref());
            if ( found != map.end() )
                to->set_ref(found->second);
        }
    }
}

/// The precomposition layers showing the composition.
std::vector<model::PreCompLayer*> precomp_users(model::Composition* composition)
{
    std::vector<model::PreCompLayer*> users;
    for ( model::ReferencePropertyBase* user : composition->users() )
    {
        // Other kinds of objects may refer to the composition as well; the cast leaves them out.
        if ( auto layer = qobject_cast<model::PreCompLayer*>(user->object()) )
            users.push_back(layer);
    }
    return users;
}

} // namespace

CompositionTabBar::CompositionTabBar(QWidget* parent) : ClickableTabBar(parent)
{
    setDocumentMode(true);
    setExpanding(false);
    // Qt hides the bar while it has fewer than two tabs.
    setAutoHide(true);
    setDrawBase(false);
    connect(this, &QTabBar::currentChanged, this, &CompositionTabBar::fw_switch);
    connect(this, &QTabBar::tabCloseRequested, this, &CompositionTabBar::on_close);
    connect(this, &ClickableTabBar::context_menu_requested, this, &CompositionTabBar::on_menu);
}

CompositionTabBar::~CompositionTabBar() = default;

// Replaces the tabs with those of doc, which may be null. The previous document must still be
// alive, since its list and compositions are read to disconnect them.
void CompositionTabBar::set_document(model::Document* doc)
{
    // Adding the first tab or removing the current one makes QTabBar emit currentChanged. Blocking
    // this object's signals keeps fw_switch from announcing a switch while the tabs are rebuilt.
    const bool was_blocked = blockSignals(true);
    if ( document )
    {
        disconnect(document->assets()->compositions.get(), nullptr, this, nullptr);
        // setup_composition connects to each composition separately, so disconnecting the list is
        // not enough.
        for ( const auto& composition : document->assets()->compositions->values )
            disconnect(composition.get(), nullptr, this, nullptr);
    }
    while ( count() > 0 )
        removeTab(0);
    document = doc;
    if ( document )
    {
        auto list = document->assets()->compositions.get();
        for ( int i = 0; i < list->values.size(); i++ )
            setup_composition(list->values[i], i);
        // Bound to the begin signal because the handler still looks the composition up in the list
        // by its index.
        connect(list, &model::DocumentNode::docnode_child_remove_begin, this, &CompositionTabBar::on_precomp_removed);
        connect(list, &model::CompositionList::precomp_added, this, &CompositionTabBar::setup_composition);
    }
    // Restores the earlier state instead of unblocking, in case the caller had blocked the signals
    // itself.
    blockSignals(was_blocked);
}

// Returns null without a document or for an index outside the list, such as the -1 Qt uses for no
// tab. Callers test for null instead of checking ranges.
model::Composition* CompositionTabBar::composition_at(int index) const
{
    if ( !document || index < 0 || index >= document->assets()->compositions->values.size() )
        return nullptr;
    return document->assets()->compositions->values[index];
}

void CompositionTabBar::set_current_composition(model::Composition* composition)
{
    if ( !document )
        return;
    // QTabBar ignores an index that has no tab, so a composition missing from the list leaves the
    // selection alone.
    setCurrentIndex(document->assets()->compositions->values.position_of(composition));
}

void CompositionTabBar::fw_switch(int index)
{
    if ( auto composition = composition_at(index) )
        Q_EMIT switch_composition(composition, index);
}

void CompositionTabBar::update_tab(model::Composition* composition)
{
    // Looked up each time: tabs before it may have come or gone since it was inserted.
    const int index = document ? document->assets()->compositions->values.position_of(composition) : -1;
    if ( index < 0 || index >= count() )
        return;
    setTabText(index, composition->object_name());
    // A fully transparent group colour counts as none and gives the normal text colour. Any other
    // is made opaque: red with alpha 40 becomes solid red, so the name stays readable.
    QColor color = composition->group_color.get();
    if ( color.alpha() == 0 )
        color = palette().color(QPalette::Text);
    else
        color.setAlpha(255);
    setTabTextColor(index, color);
}

// Expects the composition to be in the list already, because update_tab finds the tab by its
// position there.
void CompositionTabBar::setup_composition(model::Composition* composition, int index)
{
    insertTab(index, composition->tree_icon(), composition->object_name());
    update_tab(composition);
    // Passing this as the context lets disconnect(composition, nullptr, this, nullptr) remove
    // these lambdas later.
    connect(composition, &model::DocumentNode::name_changed, this, [this, composition] { update_tab(composition); });
    connect(composition, &model::VisualNode::docnode_group_color_changed, this,
            [this, composition] { update_tab(composition); });
}

void CompositionTabBar::on_precomp_removed(int index)
{
    // Moves to the first tab before the removal; otherwise removeTab would pick the next tab by
    // itself. If tab 2 is shown and removed, fw_switch first announces composition 0.
    if ( index == currentIndex() )
        setCurrentIndex(0);
    if ( auto composition = composition_at(index) )
        disconnect(composition, nullptr, this, nullptr);
    removeTab(index);
}

void CompositionTabBar::on_close(int index)
{
    // The first composition cannot be closed; it is the tab on_precomp_removed falls back to.
    if ( index == 0 )
        return;
    model::Composition* composition = composition_at(index);
    if ( !composition )
        return;
    // A composition that layers still show stays: removing it would leave them empty
    // and their links pointing outside the document.
    if ( !precomp_users(composition).empty() )
    {
        QMessageBox::information(this, tr("Delete Composition"),
                                 tr("%1 is used by other compositions and cannot be deleted.")
                                     .arg(composition->object_name()));
        return;
    }
    // The tab is not touched here. It goes when the list reports the removal, and undo brings it
    // back through precomp_added.
    document->push_command(
        new command::RemoveObject<model::Composition>(composition, &document->assets()->compositions->values));
}

void CompositionTabBar::duplicate(model::Composition* composition)
{
    if ( !document || !composition )
        return;
    std::unique_ptr<model::Composition> copy = composition->clone_covariant();
    std::map<model::DocumentNode*, model::DocumentNode*> map;
    // Must come before the copy is moved into the command. The map keeps raw pointers, which stay
    // valid because the move changes the owner and not the nodes.
    map_nodes(composition, copy.get(), map);
    copy->refresh_uuid();
    copy->recursive_rename();
    copy->set_time(document->current_time());
    document->push_command(new command::AddObject<model::Composition>(
        &document->assets()->compositions->values, std::move(copy), -1, nullptr,
        QObject::tr("Duplicate %1").arg(composition->object_name())));
    // The copy stays alive in the command through undo and redo, so its links need no undo of their own.
    remap_references(map);
}

void CompositionTabBar::on_menu(int index)
{
    model::Composition* composition = composition_at(index);
    // A click outside the tabs gives no composition and opens no menu.
    if ( !composition )
        return;
    QMenu menu;
    menu.addSection(composition->object_name());
    // The composition is the context object of the actions, so Qt drops their handlers if it is
    // destroyed while the menu is open. For the first tab this entry does nothing, as on_close
    // returns at once.
    menu.addAction(QIcon::fromTheme("edit-delete"), tr("Delete"), composition, [this, index] { on_close(index); });
    menu.addAction(QIcon::fromTheme("edit-duplicate"), tr("Duplicate"), composition,
                   [this, composition] { duplicate(composition); });
    menu.addAction(QIcon::fromTheme("edit-rename"), tr("Rename"), composition, [this, composition] {
        bool ok = false;
        QString name = QInputDialog::getText(this, tr("Rename Composition"), tr("Name"), QLineEdit::Normal,
                                             composition->object_name(), &ok);
        // ok stays false when the dialog is cancelled, and the name is then left alone. After a
        // rename the tab text follows through name_changed.
        if ( ok )
            composition->name.set_undoable(name, true);
    });
    menu.exec(QCursor::pos());
}

} // namespace orvanth::gui
