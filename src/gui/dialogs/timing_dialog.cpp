#include "gui/dialogs/timing_dialog.hpp"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>

#include <cmath>
#include <limits>

#include "model/assets/composition.hpp"
#include "model/command/base.hpp"
#include "model/command/stretch_time.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/document.hpp"
#include "model/property/base_property.hpp"
#include "model/shapes/layer.hpp"
#include "model/visitor.hpp"
#include "ui_timing_dialog.h"

namespace orvanth::gui {

namespace {

/// Layers of a composition that end after a frame, locked ones and their content left out.
class LongLayers : public model::Visitor
{
public:
    explicit LongLayers(float end) : end(end) {}

    std::vector<model::Layer*> layers;

protected:
    using model::Visitor::on_visit;
    void on_visit(model::DocumentNode* node) override
    {
        if ( auto layer = qobject_cast<model::Layer*>(node) )
            if ( layer->animation->last_frame.get() > end )
                layers.push_back(layer);
    }

private:
    float end;
};

/**
 * Moves every keyframe and frame range below an object by the same number of frames.
 * With a stretch about frame 0 it makes a stretch about another frame.
 */
class ShiftTime : public QUndoCommand
{
public:
    ShiftTime(model::Object* root, double delta) : root(root), delta(delta) {}

    void redo() override { shift(root, delta); }
    void undo() override { shift(root, -delta); }

private:
    static void shift(model::Object* object, double delta)
    {
        if ( !object )
            return;
        if ( auto range = qobject_cast<model::AnimationContainer*>(object) )
        {
            // The end moves first when growing and last when shrinking, so the range stays valid.
            float first = range->first_frame.get() + delta;
            float last = range->last_frame.get() + delta;
            if ( delta > 0 )
            {
                range->last_frame.set(last);
                range->first_frame.set(first);
            }
            else
            {
                range->first_frame.set(first);
                range->last_frame.set(last);
            }
        }
        for ( model::BaseProperty* property : object->properties() )
        {
            if ( auto animated = dynamic_cast<model::AnimatableBase*>(property) )
            {
                // Later keyframes move first when moving forward, so none passes another.
                int count = animated->keyframe_count();
                for ( int step = 0; step < count; step++ )
                {
                    int index = delta > 0 ? count - 1 - step : step;
                    animated->move_keyframe(index, animated->keyframe(index)->time() + delta);
                }
            }
            else if ( property->traits().is_object() )
            {
                QVariant value = property->value();
                if ( property->traits().has(model::PropertyTraits::List) )
                    for ( const QVariant& item : value.toList() )
                        shift(qobject_cast<model::Object*>(item.value<QObject*>()), delta);
                else
                    shift(qobject_cast<model::Object*>(value.value<QObject*>()), delta);
            }
        }
    }

    model::Object* root;
    double delta;
};

} // namespace

class TimingDialog::Private
{
public:
    void apply()
    {
        if ( !composition )
            return;
        model::Document* document = composition->document();
        auto& range = *composition->animation.get();
        float first = range.first_frame.get();
        float last = range.last_frame.get();
        float new_end = first + float(ui.spin_frames->value());

        command::UndoMacroGuard guard(TimingDialog::tr("Change Animation Properties"), document);
        if ( ui.check_layer_scale->isChecked() )
        {
            // About the first frame: a stretch about frame 0 would move the start too.
            // A composition without length has nothing to stretch; it is given the new end instead.
            if ( last > first && new_end > first )
            {
                double factor = double(new_end - first) / double(last - first);
                document->push_command(new command::StretchTimeCommand<model::Composition>(
                    TimingDialog::tr("Stretch Time"), composition, factor));
                if ( first != 0 )
                    document->push_command(new ShiftTime(composition, first * (1 - factor)));
            }
            else
            {
                range.last_frame.set_undoable(new_end, true);
            }
        }
        else
        {
            range.last_frame.set_undoable(new_end, true);
            if ( ui.check_layer_trim->isChecked() )
            {
                LongLayers visitor(new_end);
                visitor.visit(composition, true);
                for ( model::Layer* layer : visitor.layers )
                {
                    // A layer starting after the new end keeps a range that does not end before its start.
                    float end = std::max(new_end, layer->animation->first_frame.get());
                    if ( end != layer->animation->last_frame.get() )
                        layer->animation->last_frame.set_undoable(end, true);
                }
            }
        }
        // Undo steps of their own inside the macro, so undoing it restores every change.
        if ( float(ui.spin_fps->value()) != composition->fps.get() )
            composition->fps.set_undoable(float(ui.spin_fps->value()), true);
    }

    /// Seconds from the frames; seconds never feed back into the frames from here.
    void show_seconds()
    {
        QSignalBlocker block(ui.spin_seconds);
        ui.spin_seconds->setValue(ui.spin_frames->value() / ui.spin_fps->value());
    }

    /// The text of the seconds is the user's own while they are in the field.
    bool typing_seconds() const
    {
        return ui.spin_seconds->hasFocus();
    }

    Ui_TimingDialog ui;
    QPointer<model::Composition> composition;
    bool changed = false;
};

TimingDialog::TimingDialog(model::Composition* composition, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->composition = composition;
    d->ui.setupUi(this);

    {
        QSignalBlocker block_fps(d->ui.spin_fps);
        QSignalBlocker block_seconds(d->ui.spin_seconds);
        QSignalBlocker block_frames(d->ui.spin_frames);
        float fps = composition->fps.get();
        d->ui.spin_fps->setValue(fps);
        float duration = composition->animation->last_frame.get() - composition->animation->first_frame.get();
        if ( fps != 0 )
            d->ui.spin_seconds->setValue(duration / fps);
        d->ui.spin_frames->setValue(int(std::clamp(double(duration), 0., double(std::numeric_limits<int>::max()))));
    }

    connect(d->ui.spin_fps, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TimingDialog::changed_fps);
    connect(d->ui.spin_seconds, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TimingDialog::changed_seconds);
    connect(d->ui.spin_frames, qOverload<int>(&QSpinBox::valueChanged), this, &TimingDialog::changed_frames);
    connect(d->ui.button_box, &QDialogButtonBox::clicked, this, &TimingDialog::btn_clicked);
    // A typed duration shows as whole frames once the typing is done, not under the cursor.
    connect(d->ui.spin_seconds, &QAbstractSpinBox::editingFinished, this, [this] { d->show_seconds(); });
}

TimingDialog::~TimingDialog() = default;

void TimingDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

// Each field updates the others without their own slots running in turn: a value computed
// back from a rounded one would rewrite the field the user is typing in.
void TimingDialog::changed_fps(double)
{
    d->changed = true;
    d->show_seconds();
}

void TimingDialog::changed_frames(int)
{
    d->changed = true;
    d->show_seconds();
}

void TimingDialog::changed_seconds(double s)
{
    d->changed = true;
    // Seconds reach far beyond what a frame count holds: the count stops at its maximum.
    double frames = std::round(s * d->ui.spin_fps->value());
    {
        QSignalBlocker block(d->ui.spin_frames);
        d->ui.spin_frames->setValue(int(std::clamp(frames, 0., double(d->ui.spin_frames->maximum()))));
    }
    if ( !d->typing_seconds() )
        d->show_seconds();
}

void TimingDialog::btn_clicked(QAbstractButton* button)
{
    auto role = d->ui.button_box->buttonRole(button);
    if ( role == QDialogButtonBox::RejectRole )
    {
        reject();
        return;
    }
    if ( d->changed )
        d->apply();
    if ( role == QDialogButtonBox::AcceptRole )
        accept();
}

} // namespace orvanth::gui
