#pragma once

#include <vector>

#include <QMetaObject>
#include <QPointer>

#include "gui/widgets/color_selector.hpp"
#include "gui/widgets/styler_targets.hpp"
#include "model/shapes/fill.hpp"

namespace orvanth::model {
class BaseProperty;
} // namespace orvanth::model

namespace orvanth::gui {

/// The fill panel of the "Fill" dock: a colour selector whose edits go to the target fills,
/// merged into one undo step per drag, and which shows and follows the current fill.
class FillStyleWidget : public ColorSelector
{
    Q_OBJECT

public:
    explicit FillStyleWidget(QWidget* parent = nullptr);

    void set_targets(const std::vector<model::Fill*>& targets);
    /// The targets still alive.
    std::vector<model::Styler*> targets() const;
    model::Fill* current() const { return current_; }
    void set_current(model::Fill* current);
    /// Edits one stop of the fill's gradient; other stylers are ignored.
    void set_gradient_stop(model::Styler* styler, int index);
    int gradient_stop() const { return gradient_stop_; }

public Q_SLOTS:
    void set_target_color(const QColor& color);
    void commit_target_color(const QColor& color);
    void clear_target_color();

private:
    void set_color(const QColor& color, bool commit);
    void before_set_target();
    void after_set_target();
    void update_from_target();
    void property_changed(const model::BaseProperty* property);
    void show_current();

    StylerTargets targets_;
    QPointer<model::Fill> current_;
    bool updating = false;
    int gradient_stop_ = -1;
    QMetaObject::Connection current_connection;
};

} // namespace orvanth::gui
