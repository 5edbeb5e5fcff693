#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>

#include "../window/window_fixture.hpp"
#include "app/settings/settings.hpp"
#include "dialog_support.hpp"
#include "gui/dialogs/startup_dialog.hpp"
#include "gui/widgets/spin_2d.hpp"
#include "model/shapes/layer.hpp"

using namespace orvanth;
using test::child;

namespace {

struct StartupFixture : ::testing::Test
{
    void SetUp() override
    {
        test::prepare_window_environment();
        dialog = std::make_unique<gui::StartupDialog>();
        size = child<gui::Spin2D>(dialog.get(), "spin_size");
        fps = child<QDoubleSpinBox>(dialog.get(), "spin_fps");
        duration = child<QDoubleSpinBox>(dialog.get(), "spin_duration");
        units = child<QComboBox>(dialog.get(), "combo_time_units");
        size->set_value(512, 512);
        fps->setValue(60);
        duration->setValue(3);
    }

    void choose_unit(int index)
    {
        units->setCurrentIndex(index);
        Q_EMIT units->activated(index);
    }

    std::unique_ptr<gui::StartupDialog> dialog;
    gui::Spin2D* size = nullptr;
    QDoubleSpinBox* fps = nullptr;
    QDoubleSpinBox* duration = nullptr;
    QComboBox* units = nullptr;
};

TEST_F(StartupFixture, TypedSettingsMakeOneCompositionWithACentredLayer)
{
    size->set_value(640, 360);
    auto document = dialog->create();
    ASSERT_TRUE(document);
    auto& comps = document->assets()->compositions->values;
    ASSERT_EQ(comps.size(), 1);
    model::Composition* comp = comps[0];
    EXPECT_EQ(comp->width.get(), 640);
    EXPECT_EQ(comp->height.get(), 360);
    EXPECT_EQ(comp->fps.get(), 60);
    EXPECT_EQ(comp->animation->last_frame.get(), 180);
    ASSERT_EQ(comp->shapes.size(), 1);
    auto layer = qobject_cast<model::Layer*>(comp->shapes[0]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->animation->last_frame.get(), 180);
    EXPECT_EQ(layer->transform->position.get(), QPointF(320, 180));
    EXPECT_EQ(layer->transform->anchor_point.get(), QPointF(320, 180));
    EXPECT_EQ(layer->name.get(), layer->type_name_human());
}

TEST_F(StartupFixture, SwitchingUnitsConvertsTheDuration)
{
    EXPECT_EQ(duration->suffix(), "'");
    choose_unit(0);
    EXPECT_DOUBLE_EQ(duration->value(), 180);
    EXPECT_EQ(duration->decimals(), 0);
    EXPECT_EQ(duration->suffix(), "f");

    // The unit already shown changes nothing.
    choose_unit(0);
    EXPECT_DOUBLE_EQ(duration->value(), 180);

    duration->setValue(100);
    choose_unit(1);
    EXPECT_DOUBLE_EQ(duration->value(), 1.67);
    EXPECT_EQ(duration->decimals(), 2);
}

TEST_F(StartupFixture, LongDurationsAreNotClampedSilently)
{
    duration->setValue(300);
    choose_unit(0);
    EXPECT_DOUBLE_EQ(duration->value(), 18000);
    auto document = dialog->create();
    EXPECT_EQ(document->assets()->compositions->values[0]->animation->last_frame.get(), 18000);

    choose_unit(1);
    duration->setValue(36000);
    EXPECT_DOUBLE_EQ(duration->value(), 36000);
}

TEST_F(StartupFixture, ShowAtStartupIsStoredAtOnce)
{
    auto check = child<QCheckBox>(dialog.get(), "check_show_at_startup");
    app::settings::set(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true);
    check->setChecked(true);
    check->click();
    EXPECT_FALSE(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true));
    dialog->reject();
    EXPECT_FALSE(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true));
    check->click();
    EXPECT_TRUE(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), false));
}

} // namespace
