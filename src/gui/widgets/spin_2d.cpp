/*
 * Edits a pair of numbers as a point, a size or a percentage vector, in two SmallerSpinBox fields
 * with an optional ratio lock. The set_value overload chosen also configures the fields, and that
 * setup persists. The ratio is taken when the lock is clicked or when set_value runs while locked;
 * ordinary edits only apply it. User edits emit value_changed, while the common set_value blocks
 * the signals of both fields.
 */
#include "gui/widgets/spin_2d.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include "gui/widgets/smaller_spin_box.hpp"

namespace orvanth::gui {

Spin2D::Spin2D(QWidget* parent) : QWidget(parent)
{
    build();
}

Spin2D::Spin2D(bool ratio_lock, QWidget* parent) : QWidget(parent)
{
    // Comes first because enable_ratio_lock adds its button to the layout made here.
    build();
    if ( ratio_lock )
        enable_ratio_lock();
}

void Spin2D::build()
{
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spin_x = new SmallerSpinBox(true, this);
    spin_y = new SmallerSpinBox(true, this);
    layout->addWidget(spin_x);
    layout->addWidget(spin_y);
    connect(spin_x, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Spin2D::x_changed);
    connect(spin_y, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Spin2D::y_changed);
}

void Spin2D::enable_ratio_lock()
{
    if ( lock_button )
        return;
    lock_button = new QToolButton(this);
    lock_button->setCheckable(true);
    layout()->addWidget(lock_button);
    // Sets the initial unlocked icon, since no click has happened yet to do it.
    lock_toggled(false);
    connect(lock_button, &QToolButton::clicked, this, &Spin2D::lock_toggled);
    retranslate();
}

// Also false while there is no button, so callers need not check whether the lock was enabled.
bool Spin2D::ratio_lock() const
{
    return lock_button && lock_button->isChecked();
}

double Spin2D::x() const
{
    return spin_x->value();
}

double Spin2D::y() const
{
    return spin_y->value();
}

// While locked, a new pair replaces the ratio and is not bent to fit the old one.
void Spin2D::set_value(double x, double y)
{
    {
        QSignalBlocker block_x(spin_x);
        QSignalBlocker block_y(spin_y);
        spin_x->setValue(x);
        spin_y->setValue(y);
    }
    // The ratio comes from the values asked for, not from what the boxes clamp them to.
    if ( ratio_lock() && y != 0 )
        ratio = x / y;
}

void Spin2D::set_value(const QPointF& value)
{
    set_value(value.x(), value.y());
}

void Spin2D::set_value(const QSizeF& value)
{
    // The minimum stays at 0 from here on, so a negative coordinate set later would be clamped.
    spin_x->setMinimum(0);
    spin_y->setMinimum(0);
    set_value(value.width(), value.height());
}

// Switches the fields to whole percentages for good: a factor of 1.5 shows as 150%, and 0.333 is
// rounded to 33%.
void Spin2D::set_value(const QVector2D& value)
{
    for ( auto spin : {spin_x, spin_y} )
    {
        spin->setSuffix(tr("%"));
        spin->setDecimals(0);
    }
    set_value(value.x() * 100.f, value.y() * 100.f);
}

QPointF Spin2D::value_point() const
{
    return {x(), y()};
}

QSizeF Spin2D::value_size() const
{
    return {x(), y()};
}

// Reverses the percent form of set_value, 150 giving 1.5. It divides whatever the fields hold, so
// it fits only values entered as percentages.
QVector2D Spin2D::value_vector() const
{
    return QVector2D(float(x()) / 100.f, float(y()) / 100.f);
}

void Spin2D::set_decimals(int decimals)
{
    spin_x->setDecimals(decimals);
    spin_y->setDecimals(decimals);
}

void Spin2D::retranslate()
{
    if ( lock_button )
        lock_button->setToolTip(tr("Lock Ratio"));
}

void Spin2D::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        retranslate();
}

void Spin2D::lock_toggled(bool locked)
{
    if ( locked )
    {
        // A zero height keeps the ratio there was instead of dividing by zero.
        if ( y() != 0 )
            ratio = x() / y();
        lock_button->setIcon(QIcon::fromTheme(QStringLiteral("object-locked")));
    }
    else
    {
        lock_button->setIcon(QIcon::fromTheme(QStringLiteral("object-unlocked")));
    }
}

// The ratio is not recomputed from the rounded result, so errors do not build up. With ratio 3, an
// x of 100 gives y 33.33, and a later x of 300 still gives exactly 100. A zero ratio leaves the
// other field alone.
void Spin2D::x_changed(double value)
{
    if ( ratio_lock() && ratio != 0 )
    {
        QSignalBlocker block(spin_y);
        spin_y->setValue(value / ratio);
    }
    Q_EMIT value_changed();
}

void Spin2D::y_changed(double value)
{
    if ( ratio_lock() && ratio != 0 )
    {
        // Keeps x_changed from answering with a new y while the user is still editing that field.
        QSignalBlocker block(spin_x);
        spin_x->setValue(value * ratio);
    }
    Q_EMIT value_changed();
}

} // namespace orvanth::gui
