/*
 * Checks a dialog that is built at run time from a plugin's form, written in the XML of Qt
 * Designer. One helper composes the XML and another feeds it to a PluginUiDialog from memory, so
 * no form file is needed. The tests then read and write properties by widget name and property
 * name, as a plugin would, and compare the result with the real widgets found in the dialog. They
 * cover forms with a plain widget or a dialog at the top, forms with colour widgets, and XML that
 * cannot be parsed.
 */
#include <QBuffer>
#include <QGradientStops>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialog_support.hpp"
#include "gui/dialogs/plugin_ui_dialog.hpp"
#include "huebench/color_selector.hpp"

using namespace orvanth;

namespace {

// Wraps body in a complete form. The body lands inside a layout, so it must be a run of item
// elements, and nothing is escaped. Some tests replace the literal texts <connections/> and
// <customwidgets> in the result, so changing how those are written here would silently turn the
// replacements into no-ops.
QByteArray form(const char* top_class, const char* title, const char* body)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><class>Form</class>)") +
        "<widget class=\"" + top_class + "\" name=\"Form\">"
        "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>"
        "<property name=\"windowTitle\"><string>" + title + "</string></property>"
        "<layout class=\"QVBoxLayout\" name=\"layout\">" + body + "</layout></widget>"
        "<customwidgets><customwidget><class>huebench::ColorSelector</class><extends>QWidget</extends>"
        "<header>color_selector.hpp</header></customwidget>"
        "<customwidget><class>huebench::NoSuchWidget</class><extends>QWidget</extends>"
        "<header>none.hpp</header></customwidget></customwidgets>"
        "<resources/><connections/></ui>";
}

// The buffer lives only until this function returns, so the dialog has to read the whole form in
// its constructor.
std::unique_ptr<gui::PluginUiDialog> load(const QByteArray& bytes)
{
    QBuffer buffer;
    // The data goes in before the buffer is opened, because QBuffer ignores setData while it is
    // open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // A filled pixmap gives an icon that is not null, which lets a test see that the dialog took
    // it over.
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return std::make_unique<gui::PluginUiDialog>(buffer, QDir::temp(), QStringLiteral("My Plugin"), QIcon(pixmap), nullptr);
}

const char* line_edit = R"(<item><widget class="QLineEdit" name="edit"><property name="text"><string>hi</string></property></widget></item>)";

TEST(PluginUiDialog, WidgetFormGainsButtonsAndThePluginsTitleAndIcon)
{
    // The form's title is empty, so the plugin's name is expected in its place; the form has no
    // button box either, so the dialog must add one.
    auto dialog = load(form("QWidget", "", line_edit));
    EXPECT_EQ(dialog->windowTitle(), "My Plugin");
    EXPECT_FALSE(dialog->windowIcon().isNull());
    auto buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok));
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel));

    EXPECT_EQ(dialog->get_value("edit", "text").toString(), "hi");
    EXPECT_TRUE(dialog->set_value("edit", "text", QStringLiteral("there")));
    EXPECT_EQ(dialog->findChild<QLineEdit*>("edit")->text(), "there");
    // An unknown widget name is reported by an invalid variant on reading and by false on writing.
    EXPECT_FALSE(dialog->get_value("missing", "text").isValid());
    EXPECT_FALSE(dialog->set_value("missing", "text", 1));
    // Qt stores an undeclared property as a dynamic one and reports false.
    EXPECT_FALSE(dialog->set_value("edit", "no_such_property", 1));
}

TEST(PluginUiDialog, DialogFormKeepsItsButtonsWhichCloseThePluginDialog)
{
    const char* body = R"(<item><widget class="QLineEdit" name="edit"/></item>
        <item><widget class="QDialogButtonBox" name="box"><property name="standardButtons"><set>QDialogButtonBox::Ok|QDialogButtonBox::Cancel</set></property></widget></item>)";
    QByteArray bytes = form("QDialog", "Own Title", body);
    // Adds the links a form's author would draw, from the box to the form's own accept and reject
    // slots. The form is only a part of the plugin dialog, so these must end up closing the outer
    // one.
    bytes.replace("<connections/>", R"(<connections><connection><sender>box</sender><signal>accepted()</signal><receiver>Form</receiver><slot>accept()</slot></connection><connection><sender>box</sender><signal>rejected()</signal><receiver>Form</receiver><slot>reject()</slot></connection></connections>)");
    auto dialog = load(bytes);
    EXPECT_EQ(dialog->windowTitle(), "Own Title");
    auto boxes = dialog->findChildren<QDialogButtonBox*>();
    // Exactly one box means that the dialog added none of its own to a form that already has
    // buttons.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->objectName(), "box");
    // The form's content must sit inside the plugin dialog and not in a window of its own.
    EXPECT_EQ(boxes[0]->window(), dialog.get());

    // Set up before exec, which blocks until a button closes the dialog. The same dialog is run
    // twice, so the first result must not carry over into the second.
    test::answer_modal<gui::PluginUiDialog>([&](gui::PluginUiDialog*) { boxes[0]->button(QDialogButtonBox::Ok)->click(); });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    test::answer_modal<gui::PluginUiDialog>([&](gui::PluginUiDialog*) { boxes[0]->button(QDialogButtonBox::Cancel)->click(); });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
}

TEST(PluginUiDialog, ColourWidgetsAreMadeByTheirNames)
{
    // The second class is declared in the form but is no real widget; it must not stop the form
    // from loading or keep the first widget from being made.
    const char* body = R"(<item><widget class="huebench::ColorSelector" name="picker"/></item>
        <item><widget class="huebench::NoSuchWidget" name="other"/></item>)";
    auto dialog = load(form("QWidget", "Colours", body));
    auto picker = dialog->findChild<huebench::ColorSelector*>("picker");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(dialog->set_value("picker", "color", QColor(Qt::blue)));
    EXPECT_EQ(dialog->get_value("picker", "color").value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(dialog->findChild<huebench::ColorSelector*>("other"));
}

