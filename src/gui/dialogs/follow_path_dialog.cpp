/*
 * Runs a modal form that turns the outline of a picked shape into keyframes on a point property.
 * The form works in frames or seconds: start, end and duration are kept in step by slots that
 * block each other's signals, and change_units() rewrites all three when the unit changes. apply()
 * brings the times back to frames, takes the shape's outline, asks keyframes() for one time and
 * point per outline point, and replaces the property's old keyframes inside one undo macro.
 */
#include "gui/dialogs/follow_path_dialog.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "gui/dialogs/select_shape_dialog.hpp"
#include "model/animation/animated_position.hpp"
#include "model/assets/composition.hpp"
#include "model/command/animation_commands.hpp"
#include "model/command/base.hpp"
#include "model/document.hpp"
#include "model/math/bezier/length_data.hpp"
#include "model/shapes/shape.hpp"
#include "ui_follow_path_dialog.h"

namespace orvanth::gui {

namespace {

QString tr_follow(const char* text)
{
    return QCoreApplication::translate("orvanth::gui::FollowPathDialog", text);
}

/// Samples per segment of the arc-length table.
constexpr int length_samples = 20;

} // namespace

class FollowPathDialog::Private
{
public:
    // Frames per second, with 1 when the composition is gone or its rate is not positive, so the
    // unit conversions can divide by it.
    double fps() const
    {
        float fps = composition ? composition->fps.get() : 0;
        return fps > 0 ? fps : 1;
    }

    double first() const { return composition ? composition->animation->first_frame.get() : 0; }
    double last() const { return composition ? composition->animation->last_frame.get() : 0; }

    /// Converts one field; the value is read before the decimals change, which would round it.
    void convert(QDoubleSpinBox* spin, bool to_seconds, bool is_duration)
    {
        double value = spin->value();
        // Start and end are positions within the composition, a duration is a signed length. With
        // frames 10 to 70 at 30 fps, the positions range from 10 to 70 frames, the duration from
        // -60 to 60 frames, or -2 to 2 seconds.
        double low = is_duration ? -(last() - first()) : first();
        double high = is_duration ? last() - first() : last();
        if ( to_seconds )
        {
            spin->setSuffix(QStringLiteral("\""));
            spin->setDecimals(2);
            spin->setRange(low / fps(), high / fps());
            // The range is set before the value because a spin box clamps to the range it has at
            // that moment: 60 frames at 30 fps become 2.00 seconds.
            spin->setValue(value / fps());
        }
        else
        {
            spin->setSuffix(QStringLiteral("f"));
            spin->setDecimals(0);
            spin->setRange(low, high);
            spin->setValue(value * fps());
        }
    }

    void frames_fields()
    {
        double span = last() - first();
        for ( auto spin : {ui.spin_start, ui.spin_end} )
        {
            spin->setSuffix(QStringLiteral("f"));
            spin->setDecimals(0);
            spin->setRange(first(), last());
        }
        // Its own range: a duration is a length, which can be short, or negative to run backwards.
        ui.spin_duration->setSuffix(QStringLiteral("f"));
        ui.spin_duration->setDecimals(0);
        ui.spin_duration->setRange(-span, span);
    }

