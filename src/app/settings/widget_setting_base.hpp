#pragma once

namespace app::settings {

/// A hand-made widget of a dialog bound to a key of the settings store.
class WidgetSettingBase
{
public:
    virtual ~WidgetSettingBase() = default;

    /// Declares the key with the widget's value as default, then shows what the store holds.
    virtual void define() = 0;
    virtual void load() = 0;
    /// Writes the widget's value to the store (in memory; the file is written at exit).
    virtual void save() = 0;
    /// Shows the declared default again.
    virtual void reset() = 0;
};

} // namespace app::settings