// One colour widget class, a property of it, and a value to write and read back. The class name
// includes the namespace, as it is compared with the one in the widget's meta object.
struct ColourWidgetCase
{
    const char* class_name;
    const char* property;
    QVariant value;
};

/// A value each class takes and gives back; colours compare by their RGBA, whatever
/// the colour model a widget keeps them in.
const std::vector<ColourWidgetCase>& colour_widget_cases()
{
    // Built once, on the first call. The test below walks the list twice and pairs widgets with
    // entries by position, so both walks must see the same order.
    static const std::vector<ColourWidgetCase> cases = {
        {"huebench::Color2DSlider", "color", QColor(30, 120, 200)},
        {"huebench::ColorSelector", "color", QColor(10, 20, 30, 40)},
        {"huebench::ColorDialog", "color", QColor(200, 100, 0)},
        {"huebench::ColorListWidget", "colors", QVariant::fromValue(QList<QColor>{Qt::red, QColor(1, 2, 3, 4)})},
        {"huebench::ColorPreview", "color", QColor(Qt::green)},
        {"huebench::ColorWheel", "color", QColor(255, 0, 128)},
        {"huebench::ColorPaletteWidget", "currentColor", QColor(Qt::yellow)},
        {"huebench::GradientEditor", "stops",
         QVariant::fromValue(QGradientStops{{0, Qt::red}, {0.25, QColor(0, 0, 255, 128)}, {1, Qt::white}})},
        {"huebench::GradientSlider", "colors", QVariant::fromValue(QVector<QColor>{Qt::black, Qt::red, Qt::white})},
        {"huebench::HueSlider", "colorSaturation", 0.5},
        {"huebench::Swatch", "colorSize", QSize(20, 12)},
        {"huebench::HarmonyColorWheel", "color", QColor(0, 128, 255)},
    };
    return cases;
}

// Compares by the type of want, because the == of QColor also compares the colour model: a blue
// kept as HSV differs from the same blue given as RGB, though their 32-bit RGBA values agree.
bool same_value(const QVariant& got, const QVariant& want)
{
    if ( want.metaType().id() == QMetaType::QColor )
        return got.value<QColor>().rgba() == want.value<QColor>().rgba();
    // Lists and gradient stops use the == of their elements, so here a colour must come back in
    // the same colour model too.
    if ( want.metaType() == QMetaType::fromType<QList<QColor>>() )
        return got.value<QList<QColor>>() == want.value<QList<QColor>>();
    if ( want.metaType() == QMetaType::fromType<QGradientStops>() )
        return got.value<QGradientStops>() == want.value<QGradientStops>();
    // Plain values such as 0.5 or QSize(20, 12) need no special care.
    return got == want;
}

TEST(PluginUiDialog, EveryColourWidgetOfAFormIsTheRealClassAndKeepsItsValue)
{
    QByteArray body;
    QByteArray custom;
    int n = 0;
    for ( const auto& entry : colour_widget_cases() )
    {
        // Names the widgets w0, w1 and so on up to w11 for the twelve entries; the checking loop
        // restarts n at 0 to arrive at the same names.
        body += "<item><widget class=\"" + QByteArray(entry.class_name) + "\" name=\"w" + QByteArray::number(n++) +
                "\"/></item>";
        custom += "<customwidget><class>" + QByteArray(entry.class_name) + "</class><extends>QWidget</extends>"
            "<header>colour.hpp</header></customwidget>";
    }
    QByteArray bytes = form("QWidget", "Colours", body);
    // The classes are declared to the form as custom widgets based on QWidget, next to those
    // form() lists already.
    bytes.replace("<customwidgets>", "<customwidgets>" + custom);
    auto dialog = load(bytes);

    n = 0;
    for ( const auto& entry : colour_widget_cases() )
    {
        const QString name = QStringLiteral("w%1").arg(n++);
        SCOPED_TRACE(entry.class_name);
        auto widget = dialog->findChild<QWidget*>(name);
        ASSERT_TRUE(widget);
        // Finding a widget by name is not enough, as a plain QWidget put in its place would be
        // found as well. The class name tells them apart.
        EXPECT_STREQ(widget->metaObject()->className(), entry.class_name);
        EXPECT_TRUE(dialog->set_value(name, entry.property, entry.value));
        const QVariant got = dialog->get_value(name, entry.property);
        EXPECT_TRUE(same_value(got, entry.value)) << got.typeName();
    }
}

TEST(PluginUiDialog, AColourListTakesTheVariantListAScriptGives)
{
    auto dialog = load(form("QWidget", "", R"(<item><widget class="huebench::ColorListWidget" name="list"/></item>)"));
    // A script's list arrives as a list of variants and not as a QList<QColor>, so the property
    // must accept it after conversion and give back the typed list.
    EXPECT_TRUE(dialog->set_value("list", "colors", QVariantList{QColor(Qt::blue), QColor(9, 8, 7)}));
    EXPECT_EQ(dialog->get_value("list", "colors").value<QList<QColor>>(), (QList<QColor>{Qt::blue, QColor(9, 8, 7)}));
}

TEST(PluginUiDialog, BrokenFormStillGivesADialog)
{
    // The XML ends in the middle of a tag. The constructor must still return a dialog, but one
    // with no layout and without even the plugin's name as its title.
    auto dialog = load("<ui><widget");
    EXPECT_TRUE(dialog->windowTitle().isEmpty());
    EXPECT_FALSE(dialog->layout());
}

} // namespace