    Ui_FollowPathDialog ui;
    // Guarded pointers: if the composition or the picked shape is deleted, they turn null, which
    // the accessors above and apply() test for.
    QPointer<model::Composition> composition;
    model::AnimatedProperty<QPointF>* property = nullptr;
    // Also a Qt child of the dialog. It is deleted with Private, before the QObject base deletes
    // its children, so it is destroyed once.
    std::unique_ptr<SelectShapeDialog> select_dialog;
    QPointer<model::Shape> path_shape;
    // The unit the fields hold now: 0 for frames, anything else for seconds.
    int units = 0;
};

FollowPathDialog::FollowPathDialog(model::AnimatedProperty<QPointF>* property, model::Composition* composition,
                                   item_models::DocumentNodeModel* model, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->property = property;
    d->composition = composition;
    d->ui.setupUi(this);
    d->select_dialog = std::make_unique<SelectShapeDialog>(model, this);
    d->frames_fields();
    d->ui.spin_start->setValue(d->first());
    {
        QSignalBlocker block_end(d->ui.spin_end);
        QSignalBlocker block_duration(d->ui.spin_duration);
        d->ui.spin_end->setValue(d->last());
        d->ui.spin_duration->setValue(d->last() - d->first());
    }

    // Connected after the fields have their first values, so filling them does not run these
    // slots.
    connect(d->ui.pushButton, &QPushButton::clicked, this, &FollowPathDialog::select_path);
    connect(d->ui.spin_end, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &FollowPathDialog::change_end);
    connect(d->ui.spin_duration, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &FollowPathDialog::change_duration);
    connect(d->ui.combo_units, qOverload<int>(&QComboBox::currentIndexChanged), this, &FollowPathDialog::change_units);
    connect(d->ui.buttonBox, &QDialogButtonBox::accepted, this, &FollowPathDialog::apply);
    connect(d->ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FollowPathDialog::~FollowPathDialog() = default;

void FollowPathDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

void FollowPathDialog::change_units(int index)
{
    // Fields already in the requested unit must not be converted again, or their values would be
    // scaled twice.
    if ( (index != 0) == (d->units != 0) )
        return;
    d->units = index;
    // Without the blockers, converting the end would run change_end(), which would compute a
    // duration from fields in mixed units.
    QSignalBlocker block_end(d->ui.spin_end);
    QSignalBlocker block_duration(d->ui.spin_duration);
    bool seconds = index != 0;
    d->convert(d->ui.spin_start, seconds, false);
    d->convert(d->ui.spin_end, seconds, false);
    d->convert(d->ui.spin_duration, seconds, true);
}

void FollowPathDialog::change_duration(double value)
{
    // Blocked so that the new end does not come back through change_end() and set the duration
    // again. A negative duration puts the end before the start.
    QSignalBlocker block(d->ui.spin_end);
    d->ui.spin_end->setValue(d->ui.spin_start->value() + value);
}

void FollowPathDialog::change_end(double value)
{
    QSignalBlocker block(d->ui.spin_duration);
    d->ui.spin_duration->setValue(value - d->ui.spin_start->value());
}

void FollowPathDialog::select_path()
{
    // The dialog opens on the shape picked earlier; cancelling it keeps that choice.
    d->select_dialog->set_shape(d->path_shape);
    if ( d->select_dialog->exec() != QDialog::Accepted )
        return;
    d->path_shape = d->select_dialog->shape();
    d->ui.line_shape_name->setText(d->path_shape ? d->path_shape->object_name() : QString());
}

std::vector<std::pair<double, QPointF>> FollowPathDialog::keyframes(const math::bezier::Bezier& outline,
                                                                   double start, double end)
{
    std::vector<std::pair<double, QPointF>> out;
    int count = outline.size();
    // A single point has no segment to measure, and a zero total length would make the division
    // below meaningless.
    if ( count < 2 )
        return out;
    math::bezier::LengthData length(outline, length_samples);
    double total = length.length();
    if ( total <= 0 )
        return out;
    for ( int i = 0; i < count; i++ )
    {
        // Point i starts segment i, but the last point starts none, so its distance is the end of
        // the last segment. A closed square has 5 points and 4 segments: from 0 to 60 they get the
        // times 0, 15, 30, 45 and 60.
        double along = i < count - 1 ? length.child_start(i) : length.child_end(count - 2);
        double f = along / total;
        // With a start after the end, the times run downwards and the motion goes backwards along
        // the outline.
        out.emplace_back(start * (1 - f) + end * f, outline.points()[i].pos);
    }
    return out;
}

void FollowPathDialog::apply()
{
    // Without a path or a property the dialog closes as accepted and the document stays untouched.
    if ( !d->path_shape || !d->property )
    {
        accept();
        return;
    }

    double start = d->ui.spin_start->value();
    double end = d->ui.spin_end->value();
    if ( d->ui.combo_units->currentIndex() != 0 )
    {
        start *= d->fps();
        end *= d->fps();
    }

    math::bezier::Bezier outline = d->path_shape->to_bezier(d->path_shape->time());
    outline.add_close_point();
    auto frames = keyframes(outline, start, end);
    // Tested before the first command is pushed, because an empty time span or outline must not
    // cost the property its existing keyframes.
    if ( start == end || frames.empty() )
    {
        accept();
        return;
    }

    model::Document* document = d->property->object()->document();
    command::UndoMacroGuard guard(tr_follow("Follow Path"), document);
    // The old keyframes go first; removed later, they would take the new ones with them. The curve
    // is set last, when the keyframes it shapes exist.
    document->push_command(new command::RemoveAllKeyframes(d->property, d->property->value()));
    for ( const auto& [time, point] : frames )
        document->push_command(new command::SetKeyframe(d->property, time, QVariant::fromValue(point), true, true));
    if ( auto position = dynamic_cast<model::detail::AnimatedPropertyPosition*>(d->property) )
        document->push_command(new command::SetPositionBezier(position, outline, true));
    accept();
    guard.finish();
}

} // namespace orvanth::gui
