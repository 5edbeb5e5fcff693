/*
 * Pairs two spin boxes, which hold the values themselves, with a ratio of x to y. While unlocked,
 * each edit refreshes the ratio; while locked, the ratio drives the field that was not edited.
 * Every edit and every set_value ends in one value_changed.
 */
#include "gui/widgets/spin2d.hpp"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace orvanth::gui {

Spin2D::Spin2D(QWidget* parent) : QWidget(parent), x_(new QDoubleSpinBox(this)), y_(new QDoubleSpinBox(this))
{
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for ( auto spin : {x_, y_} )
    {
        spin->setRange(-999999, 999999);
        spin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(spin);
    }
    x_->setObjectName(QStringLiteral("spin_x"));
    y_->setObjectName(QStringLiteral("spin_y"));
    connect(x_, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Spin2D::x_changed);
    connect(y_, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Spin2D::y_changed);
}

void Spin2D::enable_ratio_lock()
{
    if ( lock )
        return;
    lock = new QToolButton(this);
    lock->setObjectName(QStringLiteral("ratio_lock"));
    lock->setCheckable(true);
    lock->setIcon(QIcon::fromTheme(QStringLiteral("lock")));
    lock->setToolTip(tr("Lock Ratio"));
    lock->setText(tr("Lock Ratio"));
    connect(lock, &QToolButton::toggled, this, [this](bool on) {
        lock->setIcon(QIcon::fromTheme(on ? QStringLiteral("lock") : QStringLiteral("unlock")));
        // Locking with y at zero keeps the previous ratio, as the division is impossible.
        if ( on && y_->value() != 0 )
            ratio = x_->value() / y_->value();
    });
    layout()->addWidget(lock);
}

void Spin2D::set_decimals(int decimals)
{
    x_->setDecimals(decimals);
    y_->setDecimals(decimals);
}

// Takes both values as given even while locked, and the ratio follows them. The blockers keep
// x_changed and y_changed from running on a half-updated pair, so listeners hear once, when both
// are in place.
void Spin2D::set_value(double x, double y)
{
    {
        QSignalBlocker block_x(x_);
        QSignalBlocker block_y(y_);
        x_->setValue(x);
        y_->setValue(y);
    }
    // Reads the boxes back, so the ratio reflects the values after rounding and clamping.
    if ( y_->value() != 0 )
        ratio = x_->value() / y_->value();
    Q_EMIT value_changed();
}

void Spin2D::set_value(const QSizeF& size)
{
    set_value(size.width(), size.height());
}

double Spin2D::x() const
{
    return x_->value();
}

double Spin2D::y() const
{
    return y_->value();
}

// With 200 by 100 locked the ratio is 2, so typing 300 for x sets y to 150. A ratio of 0, from
// locking while x was 0, cannot divide: y then stays and the edit defines a new ratio.
void Spin2D::x_changed(double value)
{
    if ( lock && lock->isChecked() && ratio != 0 )
    {
        // Without the blocker, y_changed would run too, writing x back from the rounded y and
        // emitting a second signal.
        QSignalBlocker block(y_);
        y_->setValue(value / ratio);
    }
    else if ( y_->value() != 0 )
    {
        ratio = value / y_->value();
    }
    Q_EMIT value_changed();
}

void Spin2D::y_changed(double value)
{
    // Needs no test for a zero ratio, since it only multiplies: x simply stays at 0.
    if ( lock && lock->isChecked() )
    {
        QSignalBlocker block(x_);
        x_->setValue(value * ratio);
    }
    else if ( value != 0 )
    {
        ratio = x_->value() / value;
    }
    Q_EMIT value_changed();
}

} // namespace orvanth::gui
