/*
 * Presents font families as one flat list: favourites fill the first rows, and the sorted list of
 * families follows, so a favourite that is also listed appears twice. Two string lists back these
 * blocks, and a row in the lower block is a position plus the current number of favourite rows.
 * New filters or a new writing system rebuild both lists inside a model reset, while changes to
 * favourites and document fonts insert or remove rows. Attaching a document copies its family
 * names, then follows its font list through two connections that are dropped before another
 * document is attached.
 */
#include "gui/font/font_model.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include <QIcon>
#include <QPointer>

#include "model/assets/assets.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"
#include "model/text/custom_font_database.hpp"

namespace orvanth::gui::font {

namespace {

/// Position of the first entry greater than @p name in a sorted list.
int insert_position(const QStringList& list, const QString& name)
{
    // The list must be sorted by QString's own operator<, the order that std::set gives the lists
    // here. In {A, C, D} the name B gives 1.
    return int(std::upper_bound(list.begin(), list.end(), name) - list.begin());
}

} // namespace

// rebuild() sends no model signals, so a caller with views attached must wrap it in a reset. The
// maybe_ helpers announce their own rows through parent.
class FontModel::Private
{
public:
    explicit Private(FontModel* parent) : parent(parent) {}

    // Each pair of bits filters only when exactly one of the two is set; both or neither accept
    // everything. With filters = 5 (scalable and monospaced), a family must be smoothly scalable
    // and fixed pitch. With 2, it passes only if isSmoothlyScalable() is false.
    bool valid(const QString& family) const
    {
        const bool scalable = filters & ScalableFonts;
        const bool non_scalable = filters & NonScalableFonts;
        if ( scalable != non_scalable && QFontDatabase::isSmoothlyScalable(family, {}) != scalable )
            return false;
        const bool mono = filters & MonospacedFonts;
        const bool proportional = filters & ProportionalFonts;
        if ( mono != proportional && QFontDatabase::isFixedPitch(family, {}) != mono )
            return false;
        return true;
    }

    // Walks a std::set, so the rows come out sorted as insert_position() needs. A favourite that
    // the filters reject gets no row but stays in favourites, and returns once they admit it.
    QStringList rebuild_faves() const
    {
        QStringList rows;
        for ( const QString& name : favourites )
            if ( valid(name) )
                rows.push_back(name);
        return rows;
    }

    void rebuild()
    {
        favourite_rows = rebuild_faves();
        // The set sorts the names and merges a family that is both installed and embedded into one
        // entry.
        std::set<QString> names;
        for ( const QString& family : QFontDatabase::families(writing_system) )
            if ( valid(family) )
                names.insert(family);
        // Embedded families skip valid(), so they stay listed whatever the filters say.
        for ( const QString& family : document_families )
            names.insert(family);
        families = QStringList(names.begin(), names.end());
    }

    int favourite_count() const { return int(favourite_rows.size()); }

    // Maps a row to its family across both blocks. With 2 favourite rows, row 1 is
    // favourite_rows[1] and row 3 is families[1]; a row outside both blocks gives an empty string.
    QString family_at(int row) const
    {
        if ( row < 0 )
            return {};
        if ( row < favourite_count() )
            return favourite_rows[row];
        row -= favourite_count();
        return row < families.size() ? families[row] : QString();
    }

    void maybe_add_family(const QString& name)
    {
        if ( families.contains(name) )
            return;
        const int position = insert_position(families, name);
        // With 2 favourite rows, a family inserted at position 1 appears at model row 3.
        const int row = favourite_count() + position;
        parent->beginInsertRows({}, row, row);
        families.insert(position, name);
        parent->endInsertRows();
    }

