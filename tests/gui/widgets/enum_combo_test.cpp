// The enumeration combo box: labels and icons of each value, and loading from a variant.

#include <gtest/gtest.h>

#include <QPen>

#include "gui/widgets/enum_combo.hpp"
#include "model/assets/gradient.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/stroke.hpp"

using orvanth::gui::EnumCombo;
namespace model = orvanth::model;

namespace {

// One row of the table: an enumeration value with the label and icon name expected for it.
struct LabelCase
{
    // Becomes the suffix of the generated test's name, so it must be unique and consist of
    // letters, digits or underscores.
    const char* name;
    QMetaEnum enumeration;
    int value;
    QString label;
    QByteArray icon;
};

class EnumComboLabels : public testing::TestWithParam<LabelCase>
{};

TEST_P(EnumComboLabels, DataFor)
{
    const LabelCase& row = GetParam();
    auto [label, icon] = EnumCombo::data_for(row.enumeration, row.value);
    EXPECT_EQ(label, row.label);
    EXPECT_EQ(icon, row.icon);
}

// A known model value loses its suffix and gains an icon: 64 is a bevel join, shown as "Bevel".
// The value 8 has no key among the caps and gives an empty label with the fallback icon. An
// enumeration from elsewhere keeps its full key, "DashLine", but gets the same fallback icon.
INSTANTIATE_TEST_SUITE_P(
    EnumCombo, EnumComboLabels,
    testing::Values(
        LabelCase{"JoinBevel", QMetaEnum::fromType<model::Stroke::Join>(), 64, "Bevel", "stroke-join-bevel"},
        LabelCase{"CapRound", QMetaEnum::fromType<model::Stroke::Cap>(), 32, "Round", "stroke-cap-round"},
        LabelCase{"CapWithoutKey", QMetaEnum::fromType<model::Stroke::Cap>(), 8, "", "paint-unknown"},
        LabelCase{"RuleEvenOdd", QMetaEnum::fromType<model::Fill::Rule>(), 0, "Even Odd", "fill-rule-even-odd"},
        LabelCase{"GradientRadial", QMetaEnum::fromType<model::Gradient::GradientType>(), 2, "Radial",
                  "paint-gradient-radial"},
        LabelCase{"OtherEnumerationGivesItsKey", QMetaEnum::fromType<Qt::PenStyle>(), Qt::DashLine, "DashLine",
                  "paint-unknown"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(EnumCombo, LoadsTheEnumerationOfAVariantWithItsValueCurrent)
{
    EnumCombo combo;
    // The variant's type selects the enumeration and so the three items; its value selects the
    // current one.
    ASSERT_TRUE(combo.set_data_from_qvariant(QVariant::fromValue(model::Stroke::BevelJoin)));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.current_value(), int(model::Stroke::BevelJoin));
    EXPECT_EQ(combo.currentText(), "Bevel");

    // Values outside the enumeration leave the current item alone.
    combo.set_current_value(12345);
    EXPECT_EQ(combo.current_value(), int(model::Stroke::BevelJoin));
    combo.set_current_value(model::Stroke::RoundJoin);
    EXPECT_EQ(combo.currentText(), "Round");
}

TEST(EnumCombo, APlainNumberIsNoEnumeration)
{
    EnumCombo combo(QMetaEnum::fromType<model::Stroke::Cap>(), model::Stroke::ButtCap);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_FALSE(combo.set_data_from_qvariant(QVariant(64)));
    // A failed load also empties the combo: the three cap styles are gone, not kept from before.
    EXPECT_EQ(combo.count(), 0);
    auto [label, icon] = EnumCombo::data_for(QVariant(64));
    EXPECT_TRUE(label.isEmpty());
    EXPECT_EQ(icon, "paint-unknown");
}

} // namespace
