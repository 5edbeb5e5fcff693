// The two-value spin box: ratio lock arithmetic and the value types it edits.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QToolButton>

#include "gui/widgets/smaller_spin_box.hpp"
#include "gui/widgets/spin_2d.hpp"

using orvanth::gui::SmallerSpinBox;
using orvanth::gui::SmallerSpinBoxInt;
using orvanth::gui::Spin2D;

namespace {

// The boxes come back in child order, and the tests rely on 0 being x and 1 being y. The index
// must exist, since at() asserts on a missing one.
QDoubleSpinBox* box(Spin2D& spin, int index)
{
    return spin.findChildren<QDoubleSpinBox*>().at(index);
}

// Clicks the first tool button found, so it toggles: call it only while the ratio is unlocked. A
// failed ASSERT returns from this helper alone, and the calling test goes on.
void lock(Spin2D& spin)
{
    spin.findChild<QToolButton*>()->click();
    ASSERT_TRUE(spin.ratio_lock());
}

TEST(Spin2D, LockedRatioFollowsEitherValueWithOneSignal)
{
    Spin2D spin(true, nullptr);
    spin.set_value(100., 50.);
    lock(spin);
    QSignalSpy changed(&spin, &Spin2D::value_changed);

    // The ratio is 100 / 50 = 2, so x = 30 gives y = 30 / 2 = 15. The linked change of y must not
    // add a second signal.
    box(spin, 0)->setValue(30);
    EXPECT_DOUBLE_EQ(spin.y(), 15);
    EXPECT_EQ(changed.count(), 1);

    // The other direction multiplies: y = 30 gives x = 30 * 2 = 60. The signal count runs on from
    // the first edit.
    box(spin, 1)->setValue(30);
    EXPECT_DOUBLE_EQ(spin.x(), 60);
    EXPECT_EQ(changed.count(), 2);
}

TEST(Spin2D, UnlockedValuesAreIndependent)
{
    Spin2D spin(true, nullptr);
    spin.set_value(100., 50.);
    box(spin, 0)->setValue(30);
    EXPECT_DOUBLE_EQ(spin.y(), 50);
    EXPECT_FALSE(Spin2D().ratio_lock());
}

TEST(Spin2D, LockingAtZeroHeightKeepsThePreviousRatio)
{
    Spin2D spin(true, nullptr);
    spin.set_value(40., 20.);
    lock(spin);
    spin.findChild<QToolButton*>()->click();
    // The second click has released the lock, so this height of 0 is set while unlocked and is
    // what the next lock meets.
    spin.set_value(40., 0.);
    lock(spin);
    // The ratio stays 2 from the first lock; no division by zero.
    box(spin, 1)->setValue(5);
    EXPECT_DOUBLE_EQ(spin.x(), 10);
}

TEST(Spin2D, SizesAreNeverNegativeButTheRatioUsesTheGivenValues)
{
    Spin2D spin(true, nullptr);
    lock(spin);
    // The ratio comes from the raw pair, -5 / 10 = -0.5, although x is shown as 0.
    spin.set_value(QSizeF(-5, 10));
    EXPECT_DOUBLE_EQ(spin.x(), 0);
    EXPECT_DOUBLE_EQ(spin.y(), 10);
    box(spin, 1)->setValue(20);
    // ratio -0.5: x would be -10, clamped to the minimum 0.
    EXPECT_DOUBLE_EQ(spin.x(), 0);
}

TEST(Spin2D, ScalesAreShownInPercentAndComeBack)
{
    Spin2D spin(true, nullptr);
    QSignalSpy changed(&spin, &Spin2D::value_changed);
    // Both factors are exact in binary floating point, so the way to percent and back can be
    // compared for equality.
    spin.set_value(QVector2D(0.5f, 1.25f));
    EXPECT_DOUBLE_EQ(spin.x(), 50);
    EXPECT_DOUBLE_EQ(spin.y(), 125);
    EXPECT_EQ(box(spin, 0)->suffix(), "%");
    EXPECT_EQ(box(spin, 0)->decimals(), 0);
    EXPECT_EQ(spin.value_vector(), QVector2D(0.5f, 1.25f));
    EXPECT_EQ(changed.count(), 0);
}

TEST(SmallerSpinBox, EveryBoxSharesTheFirstMeasuredWidth)
{
    SmallerSpinBox first(false, nullptr);
    QFont big = first.font();
    big.setPointSize(big.pointSize() * 3);
    SmallerSpinBoxInt second;
    // With a font three times as large, a width measured for this box alone would come out
    // different from the first one.
    second.setFont(big);
    EXPECT_EQ(second.sizeHint().width(), first.sizeHint().width());
    EXPECT_EQ(first.minimum(), -999999.99);
    EXPECT_EQ(first.maximum(), 999999.99);
    EXPECT_EQ(second.minimum(), -999999);
    EXPECT_EQ(second.maximum(), 999999);
}

} // namespace
