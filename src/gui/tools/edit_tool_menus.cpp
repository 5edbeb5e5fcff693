// The node edit tool's right-click menus: vertex types and operations on a Bezier
// vertex or tangent, stop operations and colour sets on a gradient stop.

#include <QCursor>

#include "gui/graphics/gradient_editor.hpp"
#include "gui/tools/edit_tool_p.hpp"
#include "gui/window/selection_manager.hpp"
#include "huebench/color_dialog.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/document.hpp"

namespace orvanth::gui::tools {

using graphics::MoveHandle;
using graphics::PointItem;

// Builds the menu from whichever handle lies under the pointer and runs it. Nothing is shown when
// no handle is hit, or when the handle leads to no actions: the helpers add entries only for
// targets they can edit, so an empty menu means there was nothing to offer.
void EditTool::Private::context_menu(EditTool* tool, const MouseEvent& event)
{
    auto found = tool->under_mouse(event, true, graphics::DocumentNodeGraphicsItem::Shape);
    if ( !found.handle )
        return;

    QMenu menu;
    // Slot 1 of the handle's item data carries its role. Vertex and tangent handles share one menu
    // and are edited through their parent PointItem, while gradient stops go to gradient_menu,
    // which looks for a different parent type.
    int role = found.handle->data(1).toInt();
    if ( role == MoveHandle::Vertex || role == MoveHandle::Tangent )
    {
        if ( auto point = dynamic_cast<PointItem*>(found.handle->parentItem()) )
            vertex_menu(menu, point, role, found.handle);
    }
    else if ( role == MoveHandle::GradientStop )
    {
        gradient_menu(menu, found.handle, event.window ? event.window->as_widget() : nullptr);
    }

    // exec blocks until the menu closes, so the menu can live on the stack and own the groups,
    // submenus and actions that the helpers attach to it.
    if ( !menu.actions().isEmpty() )
        menu.exec(QCursor::pos());
}

// Adds one checkable entry for a vertex type. The entry matching the point's present type starts
// checked, so a smooth vertex opens with only Smooth marked. Sharing the group, exclusive by
// default in Qt, keeps the types mutually exclusive.
void EditTool::Private::node_type_action(QMenu* menu, QActionGroup* group, PointItem* point,
                                         math::bezier::PointType type)
{
    QIcon icon;
    QString label;
    switch ( type )
    {
        case math::bezier::Corner:
            icon = QIcon::fromTheme(QStringLiteral("node-type-cusp"));
            label = QObject::tr("Cusp");
            break;
        case math::bezier::Smooth:
            icon = QIcon::fromTheme(QStringLiteral("node-type-smooth"));
            label = QObject::tr("Smooth");
            break;
        case math::bezier::Symmetrical:
            icon = QIcon::fromTheme(QStringLiteral("node-type-auto-smooth"));
            label = QObject::tr("Symmetrical");
            break;
    }

    QAction* action = menu->addAction(icon, label);
    action->setCheckable(true);
    action->setActionGroup(group);
    action->setChecked(point->point().type == type);
    // The lambda holds a guarded pointer and tests it before use, since the point item belongs to
    // the scene and not to this menu.
    QPointer<PointItem> target = point;
    QObject::connect(action, &QAction::triggered, point, [target, type, label] {
        if ( !target )
            return;
        // The change is made on a copy: type first, then the handles are adjusted to suit that
        // type, and only then does modify receive the finished point. Adjusting before the type is
        // set would use the old type's rule.
        math::bezier::Point copy = target->point();
        copy.type = type;
        copy.adjust_handles_from_type();
        target->modify(copy, QObject::tr("Set %1 Node").arg(label));
    });
}

void EditTool::Private::vertex_menu(QMenu& menu, PointItem* point, int role, MoveHandle* handle)
{
    // Parented to the menu, so the group goes away with it.
    auto group = new QActionGroup(&menu);
    menu.addSection(QObject::tr("Node"));
    for ( auto type : {math::bezier::Corner, math::bezier::Smooth, math::bezier::Symmetrical} )
        node_type_action(&menu, group, point, type);
    menu.addSeparator();

    QPointer<PointItem> target = point;
    QPointer<graphics::BezierItem> editor = point->parent_editor();
    if ( role == MoveHandle::Vertex )
    {
        // The index is read once, while the menu is built, and the lambdas below use that captured
        // number rather than asking the point again.
        int index = point->index();
        QObject::connect(menu.addAction(QIcon::fromTheme(QStringLiteral("format-remove-node")), QObject::tr("Remove Node")),
                         &QAction::triggered, point, [editor, index] {
                             if ( editor )
                                 editor->remove_point(index);
                         });
        QObject::connect(menu.addAction(QIcon::fromTheme(QStringLiteral("show-node-handles")), QObject::tr("Show Tangents")),
                         &QAction::triggered, point, [target] {
                             if ( !target )
                                 return;
                             target->show_tan_in(true);
                             target->show_tan_out(true);
                         });
        // Offered only where it would change something: index 0 is already the first node, and an
        // open path has its start fixed by its end. On a closed path of four nodes, indices 1 to 3
        // get the entry.
        if ( index > 0 && editor->bezier().closed() )
            QObject::connect(menu.addAction(QIcon::fromTheme(QStringLiteral("edit-node")), QObject::tr("Make First Node")),
                             &QAction::triggered, point, [editor, index] {
                                 if ( editor )
                                     editor->make_first(index);
                             });
    }
    else
    {
        // Removing a tangent needs both the point and the particular handle that was clicked, so
        // each is guarded separately and both must still exist.
        QPointer<MoveHandle> tangent = handle;
        QObject::connect(menu.addAction(QIcon::fromTheme(QStringLiteral("show-node-handles")), QObject::tr("Remove Tangent")),
                         &QAction::triggered, point, [target, tangent] {
                             if ( target && tangent )
                                 target->remove_tangent(tangent);
                         });
    }
}

// Fills the menu for a gradient stop. It returns before adding anything unless the handle's parent
// is a gradient editor with both a styler and a gradient, which leaves the menu empty and so
// unshown.
void EditTool::Private::gradient_menu(QMenu& menu, MoveHandle* handle, QWidget* parent)
{
    int stop = handle->data(2).toInt();
    auto editor = dynamic_cast<graphics::GradientEditor*>(handle->parentItem());
    if ( !editor || !editor->styler() || !editor->gradient() )
        return;
    QPointer<model::Gradient> gradient = editor->gradient();
    // The stop actions below work on the colour set linked at this moment. If there is none the
    // pointer is null and they do nothing, while choosing another set from the submenu still works
    // because that goes through the gradient.
    QPointer<model::GradientColors> colors = gradient->colors.get();

    auto sets = new QMenu(EditTool::tr("Gradient Colors"), &menu);
    sets->setIcon(QIcon::fromTheme(QStringLiteral("color-gradient")));
    for ( const auto& asset : gradient->document()->assets()->gradient_colors->values )
    {
        QPointer<model::GradientColors> set = asset.get();
        QAction* action = sets->addAction(asset->instance_icon(), asset->name.get());
        action->setData(QVariant::fromValue(asset.get()));
        QObject::connect(action, &QAction::triggered, sets, [gradient, set] {
            // Replaces which colour set the gradient refers to, leaving the contents of both sets
            // alone. Both ends are checked because either object could be gone by the time the
            // action fires.
            if ( gradient && set )
                gradient->colors.set_undoable(QVariant::fromValue(set.data()), true);
        });
    }
    menu.addAction(sets->menuAction());

    QObject::connect(menu.addAction(QIcon::fromTheme(QStringLiteral("color-management")), EditTool::tr("Stop Color...")),
                     &QAction::triggered, &menu, [colors, stop, parent] {
                         if ( !colors )
                             return;
                         // A local copy of the stops is edited and written back whole, so
                         // cancelling the dialog leaves the colour set untouched.
                         QGradientStops stops = colors->colors.get();
                         // The stop number was captured when the menu was built, so it is checked
                         // against the current list. With three stops, 0 to 2 pass and 3 is
                         // refused.
                         if ( stop < 0 || stop >= stops.size() )
                             return;
                         huebench::ColorDialog dialog(parent);
                         dialog.setColor(stops[stop].second);
                         // The dialog runs its own event loop, during which the colour set may be
                         // deleted, hence the second null test after it returns.
                         if ( dialog.exec() != QDialog::Accepted || !colors )
                             return;
                         // A QGradientStop is a pair of position and colour; replacing only the
                         // second keeps the stop where it is.
                         stops[stop].second = dialog.color();
                         colors->colors.set_undoable(QVariant::fromValue(stops), true);
                     });
    QObject::connect(menu.addAction(QIcon::fromTheme(QStringLiteral("list-add")), EditTool::tr("Add Stop")),
                     &QAction::triggered, &menu, [colors, stop] {
                         if ( colors )
                             colors->split_segment(stop, 0.5, QColor());
                     });
    QObject::connect(menu.addAction(QIcon::fromTheme(QStringLiteral("list-remove")), EditTool::tr("Remove Stop")),
                     &QAction::triggered, &menu, [colors, stop] {
                         if ( colors )
                             colors->remove_stop(stop);
                     });
}

} // namespace orvanth::gui::tools
