#pragma once

#include <QIcon>
#include <QSettings>
#include <QString>
#include <QVariant>

class QWidget;

namespace app::settings {

/// A group of preferences stored in its own INI section, with its own page
/// in the preferences dialog.
class CustomSettingsGroupBase
{
public:
    virtual ~CustomSettingsGroupBase() = default;

    /// Name of the INI section.
    virtual QString slug() const = 0;
    virtual QString label() const = 0;
    virtual QIcon icon() const = 0;

    /// `settings` is already inside the group's section.
    virtual void load(QSettings& settings) = 0;
    /// `settings` is already inside the group's section.
    virtual void save(QSettings& settings) = 0;

    /// A new preferences page, owned by the caller.
    virtual QWidget* make_widget(QWidget* parent) = 0;

    virtual bool has_visible_settings() const { return true; }
    virtual QVariant get_variant(const QString& /*slug*/) const { return {}; }
    virtual bool set_variant(const QString& /*slug*/, const QVariant& /*value*/) { return false; }
    virtual QVariant get_default(const QString& /*slug*/) const { return {}; }
    virtual QVariant define(const QString& /*slug*/, const QVariant& /*default_value*/) { return {}; }
};

} // namespace app::settings
