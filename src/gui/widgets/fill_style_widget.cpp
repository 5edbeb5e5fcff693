/*
 * Passes colour edits from the selector to the target fills and shows the current fill's colour in
 * return. An edit runs from the selector's signals through set_color, which hands the targets and
 * the chosen gradient stop to apply_to_targets; a change of the current fill's colour or brush
 * comes back through property_changed and show_current. The updating flag keeps the second path
 * from feeding the first.
 */
#include "gui/widgets/fill_style_widget.hpp"

namespace orvanth::gui {

FillStyleWidget::FillStyleWidget(QWidget* parent) : ColorSelector(parent)
{
    connect(this, &ColorSelector::current_color_changed, this, &FillStyleWidget::set_target_color);
    connect(this, &ColorSelector::current_color_committed, this, &FillStyleWidget::commit_target_color);
    connect(this, &ColorSelector::current_color_cleared, this, &FillStyleWidget::clear_target_color);
}

std::vector<model::Styler*> FillStyleWidget::targets() const
{
    return alive_targets(targets_);
}

void FillStyleWidget::set_targets(const std::vector<model::Fill*>& targets)
{
    targets_ = guard_targets(targets);
}

void FillStyleWidget::set_current(model::Fill* current)
{
    before_set_target();
    current_ = current;
    // Minus one stands for no stop, so a stop chosen for the previous fill does not carry over to
    // this one.
    gradient_stop_ = -1;
    after_set_target();
}

void FillStyleWidget::set_gradient_stop(model::Styler* styler, int index)
{
    auto fill = qobject_cast<model::Fill*>(styler);
    if ( !fill )
        return;
    before_set_target();
    current_ = fill;
    gradient_stop_ = index;
    targets_ = {fill};
    after_set_target();
}

void FillStyleWidget::set_target_color(const QColor& color)
{
    set_color(color, false);
}

void FillStyleWidget::commit_target_color(const QColor& color)
{
    if ( current_ )
        set_color(color, true);
}

void FillStyleWidget::clear_target_color()
{
    clear_targets(tr("Clear Fill Color"), targets());
}

void FillStyleWidget::set_color(const QColor&, bool commit)
{
    // show_current emits current_color_changed, which is wired to set_target_color; this return
    // stops a mere refresh from being applied to the targets as an edit.
    if ( updating )
        return;
    apply_to_targets(tr("Update Fill Color"), targets(), gradient_stop_, commit);
}

void FillStyleWidget::show_current()
{
    // Raised by the outermost caller only, so nested refreshes do not drop it early.
    const bool was_updating = updating;
    updating = true;
    from_styler(current_, gradient_stop_);
    Q_EMIT current_color_changed(current_color());
    update();
    updating = was_updating;
}

void FillStyleWidget::before_set_target()
{
    // Drops the watch on the previous fill, whose changes would otherwise keep refreshing the
    // selector.
    disconnect(current_connection);
}

void FillStyleWidget::after_set_target()
{
    if ( !current_ )
        return;
    show_current();
    current_connection = connect(current_, &model::Object::property_changed, this,
                                 [this](const model::BaseProperty* property) { property_changed(property); });
}

void FillStyleWidget::update_from_target()
{
    if ( current_ )
        show_current();
}

void FillStyleWidget::property_changed(const model::BaseProperty* property)
{
    if ( current_ && (property == &current_->color || property == &current_->use) )
        show_current();
}

} // namespace orvanth::gui
