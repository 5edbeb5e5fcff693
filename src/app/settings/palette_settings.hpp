#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QPalette>

#include "app/settings/custom_settings_group_base.hpp"

namespace app::settings {

/// The widget theme: built-in palettes from palette files, the user's palettes,
/// and the chosen palette and widget style, applied to the whole application.
class PaletteSettings : public CustomSettingsGroupBase
{
public:
    struct Palette : public QPalette
    {
        Palette() = default;
        Palette(const QPalette& palette, bool built_in = false)
            : QPalette(palette), built_in(built_in) {}

        /// Read from a palette file (or the start-up palette): never changed or saved.
        bool built_in = false;
    };

    using RoleList = std::vector<std::pair<QString, QPalette::ColorRole>>;

    PaletteSettings();
    ~PaletteSettings() override;

    QString slug() const override;
    QString label() const override;
    QIcon icon() const override;
    void load(QSettings& settings) override;
    void save(QSettings& settings) override;
    QWidget* make_widget(QWidget* parent) override;

    void load_palette(const QSettings& settings, bool built_in);
    void write_palette(QSettings& settings, const QString& name, const QPalette& palette);

    /// Colour roles by their Qt names, in declaration order: the keys of every stored palette.
    static const RoleList& roles();
    static QString color_to_string(const QColor& color);
    static QColor string_to_color(const QString& text);

    /// The palette of the selected name, or the start-up palette.
    const QPalette& palette() const;
    void set_selected(const QString& name);
    void set_style(const QString& name);
    void apply_palette(const QPalette& palette);

    std::map<QString, Palette> palettes;
    QString selected;
    Palette default_palette;
    QString style;

private:
    /// A name not used yet: the name itself, or the name followed by a counter.
    QString free_name(const QString& name) const;
};

} // namespace app::settings
