/*
 * Keeps application fonts installed once per distinct content and removes them when the last
 * handle goes. install hashes the bytes, returns the existing record on a match, and otherwise
 * registers the font with Qt and enters it in fonts, hashes and alias_indices, which uninstall
 * clears again. fonts holds one reference itself, so a use count of 1 means no handle is left.
 * CustomFontDatabase methods take the recursive lock before touching these maps; the Private
 * methods rely on it being held.
 */
#include "model/text/custom_font_database.hpp"

#include <utility>

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QMutexLocker>

#include "model/text/custom_font.hpp"
#include "model/text/custom_font_database_p.hpp"

namespace orvanth::model {

namespace {

/// The pixel size of the raw font that validates the bytes and names the font.
constexpr qreal raw_font_pixel_size = 16;
constexpr int format_tag_size = 4;

// A plain bool outside the registry, so it can still be read after the static instance is
// destroyed.
bool registry_alive = false;

} // namespace

CustomFontDatabase::CustomFontDatabase()
    : d(std::make_unique<Private>())
{
    registry_alive = true;
}

CustomFontDatabase::~CustomFontDatabase()
{
    // Handles still alive at exit keep their records but must not call back here.
    registry_alive = false;
}

CustomFontDatabase& CustomFontDatabase::instance()
{
    static CustomFontDatabase database;
    return database;
}

bool CustomFontDatabase::alive()
{
    return registry_alive;
}

CustomFontDatabase::FontFileFormat CustomFontDatabase::font_data_format(const QByteArray& data)
{
    // Data shorter than the tag gives a shorter array, which matches none of the cases below.
    const QByteArray tag = data.left(format_tag_size);
    if ( tag == "OTTO" )
        return OpenType;
    // The length is given because the tag holds zero bytes, at which a plain literal would end.
    if ( tag == QByteArray("\x00\x01\x00\x00", format_tag_size) )
        return TrueType;
    if ( tag == "wOF2" )
        return Woff2;
    if ( tag == "wOFF" )
        return Woff;
    return Unrecognized;
}

CustomFont CustomFontDatabase::add_font(const QString& name, const QByteArray& data)
{
    QMutexLocker locker(&d->lock);
    return d->install(name, data);
}

CustomFont CustomFontDatabase::get_font(int database_index)
{
    QMutexLocker locker(&d->lock);
    auto it = std::as_const(d->fonts).find(database_index);
    if ( it == d->fonts.cend() )
        return CustomFont();
    return CustomFont(*it);
}

std::vector<CustomFont> CustomFontDatabase::fonts() const
{
    QMutexLocker locker(&d->lock);
    std::vector<CustomFont> handles;
    handles.reserve(d->fonts.size());
    for ( const auto& record : d->fonts )
        handles.emplace_back(record);
    return handles;
}

QFont CustomFontDatabase::font(const QString& family, const QString& style, double size) const
{
    QMutexLocker locker(&d->lock);
    QString resolved_family = family;
    const auto& alias_indices = std::as_const(d->alias_indices);
    auto alias = alias_indices.find(family);
    if ( alias != alias_indices.end() && !alias->empty() )
    {
        // The font tagged first is the fallback when no style matches. With indices [3, 5], asking
        // for the style of 5 picks 5, and an unknown style picks 3. The raw pointers stay valid
        // because the map holds the records and the lock is held.
        const CustomFontData* chosen = d->fonts.value(alias->front()).get();
        for ( int index : *alias )
        {
            const CustomFontData* candidate = d->fonts.value(index).get();
            if ( candidate && candidate->raw_font.styleName() == style )
            {
                chosen = candidate;
                break;
            }
        }
        if ( chosen )
            resolved_family = chosen->raw_font.familyName();
    }

    // The constructor takes whole points only, so the size is set separately to keep fractions
    // such as 10.5.
    QFont result(resolved_family, -1, -1, false);
    result.setPointSizeF(size);
    result.setStyleName(style);
    return result;
}

QHash<QString, std::set<QString>> CustomFontDatabase::aliases() const
{
    QMutexLocker locker(&d->lock);
    QHash<QString, std::set<QString>> result;
    for ( auto it = d->alias_indices.begin(); it != d->alias_indices.end(); ++it )
    {
        std::set<QString>& families = result[it.key()];
        for ( int index : it.value() )
        {
            if ( auto record = d->fonts.value(index) )
                families.insert(record->raw_font.familyName());
        }
    }
    return result;
}

bool CustomFontDatabase::is_system_family(const QString& family) const
{
    QMutexLocker locker(&d->lock);
    // Without a snapshot no install has reached Qt yet, so the live list is still free of this
    // registry's fonts.
    if ( d->system_families )
        return d->system_families->contains(family);
    return QFontDatabase::families().contains(family);
}

void CustomFontDatabase::remove_reference(int database_index)
{
    QMutexLocker locker(&d->lock);
    auto it = d->fonts.find(database_index);
    // Two threads may drop the last two handles before either takes the lock; the first then
    // uninstalls, and the second finds no entry.
    if ( it == d->fonts.end() )
        return;
    if ( it->use_count() == 1 )
        d->uninstall(*it);
}

CustomFont CustomFontDatabase::Private::install(const QString& name, const QByteArray& data)
{
    if ( data.size() > max_font_data_size )
        return CustomFont();

    const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha1);

    auto known = hashes.find(hash);
    if ( known != hashes.end() )
    {
        DataPtr record = fonts.value(*known);
        tag_alias(record, name);
        return CustomFont(record);
    }

    QRawFont raw_font(data, raw_font_pixel_size);
    if ( !raw_font.isValid() )
        return CustomFont();

    if ( !system_families )
    {
        const QStringList families = QFontDatabase::families();
        system_families = QSet<QString>(families.begin(), families.end());
    }
    const int database_index = QFontDatabase::addApplicationFontFromData(data);
    if ( database_index == -1 )
        return CustomFont();

    auto record = std::make_shared<CustomFontData>();
    record->raw_font = raw_font;
    record->database_index = database_index;
    record->hash = hash;
    record->data = data;
    hashes.insert(hash, database_index);
    fonts.insert(database_index, record);
    tag_alias(record, name);
    return CustomFont(record);
}

void CustomFontDatabase::Private::tag_alias(const DataPtr& record, const QString& name)
{
    if ( name.isEmpty() || name == record->raw_font.familyName() )
        return;
    // insert reports false for a name already tagged, which keeps an index from being listed
    // twice.
    if ( record->aliases.insert(name).second )
        alias_indices[name].push_back(record->database_index);
}

void CustomFontDatabase::Private::uninstall(const DataPtr& record_in)
{
    // Keeps the record alive while its map entry goes.
    DataPtr record = record_in;
    for ( const QString& alias : record->aliases )
    {
        auto it = alias_indices.find(alias);
        if ( it == alias_indices.end() )
            continue;
        // With [3, 5], removing 3 leaves [5]; removing 5 then erases the key, so no empty list
        // stays behind.
        if ( it->size() > 1 )
            it->removeAll(record->database_index);
        else
            alias_indices.erase(it);
    }
    // A hash left behind would make a later install of the same bytes look up a record that is
    // gone.
    hashes.remove(record->hash);
    QFontDatabase::removeApplicationFont(record->database_index);
    fonts.remove(record->database_index);
}

} // namespace orvanth::model

#include "moc_custom_font_database.cpp"
