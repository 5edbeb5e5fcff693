/*
 * Keeps palettes by name, stores the user's own in a settings array and applies the selected one
 * to the application. A palette is saved as one colour text per role and colour group, under keys
 * that load_palette() and write_palette() build in the same way from roles() and the group
 * suffixes. A selected name that is not in the map falls back to the palette captured at
 * construction. Built-in palettes share the map but are skipped when saving.
 */
#include "app/settings/palette_settings.hpp"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QMetaEnum>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "app/widgets/widget_palette_editor.hpp"

namespace app::settings {

namespace {

// An alpha written after the six colour digits: "#rrggbbaa".
constexpr int alpha_text_length = 9;
// The "#rrggbb" part that precedes the alpha digits.
constexpr int color_text_length = 7;
constexpr int hex_base = 16;

// Each role is stored for these colour groups, under the role name and the matching suffix.
constexpr QPalette::ColorGroup stored_groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
// Paired with stored_groups by position; the assertion below checks the lengths, not the order.
// The suffixes are part of the saved keys, such as "Window_active", so renaming one leaves colours
// already stored under it unread.
constexpr const char* group_suffixes[] = {"_active", "_inactive", "_disabled"};
constexpr int stored_group_count = int(std::size(stored_groups));
static_assert(std::size(group_suffixes) == std::size(stored_groups));

} // namespace

// Taken before this object applies anything, so it holds the palette in force at that moment.
PaletteSettings::PaletteSettings()
    : default_palette(QGuiApplication::palette(), true)
{
}

PaletteSettings::~PaletteSettings() = default;

QString PaletteSettings::slug() const
{
    return QStringLiteral("palette");
}

QString PaletteSettings::label() const
{
    return QObject::tr("Widget Theme");
}

QIcon PaletteSettings::icon() const
{
    return QIcon::fromTheme(QStringLiteral("preferences-desktop-theme-global"));
}

const PaletteSettings::RoleList& PaletteSettings::roles()
{
    // Built once from Qt's own enumeration; the key names double as settings keys.
    static const RoleList list = []{
        RoleList roles;
        QMetaEnum role_enum = QPalette::staticMetaObject.enumerator(
            QPalette::staticMetaObject.indexOfEnumerator("ColorRole")
        );
        for ( int i = 0; i < role_enum.keyCount(); i++ )
        {
            const QString key = QString::fromLatin1(role_enum.key(i));
            // Aliases of other roles and the count are not roles of their own.
            if ( key == QLatin1String("Background") || key == QLatin1String("Foreground")
                 || key == QLatin1String("NColorRoles") )
                continue;
            roles.emplace_back(key, QPalette::ColorRole(role_enum.value(i)));
        }
        return roles;
    }();
    return list;
}

QString PaletteSettings::color_to_string(const QColor& color)
{
    QString text = color.name();
    // Opaque colours keep the short form. Red with alpha 128 gives "#ff000080"; alpha 5 is padded
    // to "05", since string_to_color() recognises the long form by its length.
    if ( color.alpha() < 255 )
        text += QString::number(color.alpha(), hex_base).rightJustified(2, '0');
    return text;
}

QColor PaletteSettings::string_to_color(const QString& text)
{
    // Split by hand because QColor reads nine characters as "#aarrggbb", with the alpha first.
    if ( text.startsWith('#') && text.size() == alpha_text_length )
    {
        QColor color = QColor::fromString(QStringView(text).left(color_text_length));
        bool ok = false;
        int alpha = QStringView(text).right(2).toInt(&ok, hex_base);
        // toInt accepts signs and spaces; the alpha must be two plain hex digits.
        const bool plain_hex = std::all_of(text.end() - 2, text.end(), [](QChar c){
            return c.isDigit() || (c.toLower() >= 'a' && c.toLower() <= 'f');
        });
        // An unreadable alpha counts as 0, fully transparent: "+8" would parse as 8 but fails the
        // digit test.
        color.setAlpha(ok && plain_hex ? alpha : 0);
        return color;
    }
    // Other forms are left to QColor, which also knows names such as "red" and gives an invalid
    // colour for text it cannot read.
    return QColor::fromString(text);
}

// The reference points into the map or at default_palette; it must not be used after its entry is
// erased.
const QPalette& PaletteSettings::palette() const
{
    auto it = palettes.find(selected);
    if ( it == palettes.end() )
        return default_palette;
    return it->second;
}

void PaletteSettings::set_selected(const QString& name)
{
    selected = name;
    apply_palette(palette());
}

void PaletteSettings::set_style(const QString& name)
{
    // create() gives null for an unknown style: the current one stays, while the name is still
    // recorded and saved. The application takes ownership of the new style.
    if ( QStyle* new_style = QStyleFactory::create(name) )
        QApplication::setStyle(new_style);
    style = name;
}

void PaletteSettings::apply_palette(const QPalette& palette)
{
    QGuiApplication::setPalette(palette);
    QApplication::setPalette(palette);
    // A palette set on a window itself takes precedence over the application's, so open windows
    // are given the new one directly.
    const auto windows = QApplication::topLevelWidgets();
    for ( QWidget* widget : windows )
        widget->setPalette(palette);
}

QString PaletteSettings::free_name(const QString& name) const
{
    QString candidate = name;
    // With "Dark" and "Dark 1" taken, "Dark" becomes "Dark 2".
    for ( int counter = 1; palettes.count(candidate); counter++ )
        candidate = QStringLiteral("%1 %2").arg(name).arg(counter);
    return candidate;
}

void PaletteSettings::load_palette(const QSettings& settings, bool built_in)
{
    QString name = settings.value(QStringLiteral("name")).toString();
    if ( name.isEmpty() )
        return;

    // Built-in palettes have to be loaded before the user's for the renaming to work: a built-in
    // that comes later replaces the entry of its name. Two palettes of the same kind also replace
    // one another, the last one winning.
    auto existing = palettes.find(name);
    if ( existing != palettes.end() && existing->second.built_in && !built_in )
    {
        // A built-in palette keeps its name; the user's palette of that name is kept
        // beside it under a free name rather than dropped at the next save.
        name = free_name(name);
    }

    Palette palette(QPalette(), built_in);
    for ( const auto& [role_name, role] : roles() )
    {
        for ( int group = 0; group < stored_group_count; group++ )
        {
            const QString text = settings.value(role_name + QLatin1String(group_suffixes[group])).toString();
            palette.setBrush(stored_groups[group], role, QBrush(string_to_color(text)));
        }
    }
    palettes[name] = palette;
}

// Writes at the current position of `settings`: save() selects the array entry first.
void PaletteSettings::write_palette(QSettings& settings, const QString& name, const QPalette& palette)
{
    settings.setValue(QStringLiteral("name"), name);
    for ( const auto& [role_name, role] : roles() )
    {
        for ( int group = 0; group < stored_group_count; group++ )
        {
            // Only the brush's colour is stored; a pattern or gradient does not come back.
            settings.setValue(
                role_name + QLatin1String(group_suffixes[group]),
                color_to_string(palette.brush(stored_groups[group], role).color())
            );
        }
    }
}

void PaletteSettings::load(QSettings& settings)
{
    selected = settings.value(QStringLiteral("theme")).toString();
    style = settings.value(QStringLiteral("style")).toString();
    // With no stored style, the application keeps the one it has.
    if ( !style.isEmpty() )
        set_style(style);

    const int count = settings.beginReadArray(QStringLiteral("themes"));
    for ( int i = 0; i < count; i++ )
    {
        settings.setArrayIndex(i);
        load_palette(settings, false);
    }
    settings.endArray();

    // Must follow the array: before it is read, a selected user palette is not in the map and the
    // start-up one would be applied.
    apply_palette(palette());
}

void PaletteSettings::save(QSettings& settings)
{
    settings.setValue(QStringLiteral("theme"), selected);
    settings.setValue(QStringLiteral("style"), style);

    // Entries of palettes removed since the last save must not linger past the new size.
    settings.remove(QStringLiteral("themes"));
    settings.beginWriteArray(QStringLiteral("themes"));
    // Counts saved palettes, not map entries: with a built-in between two user palettes, those
    // still get entries 0 and 1, without a gap.
    int index = 0;
    for ( const auto& [name, palette] : palettes )
    {
        if ( palette.built_in )
            continue;
        settings.setArrayIndex(index++);
        write_palette(settings, name, palette);
    }
    settings.endArray();
}

QWidget* PaletteSettings::make_widget(QWidget* parent)
{
    // The editor works on this object, which must outlive it.
    return new WidgetPaletteEditor(this, parent);
}

} // namespace app::settings
