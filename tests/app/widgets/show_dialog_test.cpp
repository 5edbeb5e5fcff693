/*
 * Opens the modal options dialog, edits one value in it and closes it with OK or Cancel. A
 * zero-length timer is queued first, because show_dialog does not return until the dialog closes;
 * the callback therefore runs inside that call. The outcome is then read from the return value and
 * from the map passed in.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "app/settings/widget_builder.hpp"

using app::settings::Setting;
using app::settings::WidgetBuilder;

namespace {

struct DialogOutcome
{
    const char* name;
    friend void PrintTo(const DialogOutcome& sample, std::ostream* out) { *out << sample.name; }
    QDialogButtonBox::StandardButton button;
    bool accepted;
    // The complete map expected afterwards, so a key added by mistake also fails.
    QVariantMap values_after;
};

class ShowDialogTest : public ::testing::TestWithParam<DialogOutcome> {};

} // namespace

TEST_P(ShowDialogTest, EditThenCloseWithButton)
{
    const std::vector<Setting> options{
        Setting("quality", "Quality", "", 50, 0, 100),
        Setting("frames", "Frames", "", 10, 1, 100),
    };
    // "frames" is left out on purpose. With OK its shown default, 10, must be added to the map;
    // with Cancel it must stay absent and "quality" must remain 80 despite the edit to 30.
    QVariantMap values{{"quality", 80}};
    QString title;

    // The dialog runs modally: act on it once it shows.
    QTimer::singleShot(0, [&]{
        auto dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        auto quality = dialog->findChild<QSpinBox*>("__settings_widget__quality");
        ASSERT_NE(quality, nullptr);
        EXPECT_EQ(quality->value(), 80);
        quality->setValue(30);
        dialog->findChild<QDialogButtonBox*>()->button(GetParam().button)->click();
    });

    bool accepted = WidgetBuilder().show_dialog(options, values, "Export Options", nullptr);

    EXPECT_EQ(title, "Export Options");
    EXPECT_EQ(accepted, GetParam().accepted);
    EXPECT_EQ(values, GetParam().values_after);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ShowDialogTest, ::testing::Values(
    DialogOutcome{"OkKeepsEditsAndShownDefaults", QDialogButtonBox::Ok, true, {{"quality", 30}, {"frames", 10}}},
    DialogOutcome{"CancelKeepsNothing", QDialogButtonBox::Cancel, false, {{"quality", 80}}}
), [](const auto& info){ return std::string(info.param.name); });
