/*
 * Holds one property pointer at a time and turns the menu's actions into changes of that property.
 * set_property stores the pointer, takes over its name and calls refresh_actions, which enables
 * the actions from the property's time, its keyframes and the clipboard. Triggering an action runs
 * a slot that checks the pointer again, since set_property(nullptr) leaves the actions as they
 * were. The menu owns neither the property nor the controller, so both have to outlive their use
 * here.
 */
#include "gui/widgets/animated_property_menu.hpp"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>

#include "gui/dialogs/follow_path_dialog.hpp"
#include "gui/style/data_icon.hpp"
#include "gui/timeline/keyframe_clipboard.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/keyframe.hpp"
#include "model/assets/composition.hpp"
#include "model/command/animation_commands.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::gui {

class AnimatedPropertyMenu::Private
{
public:
    model::AnimatableBase* property = nullptr;
    QAction* title_section = nullptr;
    // The actions are members, not objects allocated for the menu: addAction doesn't take
    // ownership, and they go with Private.
    QAction action_loop;
    QAction action_paste;
    QAction action_add;
    QAction action_remove;
    QAction action_clear;
    QAction action_follow_path;
    SelectionManager* controller = nullptr;

    void retranslate()
    {
        action_loop.setText(AnimatedPropertyMenu::tr("Loop Animation"));
        action_paste.setText(AnimatedPropertyMenu::tr("Paste Keyframe"));
        action_add.setText(AnimatedPropertyMenu::tr("Add Keyframe"));
        action_remove.setText(AnimatedPropertyMenu::tr("Remove Keyframe"));
        action_clear.setText(AnimatedPropertyMenu::tr("Clear Animations"));
        action_follow_path.setText(AnimatedPropertyMenu::tr("Follow Path..."));
    }

    // Needs a non-null property, which the callers check first. A shape knows its own composition,
    // so that wins over the one the controller currently shows; for other objects the controller
    // decides, and without one the result is null.
    model::Composition* composition() const
    {
        if ( auto shape = qobject_cast<model::ShapeElement*>(property->object()) )
            return shape->owner_composition();
        return controller ? controller->current_composition() : nullptr;
    }
};

AnimatedPropertyMenu::AnimatedPropertyMenu(QWidget* parent) : QMenu(parent), d(std::make_unique<Private>())
{
    setIcon(QIcon::fromTheme(QStringLiteral("label")));
    d->title_section = addSection(QString());
    d->action_paste.setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    d->action_add.setIcon(style::data_icon(QStringLiteral("images/icons/keyframe-add.svg")));
    d->action_remove.setIcon(style::data_icon(QStringLiteral("images/icons/keyframe-remove.svg")));
    d->action_clear.setIcon(style::data_icon(QStringLiteral("images/icons/keyframe-remove.svg")));
    d->action_loop.setIcon(QIcon::fromTheme(QStringLiteral("media-repeat-all")));
    addAction(&d->action_paste);
    addAction(&d->action_add);
    addAction(&d->action_remove);
    addAction(&d->action_clear);
    addSeparator();
    addAction(&d->action_loop);
    d->action_follow_path.setIcon(QIcon::fromTheme(QStringLiteral("draw-bezier-curves")));
    // Hidden until set_property meets a Point property, the one type follow_path accepts.
    d->action_follow_path.setVisible(false);
    addAction(&d->action_follow_path);
    d->retranslate();

    connect(&d->action_paste, &QAction::triggered, this, &AnimatedPropertyMenu::paste_keyframe);
    connect(&d->action_add, &QAction::triggered, this, &AnimatedPropertyMenu::add_keyframe);
    connect(&d->action_remove, &QAction::triggered, this, &AnimatedPropertyMenu::remove_keyframe);
    connect(&d->action_clear, &QAction::triggered, this, &AnimatedPropertyMenu::remove_all_keyframes);
    connect(&d->action_loop, &QAction::triggered, this, &AnimatedPropertyMenu::loop_keyframes);
    connect(&d->action_follow_path, &QAction::triggered, this, &AnimatedPropertyMenu::follow_path);
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that class.
AnimatedPropertyMenu::~AnimatedPropertyMenu() = default;

void AnimatedPropertyMenu::changeEvent(QEvent* event)
{
    QMenu::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate();
}

void AnimatedPropertyMenu::set_property(model::AnimatableBase* property)
{
    d->property = property;
    if ( !property )
        return;
    setTitle(property->name());
    d->title_section->setText(property->name());
    d->action_follow_path.setVisible(property->traits().type == model::PropertyTraits::Point);
    refresh_actions();
}

model::AnimatableBase* AnimatedPropertyMenu::property() const
{
    return d->property;
}

void AnimatedPropertyMenu::set_controller(SelectionManager* controller)
{
    d->controller = controller;
}

// A snapshot: the states go stale when the time, the keyframes or the clipboard change, so it has
// to run again before the menu is shown.
void AnimatedPropertyMenu::refresh_actions()
{
    if ( !d->property )
        return;
    const model::FrameTime time = d->property->time();
    bool on_key = false;
    // Only an exact time match counts: with keyframes at 0 and 10, Remove is enabled at 10 and
    // disabled at 9.
    for ( int i = 0; i < d->property->keyframe_count(); i++ )
        on_key = on_key || d->property->keyframe(i)->time() == time;
    d->action_remove.setEnabled(on_key);
    d->action_clear.setEnabled(d->property->animated());
    d->action_loop.setEnabled(d->property->animated());
    d->action_paste.setEnabled(can_paste());
    d->action_add.setEnabled(true);
}

bool AnimatedPropertyMenu::can_paste() const
{
    if ( !d->property )
        return false;
    return bool(read_keyframe_value(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), d->property));
}

