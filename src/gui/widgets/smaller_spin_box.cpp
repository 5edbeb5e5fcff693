/*
 * Sets up a decimal and an integer spin box with limits symmetric around zero. Both size hints
 * combine the width from get_spin_size with the height Qt computes for the box itself.
 */
#include "gui/widgets/smaller_spin_box.hpp"

#include <QStyleOptionSpinBox>

namespace orvanth::gui {

namespace {

/// Wide enough for any coordinate or size a document uses.
constexpr double spin_limit = 999999.99;
constexpr int spin_limit_int = 999999;

} // namespace

SmallerSpinBox::SmallerSpinBox(bool adaptive, QWidget* parent) : QDoubleSpinBox(parent)
{
    setMinimum(-spin_limit);
    setMaximum(spin_limit);
    setValue(0);
    setDecimals(2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    resize(sizeHint());
    // The step then follows the size of the value, one power of ten below it: at 250 a step is 10.
    if ( adaptive )
        setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
}

QSize SmallerSpinBox::sizeHint() const
{
    return {get_spin_size(this), QDoubleSpinBox::sizeHint().height()};
}

int SmallerSpinBox::get_spin_size(const QAbstractSpinBox* box)
{
    // Zero means not measured yet; later calls return the stored width whatever box they pass.
    static int spin_size = 0;
    if ( spin_size != 0 )
        return spin_size;

    // The text field is sized for numbers like 999.99, much shorter than the longest the limits
    // allow.
    int width = std::max(0, box->fontMetrics().horizontalAdvance(QStringLiteral("999.99")));
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.frame = box->hasFrame();
    // The style adds room for the frame and the buttons around the text. Only the width of its
    // answer is kept.
    spin_size = box->style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(width + 2, box->height()), box)
                    .width();
    return spin_size;
}

SmallerSpinBoxInt::SmallerSpinBoxInt(QWidget* parent) : QSpinBox(parent)
{
    setMinimum(-spin_limit_int);
    setMaximum(spin_limit_int);
    setValue(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    resize(sizeHint());
}

QSize SmallerSpinBoxInt::sizeHint() const
{
    return {SmallerSpinBox::get_spin_size(this), QSpinBox::sizeHint().height()};
}

} // namespace orvanth::gui