    void maybe_remove_family(const QString& name)
    {
        // Qt's family list also holds application fonts added at run time, so being in it does not
        // prove that a family is the system's; the custom database is asked as well.
        if ( model::CustomFontDatabase::instance().is_system_family(name)
             && QFontDatabase::families(writing_system).contains(name) )
            return;
        const int position = families.indexOf(name);
        if ( position == -1 )
            return;
        // The row depends on favourite_count(), so it is worked out before the favourite row below
        // is taken away.
        const int row = favourite_count() + position;
        parent->beginRemoveRows({}, row, row);
        families.removeAt(position);
        parent->endRemoveRows();

        const int favourite_row = favourite_rows.indexOf(name);
        if ( favourite_row != -1 )
        {
            parent->beginRemoveRows({}, favourite_row, favourite_row);
            favourite_rows.removeAt(favourite_row);
            parent->endRemoveRows();
        }
    }

    // One entry is kept per embedded font, which makes the list a count of uses. Two fonts of one
    // family give two entries and one row; removing the first font leaves one entry, and the row
    // stays.
    void add_document_family(const QString& name)
    {
        document_families.push_back(name);
        maybe_add_family(name);
    }

    void remove_document_family(const QString& name)
    {
        // Another embedded font of the same family keeps it listed.
        auto it = std::find(document_families.begin(), document_families.end(), name);
        if ( it != document_families.end() )
            document_families.erase(it);
        if ( std::find(document_families.begin(), document_families.end(), name) == document_families.end() )
            maybe_remove_family(name);
    }

    FontModel* parent;
    QFontDatabase::WritingSystem writing_system = QFontDatabase::Any;
    FontFilters filters = AllFonts;
    // All favourites by name, including those without a row at present; favourite_rows holds only
    // the ones shown.
    std::set<QString> favourites;
    QStringList favourite_rows;
    QStringList families;
    /// Guarded: the window may destroy a document before switching away from it.
    QPointer<model::Document> document;
    /// Families this model added for the document, kept here so that switching
    /// away never has to read a document that may be gone.
    std::vector<QString> document_families;
    std::vector<QMetaObject::Connection> connections;
};

FontModel::FontModel(QObject* parent)
    : QAbstractListModel(parent), d(std::make_unique<Private>(this))
{
    d->rebuild();
}

// The connected lambdas reach into d, so they are cut off here, before d is destroyed.
FontModel::~FontModel()
{
    for ( const auto& connection : d->connections )
        disconnect(connection);
}

int FontModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : d->favourite_count() + int(d->families.size());
}

int FontModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FontModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which family_at() returns an empty string, so looking up
    // before the validity check is harmless.
    const QString family = d->family_at(index.row());
    if ( !index.isValid() || family.isEmpty() )
        return {};

    if ( index.column() == 0 )
    {
        switch ( role )
        {
            case Qt::DisplayRole:
            case Qt::EditRole:
            case Qt::ToolTipRole:
            case Qt::WhatsThisRole:
                return family;
            case Qt::DecorationRole:
                if ( index.row() < d->favourite_count() )
                    return QIcon::fromTheme(QStringLiteral("favorite"));
                return {};
        }
    }
    else if ( index.column() == 1 && role == Qt::DecorationRole )
    {
        return QIcon::fromTheme(d->favourites.count(family) ? QStringLiteral("starred-symbolic")
                                                            : QStringLiteral("non-starred-symbolic"));
    }
    return {};
}

QStringList FontModel::favourites() const
{
    return QStringList(d->favourites.begin(), d->favourites.end());
}

// Replaces the favourites block in two steps, a removal of all old rows and an insertion of the
// new ones, so the row count matches what views were told after each step. An empty range must not
// be announced, hence the checks on both sides.
void FontModel::set_favourites(const QStringList& names)
{
    const int old_count = d->favourite_count();
    if ( old_count )
        beginRemoveRows({}, 0, old_count - 1);
    d->favourites = std::set<QString>(names.begin(), names.end());
    d->favourite_rows.clear();
    if ( old_count )
        endRemoveRows();

    QStringList rows = d->rebuild_faves();
    if ( !rows.isEmpty() )
        beginInsertRows({}, 0, int(rows.size()) - 1);
    d->favourite_rows = rows;
    if ( !rows.isEmpty() )
        endInsertRows();
}

