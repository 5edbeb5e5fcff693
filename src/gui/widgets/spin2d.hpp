#pragma once

#include <QSizeF>
#include <QWidget>

class QDoubleSpinBox;
class QToolButton;

namespace orvanth::gui {

/// Two number fields side by side (x and y, or width and height), with an optional ratio lock.
class Spin2D : public QWidget
{
    Q_OBJECT

public:
    explicit Spin2D(QWidget* parent = nullptr);

    /// Adds, once, the checkable button that keeps the ratio of the two values while one is edited.
    void enable_ratio_lock();
    void set_decimals(int decimals);
    void set_value(double x, double y);
    void set_value(const QSizeF& size);
    double x() const;
    double y() const;

    QDoubleSpinBox* spin_x() const { return x_; }
    QDoubleSpinBox* spin_y() const { return y_; }
    QToolButton* ratio_lock() const { return lock; }

Q_SIGNALS:
    void value_changed();

private:
    void x_changed(double value);
    void y_changed(double value);

    QDoubleSpinBox* x_;
    QDoubleSpinBox* y_;
    QToolButton* lock = nullptr;
    double ratio = 1;
};

} // namespace orvanth::gui
