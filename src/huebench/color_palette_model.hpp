#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QStringList>

#include "huebench/color_palette.hpp"

namespace huebench {

/// The installed colour palettes: every ".gpl" file of the search paths, one row each;
/// palettes added or updated with saving on are written to the save path.
class ColorPaletteModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setSearchPaths(const QStringList& paths) { search_paths = paths; }
    void setSavePath(const QString& path) { save_path = path; }
    QStringList searchPaths() const { return search_paths; }
    QString savePath() const { return save_path; }

    /// Reads every palette of the search paths, replacing the rows.
    void load();
    int count() const { return int(palettes.size()); }
    const ColorPalette& palette(int row) const;
    /// Appends the palette; with `save`, also writes it to the save path. False when saving failed.
    bool addPalette(const ColorPalette& palette, bool save);
    bool updatePalette(int row, const ColorPalette& palette, bool save);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    bool write(const ColorPalette& palette) const;

    QStringList search_paths;
    QString save_path;
    std::vector<ColorPalette> palettes;
};

} // namespace huebench
