/*
 * Turns a plugin's form file into a dialog that a script can query. The constructor obtains the
 * loader from the form module and passes it a callback, which builds the colour widgets from a
 * table keyed by class name and leaves other classes to the loader. The loaded widget then either
 * gives up its layout to this dialog or is embedded with added buttons. Afterwards get_value and
 * set_value reach the form's widgets by object name, so they depend on the names given while
 * loading.
 */
#include "gui/dialogs/plugin_ui_dialog.hpp"

#include <map>
#include <memory>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QVBoxLayout>

#include "app/log/log.hpp"
#include "gui/dialogs/plugin_form_module.hpp"
#include "huebench/color_2d_slider.hpp"
#include "huebench/color_dialog.hpp"
#include "huebench/color_list_widget.hpp"
#include "huebench/color_palette_widget.hpp"
#include "huebench/color_preview.hpp"
#include "huebench/color_selector.hpp"
#include "huebench/color_wheel.hpp"
#include "huebench/gradient_editor.hpp"
#include "huebench/gradient_slider.hpp"
#include "huebench/harmony_color_wheel.hpp"
#include "huebench/swatch.hpp"

namespace orvanth::gui {

namespace {

/// Makes one colour widget class.
class ColourWidgetMaker
{
public:
    // The table destroys its makers through pointers to this base, which needs a virtual
    // destructor.
    virtual ~ColourWidgetMaker() = default;
    virtual QWidget* create(QWidget* parent) const = 0;
};

// Ties one concrete type to the common interface, so that a class name known only at run time can
// lead to a constructor call fixed at compile time.
template<class T>
class ColourWidget : public ColourWidgetMaker
{
public:
    QWidget* create(QWidget* parent) const override { return new T(parent); }
};

/// The colour widgets plugin forms may name, by meta-object class name, built on first use.
const std::map<QString, std::unique_ptr<ColourWidgetMaker>>& colour_widgets()
{
    static const auto table = [] {
        std::map<QString, std::unique_ptr<ColourWidgetMaker>> makers;
        // The argument is a null pointer that is never dereferenced; it only carries the type T
        // into the generic lambda. The key comes from the meta-object, so it includes the
        // namespace, as in "huebench::Swatch", and matches the name a form uses.
        auto add = [&makers](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            makers[QString::fromLatin1(T::staticMetaObject.className())] = std::make_unique<ColourWidget<T>>();
        };
        add(static_cast<huebench::Color2DSlider*>(nullptr));
        add(static_cast<huebench::ColorSelector*>(nullptr));
        add(static_cast<huebench::ColorDialog*>(nullptr));
        add(static_cast<huebench::ColorListWidget*>(nullptr));
        add(static_cast<huebench::ColorPreview*>(nullptr));
        add(static_cast<huebench::ColorWheel*>(nullptr));
        add(static_cast<huebench::ColorPaletteWidget*>(nullptr));
        add(static_cast<huebench::GradientEditor*>(nullptr));
        add(static_cast<huebench::GradientSlider*>(nullptr));
        add(static_cast<huebench::HueSlider*>(nullptr));
        add(static_cast<huebench::Swatch*>(nullptr));
        add(static_cast<huebench::HarmonyColorWheel*>(nullptr));
        return makers;
    }();
    return table;
}

/// A colour widget the form names, or null for the classes the form loader makes itself.
QWidget* make_colour_widget(const QString& class_name, QWidget* parent, const QString& name)
{
    // Standard classes such as QLabel leave here, before the table is built or searched. A
    // huebench name missing from the table also yields null.
    if ( !class_name.startsWith(QLatin1String("huebench::")) )
        return nullptr;
    const auto& table = colour_widgets();
    auto found = table.find(class_name);
    if ( found == table.end() )
        return nullptr;
    QWidget* widget = found->second->create(parent);
    // The object name is what findChild matches later; without it a script could not address this
    // widget.
    widget->setObjectName(name);
    return widget;
}

/// The widget of @p form; null with @p error set when it could not be read.
QWidget* load_form(QIODevice& form, const QDir& folder, QString& error)
{
    form_loader::LoadForm loader = plugin_form_loader(error);
    if ( !loader )
        return nullptr;
    return loader(form, folder, &make_colour_widget, error);
}

} // namespace

PluginUiDialog::PluginUiDialog(QIODevice& form, const QDir& folder, const QString& name, const QIcon& icon,
                               QWidget* parent)
    : QDialog(parent)
{
    QString error;
    QWidget* loaded = load_form(form, folder, error);
    if ( !loaded )
    {
        // The constructor still completes after a failed load: the dialog stays empty, get_value
        // returns an invalid QVariant and set_value returns false.
        app::log::Log(QStringLiteral("Plugins"), name)
            .log(QStringLiteral("Could not load UI: ") + error, app::log::Error);
        return;
    }

    QIcon form_icon = loaded->windowIcon();
    // A widget without an icon of its own reports the application's icon from windowIcon(). Equal
    // cache keys therefore mean that the form set none, and the plugin's icon is used.
    setWindowIcon(form_icon.cacheKey() == QApplication::windowIcon().cacheKey() ? icon : form_icon);
    setWindowTitle(loaded->windowTitle().isEmpty() ? name : loaded->windowTitle());
    resize(loaded->size());
    setSizePolicy(loaded->sizePolicy());

    if ( auto form_dialog = qobject_cast<QDialog*>(loaded) )
    {
        // The form's own buttons close this dialog; its layout, with the widgets, moves here.
        form_dialog->hide();
        // The form dialog is not made a child here, so its deletion is tied to the end of this
        // one. It has to live that long because buttons wired to its accept and reject slots still
        // act on it, and the next two connections pass the outcome on.
        connect(this, &QObject::destroyed, form_dialog, &QObject::deleteLater);
        connect(form_dialog, &QDialog::accepted, this, &QDialog::accept);
        connect(form_dialog, &QDialog::rejected, this, &QDialog::reject);
        // Qt takes the layout from the form and moves the widgets it manages along.
        if ( QLayout* layout = form_dialog->layout() )
            setLayout(layout);
    }
    else
    {
        // A plain widget has no accept or reject to forward, so it is embedded whole and gets OK
        // and Cancel buttons.
        auto layout = new QVBoxLayout(this);
        loaded->setParent(this);
        layout->addWidget(loaded);
        auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
}

QVariant PluginUiDialog::get_value(const QString& widget, const QString& property)
{
    // The search is recursive, so widgets nested in group boxes or tabs are found too.
    auto found = findChild<QWidget*>(widget);
    if ( !found )
        return {};
    return found->property(property.toUtf8().constData());
}

bool PluginUiDialog::set_value(const QString& widget, const QString& property, const QVariant& value)
{
    auto found = findChild<QWidget*>(widget);
    if ( !found )
        return false;
    // Qt returns false for a property the widget's class does not declare, yet still stores it as
    // a dynamic property that get_value can read back.
    return found->setProperty(property.toUtf8().constData(), value);
}

} // namespace orvanth::gui
