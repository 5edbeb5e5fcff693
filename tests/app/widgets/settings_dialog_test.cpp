/*
 * Runs the preferences dialog over a small settings registry and checks its pages, live editing,
 * key handling and retranslation. The fixture fills the shared Settings instance before a test
 * builds a dialog, and the tests then reach the generated widgets by object name. Edits go from a
 * page widget straight into the registry, where get_value reads them back. One registered group
 * has nothing to show, so list rows and registry positions differ, which the page and translation
 * tests depend on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>

#include "app/settings/settings_dialog.hpp"
#include "app/settings/settings_group.hpp"
#include "registry_scope.hpp"
#include "support/marking_translator.hpp"

using app::settings::Setting;
using app::settings::Settings;
using app::settings::SettingsGroup;

namespace {

// A group that keeps its own data, as the palette or shortcut groups do.
class OwnPageGroup : public app::settings::CustomSettingsGroupBase
{
public:
    QString slug() const override { return "own"; }
    QString label() const override { return QObject::tr("Own Page"); }
    QIcon icon() const override { return {}; }
    void load(QSettings&) override {}
    void save(QSettings&) override {}
    // The parent given by the caller owns the label. Its object name lets a test recognise this
    // page in the stack, as it has no generated setting widgets.
    QWidget* make_widget(QWidget* parent) override
    {
        auto page = new QLabel("own page", parent);
        page->setObjectName("own_page");
        return page;
    }
};

// The preferences dialog over a registry of: "ui" (visible), "internal" (nothing to show), "own", "tools".
class SettingsDialogTest : public ::testing::Test
{
protected:
    // The registry is empty at this point because the scope member has already swapped its
    // contents out. The order of the calls fixes the order of the pages.
    void SetUp() override
    {
        Settings& registry = Settings::instance();
        registry.add_group("ui", "User Interface", "preferences-desktop", {
            Setting("language", "Language", "Interface language", QString("en")),
            Setting("count", "Count", "How many", 4, 0, 10),
        });
        // Placed second on purpose: "own" and "tools" have registry positions 2 and 3 but must
        // appear as rows 1 and 2.
        registry.add_group("internal", "Internal", "", {
            Setting("geometry", "", "", Setting::Internal, QByteArray()),
        });
        registry.add_group(std::make_unique<OwnPageGroup>());
        registry.add_group("tools", "Tools", "", {
            Setting("snap", "Snap", "", true),
        });
    }

    // Finds the group's position through the slug and then the group itself. The slug must belong
    // to a group registered from a list of settings: the cast is unchecked and would be wrong for
    // OwnPageGroup, and an unknown slug makes QHash insert position 0.
    SettingsGroup* plain_group(const QString& slug)
    {
        return static_cast<SettingsGroup*>(Settings::instance().groups[Settings::instance().order[slug]].get());
    }

    // Constructed before SetUp and destroyed after TearDown, so the groups added for one test are
    // gone before the next.
    orvanth::test::RegistryScope scope;
};

} // namespace

TEST_F(SettingsDialogTest, OnePageForEachGroupWithSomethingToShow)
{
    app::SettingsDialog dialog;
    auto list = dialog.findChild<QListWidget*>("list_widget");
    auto stack = dialog.findChild<QStackedWidget*>("stacked_widget");
    ASSERT_TRUE(list && stack);

    EXPECT_EQ(dialog.objectName(), "app__SettingsDialog");
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    ASSERT_EQ(list->count(), 3);
    ASSERT_EQ(stack->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "User Interface");
    EXPECT_EQ(list->item(1)->text(), "Own Page");
    EXPECT_EQ(list->item(2)->text(), "Tools");
    EXPECT_NE(stack->widget(0)->findChild<QLineEdit*>("__settings_widget__ui__language"), nullptr);
    EXPECT_EQ(stack->widget(1)->objectName(), "own_page");
    EXPECT_NE(stack->widget(2)->findChild<QWidget*>("__settings_widget__tools__snap"), nullptr);
    EXPECT_EQ(list->currentRow(), 0);

    // Changing the row alone must switch the page, with the hidden group not counted in either
    // widget.
    list->setCurrentRow(2);
    EXPECT_EQ(stack->currentIndex(), 2);

    auto buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok) << "edits are live: nothing to cancel";
}

// No button is pressed here: the values must be in the registry as soon as the widgets change.
TEST_F(SettingsDialogTest, PageEditsReachTheStoreAtOnce)
{
    app::SettingsDialog dialog;
    dialog.findChild<QLineEdit*>("__settings_widget__ui__language")->setText("it");
    dialog.findChild<QSpinBox*>("__settings_widget__ui__count")->setValue(9);

    EXPECT_EQ(Settings::instance().get_value("ui", "language"), QVariant("it"));
    EXPECT_EQ(Settings::instance().get_value("ui", "count"), QVariant(9));
    EXPECT_EQ(plain_group("ui")->values.value("count"), QVariant(9));
}

TEST_F(SettingsDialogTest, EnterInAFieldLeavesTheDialogOpen)
{
    app::SettingsDialog dialog;
    dialog.show();
    auto field = dialog.findChild<QLineEdit*>("__settings_widget__ui__language");
    field->setFocus();

    for ( int key : {Qt::Key_Return, Qt::Key_Enter} )
    {
        // sendEvent delivers the key at once, without an event loop. A key the field does not
        // accept travels on to its parents, and a plain QDialog would react to Return by clicking
        // its default button.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        EXPECT_TRUE(dialog.isVisible());
        // Rejected is also the initial result of a dialog, so this holds unless something accepted
        // it.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "not accepted either";
    }

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &escape);
    EXPECT_FALSE(dialog.isVisible()) << "Escape still closes it";
}

TEST_F(SettingsDialogTest, LanguageChangeRenamesTitleRowsAndPages)
{
    app::SettingsDialog dialog;
    // Setting and group texts are translated in the "Settings" context and the window title in the
    // dialog's own, so two translators are needed.
    orvanth::test::MarkingTranslator settings_texts("Settings");
    orvanth::test::MarkingTranslator dialog_texts("app::SettingsDialog");
    QCoreApplication::installTranslator(&settings_texts);
    QCoreApplication::installTranslator(&dialog_texts);
    // Installing a translator only queues the change for the widgets, and no event loop runs here,
    // so the queued events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

    // The texts are copied while the translators are installed and compared after their removal,
    // so the checks run with the application's translators as they were.
    const QString title = dialog.windowTitle();
    auto list = dialog.findChild<QListWidget*>("list_widget");
    const QString first_row = list->item(0)->text();
    const QString last_row = list->item(2)->text();
    const QString label = dialog.findChild<QLabel*>("__settings_label__ui__count")->text();
    const QString tooltip = dialog.findChild<QWidget*>("__settings_widget__ui__count")->toolTip();

    QCoreApplication::removeTranslator(&dialog_texts);
    QCoreApplication::removeTranslator(&settings_texts);

    EXPECT_EQ(title, "[Settings]");
    EXPECT_EQ(first_row, "[User Interface]");
    EXPECT_EQ(last_row, "[Tools]") << "rows still match their groups past a hidden one";
    EXPECT_EQ(label, "[Count]");
    EXPECT_EQ(tooltip, "[How many]");
}
