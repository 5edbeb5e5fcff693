/*
 * Checks the widgets that WidgetBuilder makes from Setting descriptions: the kind of editor, its
 * limits and choices, the way edits are stored, and whole forms with labels and translations. The
 * earlier tests call make_setting_widget for one setting, which reads the value map but writes to
 * it only on an edit. The form tests use add_widgets, which also fills the map with the defaults
 * it shows. Editors write to the map they were built with, so a map has to outlive its widgets.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "app/settings/widget_builder.hpp"
#include "huebench/color_selector.hpp"
#include "registry_scope.hpp"
#include "support/marking_translator.hpp"

using app::settings::Setting;
using app::settings::WidgetBuilder;

namespace {

// Sets the limits after construction, so a case can use values such as 0.9 or -1 whatever the
// constructor was given. The setting is passed by value and the caller's object stays unchanged.
Setting with_limits(Setting setting, float min, float max)
{
    setting.min = min;
    setting.max = max;
    return setting;
}

struct EditorCase
{
    const char* name;
    friend void PrintTo(const EditorCase& sample, std::ostream* out) { *out << sample.name; }
    Setting setting;
    // Null means that the setting must get no editor at all.
    const char* editor_class;
};

class WidgetBuilderEditorTest : public ::testing::TestWithParam<EditorCase> {};

} // namespace

TEST_P(WidgetBuilderEditorTest, SettingGetsEditorOfItsKind)
{
    QVariantMap values;
    // Built without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<QWidget> editor(WidgetBuilder().make_setting_widget(GetParam().setting, values));
    if ( !GetParam().editor_class )
    {
        EXPECT_EQ(editor, nullptr);
        return;
    }
    ASSERT_NE(editor, nullptr);
    // The class name from the meta-object is the exact class with its namespace, so a subclass or
    // a base class would not pass.
    EXPECT_STREQ(editor->metaObject()->className(), GetParam().editor_class);
    EXPECT_EQ(editor->parent(), nullptr);
    EXPECT_TRUE(values.isEmpty()) << "building an editor writes nothing back";
}

// Most kinds follow the type of the default value. "BoolWithChoices" shows that a list of choices
// takes precedence: the same type that gives a check box now gives a combo box.
INSTANTIATE_TEST_SUITE_P(Types, WidgetBuilderEditorTest, ::testing::Values(
    EditorCase{"Info", Setting("info", "Info", "Shown text"), "QLabel"},
    EditorCase{"Bool", Setting("flag", "Flag", "", true), "QCheckBox"},
    EditorCase{"Int", Setting("count", "Count", "", 3, 0, 10), "QSpinBox"},
    EditorCase{"Float", Setting("ratio", "Ratio", "", 0.5f, 0.f, 1.f), "QDoubleSpinBox"},
    EditorCase{"String", Setting("name", "Name", "", QString("x")), "QLineEdit"},
    EditorCase{"Color", Setting("tint", "Tint", "", Setting::Color, QColor(Qt::red)), "huebench::ColorSelector"},
    EditorCase{"BoolWithChoices", Setting("mode", "Mode", "", Setting::Bool, false,
                                          QVariantMap{{"Off", false}, {"On", true}}), "QComboBox"},
    EditorCase{"Internal", Setting("state", "", "", Setting::Internal, QByteArray("x")), nullptr}
), [](const auto& info){ return std::string(info.param.name); });

// Limits as a setting stores them, in float, beside the whole numbers the spin box must show.
struct IntRange
{
    const char* name;
    friend void PrintTo(const IntRange& sample, std::ostream* out) { *out << sample.name; }
    float min;
    float max;
    int shown_min;
    int shown_max;
};

class WidgetBuilderIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(WidgetBuilderIntRangeTest, SpinBoxRange)
{
    QVariantMap values;
    Setting setting = with_limits(Setting("count", "Count", "", 5, 0, 0), GetParam().min, GetParam().max);
    std::unique_ptr<QWidget> editor(WidgetBuilder().make_setting_widget(setting, values));
    auto spin = qobject_cast<QSpinBox*>(editor.get());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), GetParam().shown_min);
    EXPECT_EQ(spin->maximum(), GetParam().shown_max);
    EXPECT_EQ(spin->singleStep(), 1);
}

// The pair -1 and -1 means no limits, while 5 and 5 is a real range with one value. Fractions are
// cut toward zero: 10.7 becomes 10 and -1.5 becomes -1. Limits such as 1e12 do not fit an int and
// must be clamped before the conversion, which C++ leaves undefined for values out of range.
INSTANTIATE_TEST_SUITE_P(Limits, WidgetBuilderIntRangeTest, ::testing::Values(
    IntRange{"NoLimits", -1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    IntRange{"OneValue", 5, 5, 5, 5},
    IntRange{"TruncatedTowardZero", 0.9f, 10.7f, 0, 10},
    IntRange{"NegativeTruncatedTowardZero", -10.7f, -1.5f, -10, -1},
    IntRange{"BeyondInt", -1e12f, 1e12f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}
), [](const auto& info){ return std::string(info.param.name); });

TEST(WidgetBuilderTest, FloatWithoutLimitsTakesAnyFiniteValueAtTwoDecimals)
{
    // A new QDoubleSpinBox accepts 0 to 99.99, so -12.5 survives only if the wider range is set
    // before the value.
    QVariantMap values{{"offset", -12.5f}};
    std::unique_ptr<QWidget> editor(WidgetBuilder().make_setting_widget(
        with_limits(Setting("offset", "Offset", "", 0.f, 0.f, 0.f), -1, -1), values));
    auto spin = qobject_cast<QDoubleSpinBox*>(editor.get());
    ASSERT_NE(spin, nullptr);
    // lowest() is the most negative double; min() would be the smallest positive one.
    EXPECT_EQ(spin->minimum(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(spin->maximum(), std::numeric_limits<double>::max());
    EXPECT_EQ(spin->decimals(), 2);
    EXPECT_DOUBLE_EQ(spin->value(), -12.5);
}

TEST(WidgetBuilderTest, ChoicesAreSortedByTextAndTheCurrentValueIsPicked)
{
    QVariantMap choices;
    choices["Zeta"] = 3;
    choices["Alpha"] = 1;
    choices["Mid"] = 2;
    // The stored 2 must win over the default 1, so "Mid" is current and not "Alpha". Selection
    // goes by the value of a choice, not by its position.
    QVariantMap values{{"level", 2}};
    std::unique_ptr<QWidget> editor(WidgetBuilder().make_setting_widget(
        Setting("level", "Level", "", Setting::Int, 1, choices), values));
    auto combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Alpha");
    EXPECT_EQ(combo->itemText(1), "Mid");
    EXPECT_EQ(combo->itemText(2), "Zeta");
    EXPECT_EQ(combo->currentText(), "Mid");
    // The item carries the original value, which is what a later pick has to store.
    EXPECT_EQ(combo->itemData(2), QVariant(3));
}

TEST(WidgetBuilderTest, UnmatchedValueShowsTheFirstChoiceAndStaysUntilPicked)
{
    // 7 is the value of neither choice. The combo box shows "A", yet the map must keep 7: showing
    // a choice is not the same as the user picking it.
    QVariantMap values{{"level", 7}};
    std::unique_ptr<QWidget> editor(WidgetBuilder().make_setting_widget(
        Setting("level", "Level", "", Setting::Int, 1, QVariantMap{{"A", 1}, {"B", 2}}), values));
    auto combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(values["level"], QVariant(7));
}

namespace {

// One edit made through an editor and what it must leave behind. The edit has to change the shown
// value, since Qt's editors send no change signal when the same value is set again.
struct WriteBack
{
    const char* name;
    friend void PrintTo(const WriteBack& sample, std::ostream* out) { *out << sample.name; }
    Setting setting;
    // Receives the finished editor and casts it without a check, so the cast must match the class
    // that the setting produces.
    std::function<void(QWidget*)> edit;
    QVariant stored;
    /// What the callback finds in the map when it runs: plain editors call it first, choice lists after storing.
    bool callback_sees_new_value;
};

class WidgetBuilderWriteBackTest : public ::testing::TestWithParam<WriteBack> {};

} // namespace

TEST_P(WidgetBuilderWriteBackTest, EditIsStoredAndAnnounced)
{
    const WriteBack& sample = GetParam();
    QVariantMap values;
    QVariant announced;
    QVariant map_during_callback;
    // The sample is const, so the callback is attached to a copy.
    Setting setting = sample.setting;
    // Records the value passed in and also what the map holds at that very moment, which reveals
    // whether storing or announcing comes first.
    setting.side_effects = [&](const QVariant& value){
        announced = value;
        map_during_callback = values.value(setting.slug);
    };

    std::unique_ptr<QWidget> editor(WidgetBuilder().make_setting_widget(setting, values));
    ASSERT_NE(editor, nullptr);
    sample.edit(editor.get());

    EXPECT_EQ(values.value(setting.slug), sample.stored);
    // QVariant can call a float and a double equal, so the type is compared on its own; otherwise
    // 0.25 stored as a double would pass for the float.
    EXPECT_EQ(values.value(setting.slug).metaType(), sample.stored.metaType());
    EXPECT_EQ(announced, sample.stored);
    // The map starts empty. For the check box the callback gets true while the map still has no
    // entry, so the comparison is false; for the choice list the entry is already there and it is
    // true.
    EXPECT_EQ(map_during_callback == sample.stored, sample.callback_sees_new_value);
}

// 0.25 is exact in both float and double and fits two decimals, so the float case is free of
// rounding. Each edit differs from the setting's default.
INSTANTIATE_TEST_SUITE_P(Editors, WidgetBuilderWriteBackTest, ::testing::Values(
    WriteBack{"Bool", Setting("flag", "", "", false),
              [](QWidget* w){ static_cast<QCheckBox*>(w)->setChecked(true); }, QVariant(true), false},
    WriteBack{"Int", Setting("count", "", "", 3, 0, 10),
              [](QWidget* w){ static_cast<QSpinBox*>(w)->setValue(7); }, QVariant(7), false},
    WriteBack{"FloatStoredAsFloat", Setting("ratio", "", "", 0.5f, 0.f, 1.f),
              [](QWidget* w){ static_cast<QDoubleSpinBox*>(w)->setValue(0.25); }, QVariant(0.25f), false},
    WriteBack{"String", Setting("name", "", "", QString("a")),
              [](QWidget* w){ static_cast<QLineEdit*>(w)->setText("b"); }, QVariant(QString("b")), false},
    WriteBack{"Color", Setting("tint", "", "", Setting::Color, QColor(Qt::red)),
              [](QWidget* w){ static_cast<huebench::ColorSelector*>(w)->setColor(Qt::blue); },
              QVariant(QColor(Qt::blue)), false},
    WriteBack{"BoolChoice", Setting("mode", "", "", Setting::Bool, false, QVariantMap{{"Off", false}, {"On", true}}),
              [](QWidget* w){ static_cast<QComboBox*>(w)->setCurrentText("On"); }, QVariant(true), true}
), [](const auto& info){ return std::string(info.param.name); });

namespace {

// A form made by add_widgets over every kind of row, with no stored values.
class WidgetBuilderFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout belongs to the parent widget, which also deletes it.
        layout = new QFormLayout(&parent);
        WidgetBuilder().add_widgets(settings, &parent, layout, values, "ui__");
    }

    std::vector<Setting> settings{
        Setting("state", "", "", Setting::Internal, QByteArray("geometry")),
        Setting("language", "Language", "Interface language", QString("en")),
        Setting("about", "About", "Version 1"),
        Setting("count", "Count", "How many", 4, 0, 10),
    };
    // Declared before the parent widget and so destroyed after it: the editors write into this map
    // and must not outlive it.
    QVariantMap values;
    QWidget parent;
    QFormLayout* layout = nullptr;
};

} // namespace

// Defaults are stored for the rows shown. The text row has no value and leaves an invalid QVariant
// under its key, while the internal setting leaves no key at all.
TEST_F(WidgetBuilderFormTest, MapHoldsWhatTheFormShows)
{
    EXPECT_EQ(values, QVariantMap({
        {"language", "en"},
        {"about", QVariant()},
        {"count", 4},
    }));
}

TEST_F(WidgetBuilderFormTest, RowsAreNamedAfterTheirSettings)
{
    // Four settings but three rows: the internal one takes no row, so "language" is row 0 although
    // it comes second in the list.
    ASSERT_EQ(layout->rowCount(), 3);

    auto label = qobject_cast<QLabel*>(layout->itemAt(0, QFormLayout::LabelRole)->widget());
    auto editor = layout->itemAt(0, QFormLayout::FieldRole)->widget();
    ASSERT_NE(label, nullptr);
    // The name is made of a fixed start, the prefix given to add_widgets and the slug. Other code
    // finds the widgets by it, translate_widgets among them.
    EXPECT_EQ(label->objectName(), "__settings_label__ui__language");
    EXPECT_EQ(editor->objectName(), "__settings_widget__ui__language");
    EXPECT_EQ(label->text(), "Language");
    EXPECT_EQ(label->toolTip(), "Interface language");
    EXPECT_EQ(editor->toolTip(), "Interface language");
    EXPECT_EQ(editor->whatsThis(), "Interface language");
    EXPECT_EQ(editor->parent(), &parent);
    EXPECT_EQ(label->parent(), &parent);

    // A setting that only informs has its description as the text of the field, not just as a
    // tooltip.
    auto info = qobject_cast<QLabel*>(layout->itemAt(1, QFormLayout::FieldRole)->widget());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), "Version 1");
    EXPECT_EQ(qobject_cast<QLabel*>(layout->itemAt(1, QFormLayout::LabelRole)->widget())->text(), "About");

    EXPECT_NE(parent.findChild<QSpinBox*>("__settings_widget__ui__count"), nullptr);
    // The internal setting must not be hidden in the form either: no widget with its name exists.
    EXPECT_EQ(parent.findChild<QWidget*>("__settings_widget__ui__state"), nullptr);
}

TEST_F(WidgetBuilderFormTest, RetranslationRenamesEveryGeneratedText)
{
    orvanth::test::MarkingTranslator translator("Settings");
    std::vector<Setting> literal_settings{
        Setting("language", "Language", "Interface language", QString("en")),
        Setting("about", "About", "Version 1"),
    };
    QWidget form;
    QVariantMap form_values;
    auto form_layout = new QFormLayout(&form);
    WidgetBuilder().add_widgets(literal_settings, &form, form_layout, form_values, "p__");

    QCoreApplication::installTranslator(&translator);
    // Called directly, without a LanguageChange event, and while the translator is installed. The
    // settings and the prefix must be those the form was built with, since the widgets are looked
    // up by name.
    WidgetBuilder().translate_widgets(literal_settings, &form, "p__");
    QCoreApplication::removeTranslator(&translator);

    // The widgets keep the strings they were given, so they can be read after the translator is
    // removed.
    auto label = form.findChild<QLabel*>("__settings_label__p__language");
    auto editor = form.findChild<QWidget*>("__settings_widget__p__language");
    EXPECT_EQ(label->text(), "[Language]");
    EXPECT_EQ(label->toolTip(), "[Interface language]");
    EXPECT_EQ(editor->toolTip(), "[Interface language]");
    EXPECT_EQ(editor->whatsThis(), "[Interface language]");
    EXPECT_EQ(form.findChild<QLabel*>("__settings_widget__p__about")->text(), "[Version 1]");
}
