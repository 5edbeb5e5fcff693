#pragma once

#include <memory>

#include <QAbstractListModel>
#include <QFontDatabase>
#include <QStringList>

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui::font {

/**
 * Font families to pick a text font from: the system's (filtered by pitch and
 * scalability, for one writing system) and those embedded in the document, with the
 * user's favourites listed again at the top. Column 1 shows the favourite star.
 */
class FontModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /// The same bits as QFontComboBox's filters.
    enum FontFilter
    {
        AllFonts = 0,
        ScalableFonts = 1,
        NonScalableFonts = 2,
        MonospacedFonts = 4,
        ProportionalFonts = 8,
    };
    Q_DECLARE_FLAGS(FontFilters, FontFilter)
    Q_FLAG(FontFilters)

    explicit FontModel(QObject* parent = nullptr);
    ~FontModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QStringList favourites() const;
    void set_favourites(const QStringList& names);
    void set_favourite(const QString& family, bool favourite);
    void toggle_favourite(const QString& family);

    FontFilters font_filters() const;
    void set_font_filters(FontFilters filters);
    QFontDatabase::WritingSystem writing_system() const;
    void set_writing_system(QFontDatabase::WritingSystem system);
    void reset();

    /// The family's row below the favourites; invalid when it is not listed.
    QModelIndex index_for_font(const QString& family) const;

    /// Lists the document's embedded families too; the model follows its font list.
    void set_document(model::Document* document);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font

Q_DECLARE_OPERATORS_FOR_FLAGS(orvanth::gui::font::FontModel::FontFilters)