void FontModel::set_favourite(const QString& family, bool favourite)
{
    if ( favourite )
    {
        // A family that is already a favourite changes nothing. A new one that the filters reject
        // is remembered without a row.
        if ( !d->favourites.insert(family).second || !d->valid(family) )
            return;
        const int row = insert_position(d->favourite_rows, family);
        beginInsertRows({}, row, row);
        d->favourite_rows.insert(row, family);
        endInsertRows();
    }
    else
    {
        if ( !d->favourites.erase(family) )
            return;
        // A favourite hidden by the filters has no row to remove, so erasing it from the set is
        // enough.
        const int row = d->favourite_rows.indexOf(family);
        if ( row == -1 )
            return;
        beginRemoveRows({}, row, row);
        d->favourite_rows.removeAt(row);
        endRemoveRows();
    }
    // The star of the family's own row changes too.
    const int family_row = d->families.indexOf(family);
    if ( family_row != -1 )
    {
        // Worked out after the favourite row has changed, so the offset is the new one: when
        // favourites grow from 2 to 3, the family at position 4 has its star in row 7.
        QModelIndex star = index(d->favourite_count() + family_row, 1);
        Q_EMIT dataChanged(star, star, {Qt::DecorationRole});
    }
}

void FontModel::toggle_favourite(const QString& family)
{
    set_favourite(family, !d->favourites.count(family));
}

FontModel::FontFilters FontModel::font_filters() const
{
    return d->filters;
}

void FontModel::set_font_filters(FontFilters filters)
{
    d->filters = filters;
    reset();
}

QFontDatabase::WritingSystem FontModel::writing_system() const
{
    return d->writing_system;
}

void FontModel::set_writing_system(QFontDatabase::WritingSystem system)
{
    d->writing_system = system;
    reset();
}

// Rebuilds both blocks at once, since filters decide on favourite rows as well. Persistent indexes
// and a view's current row do not survive it.
void FontModel::reset()
{
    beginResetModel();
    d->rebuild();
    endResetModel();
}

QModelIndex FontModel::index_for_font(const QString& family) const
{
    const int position = d->families.indexOf(family);
    if ( position == -1 )
        return {};
    return index(d->favourite_count() + position, 0);
}

void FontModel::set_document(model::Document* document)
{
    // A destroyed document leaves the guard null while its families are still listed.
    if ( document == d->document.data() && (document || d->document_families.empty()) )
        return;

    // The lambdas write to document_families, so the previous document's are disconnected before
    // that list is emptied.
    for ( const auto& connection : d->connections )
        disconnect(connection);
    d->connections.clear();
    // A moved-from vector has no promised content, so it is cleared explicitly. Repeated names do
    // no harm: the second removal finds no row and returns.
    const std::vector<QString> old_families = std::move(d->document_families);
    d->document_families.clear();
    for ( const QString& family : old_families )
        d->maybe_remove_family(family);

    d->document = document;
    if ( !document )
        return;

    model::FontList* fonts = document->assets()->fonts.get();
    for ( const auto& font : fonts->values )
        d->add_document_family(font->family());

    d->connections.push_back(connect(fonts, &model::FontList::font_added, this, [this](model::EmbeddedFont* font) {
        // A font with database index -1 gets no entry when it is added later.
        if ( font->database_index() != -1 )
            d->add_document_family(font->family());
    }));
    d->connections.push_back(connect(fonts, &model::DocumentNode::docnode_child_remove_end, this,
        [this](model::DocumentNode* node, int) {
            // The signal reports nodes of any type; the cast yields null for those that are not
            // embedded fonts.
            if ( auto font = qobject_cast<model::EmbeddedFont*>(node) )
                d->remove_document_family(font->family());
        }));
}

} // namespace orvanth::gui::font
