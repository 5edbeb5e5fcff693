/*
 * Shows and stores which clipboard serialisers are switched on, through one table shared by the
 * whole process. load() fills the flags from QSettings, the check boxes of make_widget() change
 * them at once, and save() writes them back. Whether an entry is in use also depends on
 * ClipboardFormatNames, which is asked anew at each call.
 */
#include "gui/settings/clipboard_settings.hpp"

#include <QCheckBox>
#include <QGuiApplication>
#include <QSettings>
#include <QVBoxLayout>

#include "gui/settings/clipboard_format_names.hpp"

namespace orvanth::gui::settings {

namespace {

std::vector<ClipboardSettings::MimeSettings>& mutable_mime_types()
{
    // The icons are fetched once, on the first call, so a window icon set later does not reach the
    // native entry.
    static std::vector<ClipboardSettings::MimeSettings> table{
        // The application's window icon is the program logo ("images/logo.svg" of the data folders).
        {ClipboardSettings::native_slug, true, QGuiApplication::windowIcon()},
        {"svg", true, QIcon::fromTheme("image-svg+xml")},
        {"raster", true, QIcon::fromTheme("image-png")},
        {"json", false, QIcon::fromTheme("application-json")},
    };
    return table;
}

bool is_native(const ClipboardSettings::MimeSettings& entry)
{
    return entry.slug == QLatin1String(ClipboardSettings::native_slug);
}

} // namespace

QString ClipboardSettings::MimeSettings::name() const
{
    return ClipboardFormatNames::name(slug);
}

bool ClipboardSettings::MimeSettings::available() const
{
    return ClipboardFormatNames::contains(slug);
}

bool ClipboardSettings::MimeSettings::in_use() const
{
    return enabled && available();
}

ClipboardSettings::~ClipboardSettings() = default;

const std::vector<ClipboardSettings::MimeSettings>& ClipboardSettings::mime_types()
{
    return mutable_mime_types();
}

QString ClipboardSettings::slug() const
{
    return QStringLiteral("clipboard");
}

QString ClipboardSettings::label() const
{
    return QObject::tr("Clipboard");
}

QIcon ClipboardSettings::icon() const
{
    return QIcon::fromTheme(QStringLiteral("klipper"));
}

void ClipboardSettings::load(QSettings& settings)
{
    // The current flag is the fallback, so a missing key changes nothing: with nothing stored,
    // "json" stays off and "svg" on at the first load.
    for ( auto& entry : mutable_mime_types() )
        if ( !is_native(entry) )
            entry.enabled = settings.value(entry.slug, entry.enabled).toBool();
}

void ClipboardSettings::save(QSettings& settings)
{
    // Entries whose serialiser is missing in this run are written too, so the choice survives.
    for ( const auto& entry : mutable_mime_types() )
        if ( !is_native(entry) )
            settings.setValue(entry.slug, entry.enabled);
}

QWidget* ClipboardSettings::make_widget(QWidget* parent)
{
    auto page = new QWidget(parent);
    auto layout = new QVBoxLayout(page);
    auto& table = mutable_mime_types();
    for ( std::size_t i = 0; i < table.size(); i++ )
    {
        const MimeSettings& entry = table[i];
        auto box = new QCheckBox(entry.name(), page);
        box->setObjectName(entry.slug);
        box->setIcon(entry.icon);
        box->setCheckable(true);
        box->setChecked(entry.enabled);
        layout->addWidget(box);
        // These boxes show their flag but stay unconnected, so the page cannot change it.
        if ( is_native(entry) || !entry.available() )
        {
            box->setEnabled(false);
            continue;
        }
        // The entry is captured by index, which stays valid because the table keeps its size.
        // Unlike toggled, clicked is not emitted by setChecked().
        QObject::connect(box, &QCheckBox::clicked, page, [i](bool checked){
            mutable_mime_types()[i].enabled = checked;
        });
    }
    layout->addStretch();
    return page;
}

} // namespace orvanth::gui::settings
