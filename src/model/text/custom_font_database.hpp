#pragma once

#include <memory>
#include <set>
#include <vector>

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QRawFont>
#include <QString>

namespace orvanth::model {

class CustomFont;

/**
 * The process-wide registry of fonts that are not installed on the computer:
 * fonts embedded in documents, downloaded or loaded from files.
 *
 * Each distinct content (by SHA-1) is installed into Qt's application font
 * database once and kept there for as long as some CustomFont handle holds it.
 * Fonts are added on the GUI thread; looking them up is safe from any thread, so
 * that copies of a document can be drawn on others.
 */
class CustomFontDatabase : public QObject
{
    Q_OBJECT

public:
    /// What the first bytes of a font file say it is.
    enum FontFileFormat
    {
        Unrecognized = 0,
        TrueType = 1,
        /// OpenType with CFF outlines.
        OpenType = 2,
        Woff2 = 3,
        Woff = 4,
    };

    /// One installed font, shared by every handle to it.
    struct CustomFontData
    {
        QRawFont raw_font;
        int database_index = -1;
        QByteArray hash;
        QByteArray data;
        QString source_url;
        QString css_url;
        /// Names the font was added under that differ from its own family name.
        std::set<QString> aliases;
    };

    /// Larger font data is refused unread: documents and downloads may hold anything.
    static constexpr qsizetype max_font_data_size = 64 * 1024 * 1024;

    static CustomFontDatabase& instance();

    static FontFileFormat font_data_format(const QByteArray& data);

    /**
     * Installs @p data (or finds it installed) and tags it with @p name when that
     * differs from the font's family. Invalid when the bytes are no usable font
     * or larger than max_font_data_size.
     */
    CustomFont add_font(const QString& name, const QByteArray& data);
    /// Invalid when no installed font has @p database_index.
    CustomFont get_font(int database_index);
    std::vector<CustomFont> fonts() const;

    /// The font for a family or alias, a style name and a point size.
    QFont font(const QString& family, const QString& style, double size) const;

    /**
     * Whether the computer's own fonts have @p family. Installed fonts show in the
     * font database's family list too, so that list alone cannot tell.
     */
    bool is_system_family(const QString& family) const;

    /// Each alias with the family names of the fonts tagged with it.
    QHash<QString, std::set<QString>> aliases() const;

private:
    CustomFontDatabase();
    ~CustomFontDatabase() override;

    /// Whether the registry still exists: handles released at exit must not reach it.
    static bool alive();
    /// Uninstalls the font once the registry holds the only reference to it.
    void remove_reference(int database_index);

    class Private;
    std::unique_ptr<Private> const d;

    friend class CustomFont;
};

} // namespace orvanth::model
