#pragma once

#include <QPointF>
#include <QSizeF>
#include <QVector2D>
#include <QWidget>

class QToolButton;

namespace orvanth::gui {

class SmallerSpinBox;

/// Two spin boxes side by side editing a point, a size or a scale, with an optional
/// lock that keeps x / y constant while either value is edited.
class Spin2D : public QWidget
{
    Q_OBJECT

public:
    explicit Spin2D(QWidget* parent = nullptr);
    Spin2D(bool ratio_lock, QWidget* parent);

    /// Adds the lock button; it stays for the widget's life.
    void enable_ratio_lock();
    bool ratio_lock() const;

    double x() const;
    double y() const;

    /// These emit nothing.
    void set_value(double x, double y);
    void set_value(const QPointF& value);
    /// Sizes are never negative.
    void set_value(const QSizeF& value);
    /// Scales are shown in percent.
    void set_value(const QVector2D& value);

    QPointF value_point() const;
    QSizeF value_size() const;
    QVector2D value_vector() const;

    void set_decimals(int decimals);
    void retranslate();

Q_SIGNALS:
    void value_changed();

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void lock_toggled(bool locked);
    void x_changed(double value);
    void y_changed(double value);

private:
    void build();

    double ratio = 1.0;
    SmallerSpinBox* spin_x = nullptr;
    SmallerSpinBox* spin_y = nullptr;
    QToolButton* lock_button = nullptr;
};

} // namespace orvanth::gui
