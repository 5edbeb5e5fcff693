#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace orvanth::gui {

/// A floating-point spin box with a wide range and the compact width every spin box
/// of the application shares, so that rows of editors line up.
class SmallerSpinBox : public QDoubleSpinBox
{
public:
    explicit SmallerSpinBox(bool adaptive, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    /// The shared compact width: measured once, for the first box that asks, then reused
    /// so that boxes with other fonts keep the same width.
    static int get_spin_size(const QAbstractSpinBox* box);
};

/// The integer counterpart of SmallerSpinBox, with the same compact width.
class SmallerSpinBoxInt : public QSpinBox
{
public:
    explicit SmallerSpinBoxInt(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace orvanth::gui
