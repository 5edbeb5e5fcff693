/*
 * Offers palettes read from disk as rows that show their names. `load` rebuilds the rows from the
 * search paths, while adding and updating change the rows first and then, if asked, write the
 * file. A failed write therefore returns false with the change still in the model.
 */
#include "huebench/color_palette_model.hpp"

#include <QDir>
#include <QRegularExpression>

namespace huebench {

void ColorPaletteModel::load()
{
    beginResetModel();
    palettes.clear();
    // Rows follow the order of the search paths and, within each, the file names. Files that fail
    // to load get no row, and equal names in two paths give two rows.
    for ( const QString& path : search_paths )
    {
        QDir dir(path);
        for ( const QString& name : dir.entryList({QStringLiteral("*.gpl")}, QDir::Files, QDir::Name) )
        {
            ColorPalette palette;
            if ( palette.load(dir.filePath(name)) )
                palettes.push_back(palette);
        }
    }
    endResetModel();
}

// Returns a shared empty palette for a row out of range. The reference points into the vector, so
// don't hold it across a load or an addition.
const ColorPalette& ColorPaletteModel::palette(int row) const
{
    static const ColorPalette none;
    return row >= 0 && row < count() ? palettes[row] : none;
}

bool ColorPaletteModel::write(const ColorPalette& palette) const
{
    if ( save_path.isEmpty() || !QDir().mkpath(save_path) )
        return false;
    // The palette's name becomes the file name: only characters that are safe in one.
    QString base = palette.name();
    // "Warm/Reds" is saved as "Warm_Reds.gpl"; a name that is empty or only spaces falls back to
    // "palette.gpl".
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _-]")), QStringLiteral("_"));
    if ( base.trimmed().isEmpty() )
        base = QStringLiteral("palette");
    return palette.save(QDir(save_path).filePath(base + QStringLiteral(".gpl")));
}

bool ColorPaletteModel::addPalette(const ColorPalette& palette, bool save)
{
    // The new row's index is the count before the insertion, so this must run ahead of
    // `push_back`.
    beginInsertRows({}, count(), count());
    palettes.push_back(palette);
    endInsertRows();
    return !save || write(palette);
}

bool ColorPaletteModel::updatePalette(int row, const ColorPalette& palette, bool save)
{
    if ( row < 0 || row >= count() )
        return false;
    palettes[row] = palette;
    Q_EMIT dataChanged(index(row, 0), index(row, 0));
    return !save || write(palette);
}

int ColorPaletteModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ColorPaletteModel::data(const QModelIndex& index, int role) const
{
    if ( !index.isValid() || index.row() >= count() )
        return {};
    if ( role == Qt::DisplayRole || role == Qt::EditRole )
        return palettes[index.row()].name();
    return {};
}

} // namespace huebench