void AnimatedPropertyMenu::paste_keyframe()
{
    if ( !d->property )
        return;
    // Reads the clipboard again instead of relying on the enabled state, as its content may have
    // changed since refresh_actions ran.
    auto value = read_keyframe_value(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), d->property);
    if ( !value )
        return;
    d->property->object()->push_command(
        new command::SetKeyframe(d->property, d->property->time(), *value, true, false));
}

// Copies the first keyframe's value to the composition's last frame: with keyframes at 0 and 30
// and a last frame of 60, the value at 0 is set again at 60. The animated() test comes first
// because keyframe(0) is read without a further check.
void AnimatedPropertyMenu::loop_keyframes()
{
    if ( !d->property || !d->property->animated() )
        return;
    model::Composition* composition = d->composition();
    if ( !composition )
        return;
    d->property->object()->push_command(new command::SetKeyframe(
        d->property, composition->animation->last_frame.get(), d->property->keyframe(0)->value(), true, false));
}

void AnimatedPropertyMenu::follow_path()
{
    if ( !d->property || d->property->traits().type != model::PropertyTraits::Point )
        return;
    // The type trait alone doesn't give the typed interface the dialog needs; the cast yields null
    // if the property isn't an AnimatedProperty of QPointF.
    auto point = dynamic_cast<model::AnimatedProperty<QPointF>*>(d->property);
    model::Composition* composition = d->composition();
    // The shapes to follow are picked from the controller's layer tree.
    if ( !point || !composition || !d->controller || !d->controller->model() )
        return;
    FollowPathDialog dialog(point, composition, d->controller->model(), parentWidget());
    dialog.exec();
}

void AnimatedPropertyMenu::remove_all_keyframes()
{
    if ( d->property )
        d->property->clear_keyframes_undoable();
}

void AnimatedPropertyMenu::add_keyframe()
{
    if ( d->property )
        d->property->add_smooth_keyframe_undoable(d->property->time(), d->property->value());
}

// Addresses the keyframe by time rather than by index, the same time refresh_actions compared.
void AnimatedPropertyMenu::remove_keyframe()
{
    if ( d->property )
        d->property->object()->push_command(new command::RemoveKeyframeTime(d->property, d->property->time()));
}

} // namespace orvanth::gui
