#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/settings/settings.hpp"
#include "app/settings/widget_setting_base.hpp"

namespace app::settings {

namespace detail {

/// How each kind of widget shows and gives its value; a combo box is remembered by index.
template<class W> struct WidgetValue;

template<> struct WidgetValue<QSpinBox>
{
    using type = int;
    static int read(const QSpinBox* widget) { return widget->value(); }
    static void write(QSpinBox* widget, int value) { widget->setValue(value); }
};

template<> struct WidgetValue<QDoubleSpinBox>
{
    using type = double;
    static double read(const QDoubleSpinBox* widget) { return widget->value(); }
    static void write(QDoubleSpinBox* widget, double value) { widget->setValue(value); }
};

template<> struct WidgetValue<QComboBox>
{
    using type = int;
    static int read(const QComboBox* widget) { return widget->currentIndex(); }
    static void write(QComboBox* widget, int value) { widget->setCurrentIndex(value); }
};

/// Check boxes, radio buttons and checkable push buttons.
struct CheckedValue
{
    using type = bool;
    static bool read(const QAbstractButton* widget) { return widget->isChecked(); }
    static void write(QAbstractButton* widget, bool value) { widget->setChecked(value); }
};

template<> struct WidgetValue<QPushButton> : CheckedValue {};
template<> struct WidgetValue<QRadioButton> : CheckedValue {};
template<> struct WidgetValue<QCheckBox> : CheckedValue {};

} // namespace detail

/// Remembers one widget of a dialog under the group and a key made of a prefix and its object name.
template<class W>
class WidgetSetting : public WidgetSettingBase
{
    using Value = detail::WidgetValue<W>;
    using T = typename Value::type;

public:
    WidgetSetting(W* widget, const QString& group, const QString& prefix)
        : widget(widget), group(group), slug(prefix + widget->objectName())
    {}

    void define() override
    {
        Value::write(widget, settings::define<T>(group, slug, Value::read(widget)));
    }

    void load() override
    {
        Value::write(widget, settings::get<T>(group, slug, Value::read(widget)));
    }

    void save() override
    {
        settings::set<T>(group, slug, Value::read(widget));
    }

    void reset() override
    {
        Value::write(widget, settings::get_default<T>(group, slug));
    }

    W* widget;
    QString group;
    QString slug;
};

} // namespace app::settings
