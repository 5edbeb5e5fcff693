#include "gui/dialogs/plugin_ui_dialog.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QVBoxLayout>

#include "app/log/log.hpp"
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

const std::map<QString, std::unique_ptr<ColoredUiLoader::CtorBase>>& ColoredUiLoader::ctors()
{
    static const auto table = [] {
        std::map<QString, std::unique_ptr<CtorBase>> makers;
        auto add = [&makers](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            makers[QString::fromLatin1(T::staticMetaObject.className())] = std::make_unique<Ctor<T>>();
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

QWidget* ColoredUiLoader::createWidget(const QString& class_name, QWidget* parent, const QString& name)
{
    if ( class_name.startsWith(QLatin1String("huebench::")) )
    {
        const auto& table = ctors();
        auto found = table.find(class_name);
        if ( found != table.end() )
        {
            QWidget* widget = found->second->create(parent);
            widget->setObjectName(name);
            return widget;
        }
    }
    return QUiLoader::createWidget(class_name, parent, name);
}

PluginUiDialog::PluginUiDialog(QIODevice& form, const QDir& folder, const QString& name, const QIcon& icon,
                               QWidget* parent)
    : QDialog(parent)
{
    ColoredUiLoader loader;
    loader.setWorkingDirectory(folder);
    loader.setLanguageChangeEnabled(true);
    QWidget* loaded = loader.load(&form, nullptr);
    if ( !loaded )
    {
        app::log::Log(QStringLiteral("Plugins"), name)
            .log(QStringLiteral("Could not load UI: ") + loader.errorString(), app::log::Error);
        return;
    }

    QIcon form_icon = loaded->windowIcon();
    setWindowIcon(form_icon.cacheKey() == QApplication::windowIcon().cacheKey() ? icon : form_icon);
    setWindowTitle(loaded->windowTitle().isEmpty() ? name : loaded->windowTitle());
    resize(loaded->size());
    setSizePolicy(loaded->sizePolicy());

    if ( auto form_dialog = qobject_cast<QDialog*>(loaded) )
    {
        // The form's own buttons close this dialog; its layout, with the widgets, moves here.
        form_dialog->hide();
        connect(this, &QObject::destroyed, form_dialog, &QObject::deleteLater);
        connect(form_dialog, &QDialog::accepted, this, &QDialog::accept);
        connect(form_dialog, &QDialog::rejected, this, &QDialog::reject);
        // Qt takes the layout from the form and moves the widgets it manages along.
        if ( QLayout* layout = form_dialog->layout() )
            setLayout(layout);
    }
    else
    {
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
    return found->setProperty(property.toUtf8().constData(), value);
}

} // namespace orvanth::gui
