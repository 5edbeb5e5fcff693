#include "gui/dialogs/timing_dialog.hpp"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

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
    void setup_ui(QDialog* dialog)
    {
        auto layout = new QVBoxLayout(dialog);
        auto form = new QFormLayout();
        layout->addLayout(form);
        spin_fps = new QDoubleSpinBox(dialog);
        spin_fps->setObjectName(QStringLiteral("spin_fps"));
        spin_fps->setRange(1, 999.99);
        spin_fps->setDecimals(2);
        spin_seconds = new QDoubleSpinBox(dialog);
        spin_seconds->setObjectName(QStringLiteral("spin_seconds"));
        spin_seconds->setDecimals(2);
        spin_seconds->setSuffix(QStringLiteral("\""));
        spin_seconds->setMaximum(std::numeric_limits<float>::max());
        spin_frames = new QSpinBox(dialog);
        spin_frames->setObjectName(QStringLiteral("spin_frames"));
        spin_frames->setMaximum(std::numeric_limits<int>::max());
        label_fps = new QLabel(dialog);
        label_seconds = new QLabel(dialog);
        label_frames = new QLabel(dialog);
        form->addRow(label_fps, spin_fps);
        form->addRow(label_seconds, spin_seconds);
        form->addRow(label_frames, spin_frames);

        group_layers = new QGroupBox(dialog);
        auto group_layout = new QVBoxLayout(group_layers);
        check_layer_keep = new QRadioButton(group_layers);
        check_layer_keep->setObjectName(QStringLiteral("check_layer_keep"));
        check_layer_trim = new QRadioButton(group_layers);
        check_layer_trim->setObjectName(QStringLiteral("check_layer_trim"));
        check_layer_trim->setChecked(true);
        check_layer_scale = new QRadioButton(group_layers);
        check_layer_scale->setObjectName(QStringLiteral("check_layer_scale"));
        for ( auto radio : {check_layer_keep, check_layer_trim, check_layer_scale} )
            group_layout->addWidget(radio);
        layout->addWidget(group_layers);

        button_box = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, dialog);
        button_box->setObjectName(QStringLiteral("button_box"));
        layout->addWidget(button_box);
        retranslate(dialog);
    }

    void retranslate(QDialog* dialog)
    {
        dialog->setWindowTitle(TimingDialog::tr("Timing"));
        label_fps->setText(TimingDialog::tr("FPS"));
        label_seconds->setText(TimingDialog::tr("Duration"));
        label_frames->setText(TimingDialog::tr("Frames"));
        group_layers->setTitle(TimingDialog::tr("Layers"));
        check_layer_keep->setText(TimingDialog::tr("Keep Initial Timing"));
        check_layer_trim->setText(TimingDialog::tr("Trim Extra Frames"));
        check_layer_scale->setText(TimingDialog::tr("Scale Timing"));
    }

    void apply()
    {
        if ( !composition )
            return;
        model::Document* document = composition->document();
        auto& range = *composition->animation.get();
        float first = range.first_frame.get();
        float last = range.last_frame.get();
        float new_end = first + float(spin_frames->value());

        command::UndoMacroGuard guard(TimingDialog::tr("Change Animation Properties"), document);
        if ( check_layer_scale->isChecked() )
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
            if ( check_layer_trim->isChecked() )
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
        if ( float(spin_fps->value()) != composition->fps.get() )
            composition->fps.set_undoable(float(spin_fps->value()), true);
    }

    QPointer<model::Composition> composition;
    bool changed = false;
    QLabel* label_fps = nullptr;
    QLabel* label_seconds = nullptr;
    QLabel* label_frames = nullptr;
    QDoubleSpinBox* spin_fps = nullptr;
    QDoubleSpinBox* spin_seconds = nullptr;
    QSpinBox* spin_frames = nullptr;
    QGroupBox* group_layers = nullptr;
    QRadioButton* check_layer_keep = nullptr;
    QRadioButton* check_layer_trim = nullptr;
    QRadioButton* check_layer_scale = nullptr;
    QDialogButtonBox* button_box = nullptr;
};

TimingDialog::TimingDialog(model::Composition* composition, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->composition = composition;
    d->setup_ui(this);

    {
        QSignalBlocker block_fps(d->spin_fps);
        QSignalBlocker block_seconds(d->spin_seconds);
        QSignalBlocker block_frames(d->spin_frames);
        float fps = composition->fps.get();
        d->spin_fps->setValue(fps);
        float duration = composition->animation->last_frame.get() - composition->animation->first_frame.get();
        if ( fps != 0 )
            d->spin_seconds->setValue(duration / fps);
        d->spin_frames->setValue(int(std::clamp(double(duration), 0., double(std::numeric_limits<int>::max()))));
    }

    connect(d->spin_fps, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TimingDialog::changed_fps);
    connect(d->spin_seconds, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TimingDialog::changed_seconds);
    connect(d->spin_frames, qOverload<int>(&QSpinBox::valueChanged), this, &TimingDialog::changed_frames);
    connect(d->button_box, &QDialogButtonBox::clicked, this, &TimingDialog::btn_clicked);
}

TimingDialog::~TimingDialog() = default;

void TimingDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

void TimingDialog::changed_fps(double fps)
{
    d->changed = true;
    d->spin_seconds->setValue(d->spin_frames->value() / fps);
}

void TimingDialog::changed_frames(int f)
{
    d->changed = true;
    d->spin_seconds->setValue(f / d->spin_fps->value());
}

void TimingDialog::changed_seconds(double s)
{
    d->changed = true;
    // Seconds reach far beyond what a frame count holds: the count stops at its maximum.
    double frames = std::round(s * d->spin_fps->value());
    d->spin_frames->setValue(int(std::clamp(frames, 0., double(d->spin_frames->maximum()))));
}

void TimingDialog::btn_clicked(QAbstractButton* button)
{
    auto role = d->button_box->buttonRole(button);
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
