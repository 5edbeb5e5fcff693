#include "model/shapes/font.hpp"

#include <algorithm>
#include <optional>

#include <QFontDatabase>
#include <QFontInfo>
#include <QMetaEnum>
#include <QTextLayout>
#include <QThread>
#include <QTransform>

#include "model/assets/assets.hpp"
#include "model/command/base.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/shapes/glyph_outline_cache.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/text/glyph_contours.hpp"
#include "model/text/side_by_side.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Font)

namespace {

/// Outlines come from a font this many times larger, so hinting at small sizes does not distort them.
constexpr double outline_upscale = 1000;
/// ...but never larger than this, so large texts do not request huge fonts.
constexpr double max_outline_point_size = 4000;

/// Every weight name, plain, " Italic" and " Oblique": offered when the family is not found.
const QStringList& default_styles()
{
    static const QStringList styles = [] {
        QStringList list;
        const QMetaEnum weights = QMetaEnum::fromType<QFont::Weight>();
        for ( int i = 0; i < weights.keyCount(); i++ )
        {
            const QString key = QString::fromLatin1(weights.key(i));
            list << key << key + " Italic" << key + " Oblique";
        }
        return list;
    }();
    return styles;
}

/// The family of a raw font; empty for the placeholder Qt gives for sizes below a pixel,
/// whose family Qt cannot answer without crashing.
QString family_of(const QRawFont& raw)
{
    return raw.isValid() && raw.pixelSize() > 0 ? raw.familyName() : QString();
}

/// What a new font starts as: the face Qt gives for no family, and that family's styles.
struct DefaultFace
{
    QString family;
    QString style;
    QStringList styles;
};

/**
 * Worked out once: a font read from a file is given its own family at once, and loading
 * the default face for each text cost a font match and a face load every time.
 */
const DefaultFace& default_face()
{
    static const DefaultFace face = [] {
        DefaultFace found;
        const QRawFont raw = QRawFont::fromFont(QFont());
        found.family = raw.familyName();
        found.styles = QFontDatabase::styles(found.family);
        const bool installed = !found.styles.empty();
        if ( !installed )
            found.styles = default_styles();
        if ( found.styles.contains(raw.styleName()) )
            found.style = raw.styleName();
        else if ( installed )
            found.style = found.styles.front();
        return found;
    }();
    return face;
}

/// Threads that merge a text's new glyphs besides the one that lays it out.
int glyph_helpers()
{
    return std::clamp(QThread::idealThreadCount() - 1, 0, 7);
}

/// @p raw, taken from the enlarged font, merged when @p simplify, and scaled by @p factor if any.
QPainterPath finish_outline(const QPainterPath& raw, bool simplify, const std::optional<double>& factor)
{
    QPainterPath outline = simplify ? merge_overlapping_contours(raw) : raw;
    if ( !factor )
        return outline;
    return QTransform::fromScale(*factor, *factor).map(outline);
}

} // namespace

class Font::Private
{
public:
    QStringList styles;
    QFont query;
    QRawFont raw_font;
    QRawFont upscaled_raw_font;
    QByteArray outline_face;
    QFontMetricsF metrics{QFont()};
    /// To the font list of the document, so a family embedded later is found at once.
    QMetaObject::Connection font_list_connection;

    /**
     * What follows from the properties is worked out when first asked for: loading a
     * face costs a font match each time, and a font read from a file has its family,
     * style and size set one after the other, each of which would load faces again.
     */
    bool raw_stale = true;
    bool sizes_stale = true;

    void resolve(const Font* font)
    {
        query = CustomFontDatabase::instance().font(font->family.get(), font->style.get(), font->size.get());
        raw_stale = true;
    }

    /// The face of the query, which tells whether the family is installed.
    void ensure_raw()
    {
        if ( !raw_stale )
            return;
        raw_stale = false;
        sizes_stale = true;
        raw_font = QRawFont::fromFont(query);
        const QString requested = query.family();
        if ( !family_of(raw_font).startsWith(requested) )
        {
            // Fonts installed as one family per style name the family after the style.
            QFont per_style = query;
            per_style.setFamily(requested + ' ' + query.styleName());
            QRawFont per_style_raw = QRawFont::fromFont(per_style);
            if ( family_of(per_style_raw).startsWith(requested) )
            {
                query = per_style;
                raw_font = per_style_raw;
            }
        }
    }

    /// The metrics and the enlarged face too.
    void ensure()
    {
        ensure_raw();
        if ( !sizes_stale )
            return;
        sizes_stale = false;
        metrics = QFontMetricsF(query);

        QFont upscaled = query;
        upscaled.setPointSizeF(std::min(query.pointSizeF() * outline_upscale, max_outline_point_size));
        upscaled_raw_font = QRawFont::fromFont(upscaled);
        outline_face = face_key();
    }

    /// What scales outlines of the enlarged font back to the real size; none without a size.
    std::optional<double> outline_factor() const
    {
        if ( upscaled_raw_font.pixelSize() == 0 )
            return std::nullopt;
        return raw_font.pixelSize() / upscaled_raw_font.pixelSize();
    }

    /// Names the face and sizes the outlines come from, for outlines shared with other
    /// texts: the font file's header (checksum, dates) tells apart files of the same names.
    QByteArray face_key() const
    {
        QByteArray key = upscaled_raw_font.isValid() ? upscaled_raw_font.fontTable("head") : QByteArray();
        // Without a header nothing tells two files of the same names apart: not shared.
        if ( key.isEmpty() )
            return {};
        const QString names = upscaled_raw_font.familyName() + QChar(0) + upscaled_raw_font.styleName() + QChar(0);
        key.append(names.toUtf8());
        for ( double value : {upscaled_raw_font.pixelSize(), raw_font.pixelSize(),
                              double(upscaled_raw_font.weight()), double(upscaled_raw_font.style())} )
            key.append(reinterpret_cast<const char*>(&value), sizeof(value));
        return key;
    }

    void refresh_styles(Font* font)
    {
        ensure_raw();
        if ( family_of(raw_font).startsWith(query.family()) )
        {
            styles = QFontDatabase::styles(font->family.get());
            if ( !styles.empty() && !styles.contains(font->style.get()) )
                font->style.set(styles.front());
        }
        else
        {
            styles = default_styles();
        }
    }
};

Font::Font(Document* document)
    : Object(document), d(std::make_unique<Private>())
{
    // The family and style start as the default face's, whose styles are known already.
    d->styles = default_face().styles;
    d->resolve(this);
    on_transfer(document);
}

Font::~Font() = default;

QStringList Font::families() const
{
    return QFontDatabase::families();
}

QStringList Font::styles() const
{
    return d->styles;
}

bool Font::valid_style(const QString& style_name)
{
    return d->styles.contains(style_name);
}

QList<int> Font::standard_sizes() const
{
    QList<int> sizes = QFontDatabase::standardSizes();
    const int current = qRound(query().pointSizeF());
    auto it = std::lower_bound(sizes.begin(), sizes.end(), current);
    if ( it == sizes.end() || *it != current )
        sizes.insert(it, current);
    return sizes;
}

const QFont& Font::query() const
{
    d->ensure_raw();
    return d->query;
}

void Font::prepare_faces() const
{
    d->ensure();
}

const QRawFont& Font::raw_font() const
{
    d->ensure_raw();
    return d->raw_font;
}

const QFontMetricsF& Font::metrics() const
{
    d->ensure();
    return d->metrics;
}

double Font::line_spacing() const
{
    return line_spacing_unscaled() * line_height.get();
}

double Font::line_spacing_unscaled() const
{
    const QFontMetricsF& font_metrics = metrics();
    return font_metrics.ascent() + font_metrics.descent();
}

const QString& Font::default_family()
{
    return default_face().family;
}

const QString& Font::default_style()
{
    return default_face().style;
}

void Font::on_family_changed()
{
    refresh_data(true);
}

void Font::on_font_changed()
{
    refresh_data(false);
}

void Font::refresh_data(bool refresh_styles)
{
    d->resolve(this);
    if ( refresh_styles )
        d->refresh_styles(this);
    Q_EMIT font_changed();
}

std::vector<Font::LineData> Font::layout(const QString& text) const
{
    const QStringList parts = text.split('\n');

    d->ensure();
    // Qt folds a line feed into the preceding line as trailing white space, so empty lines
    // would vanish; a line separator is a hard break that keeps one line per part.
    QString layout_text = text;
    layout_text.replace(QChar('\n'), QChar(QChar::LineSeparator));
    QTextLayout text_layout(layout_text, d->query, nullptr);
    QTextOption option;
    option.setUseDesignMetrics(true);
    text_layout.setTextOption(option);
    text_layout.beginLayout();
    for ( int i = 0; i < parts.size(); i++ )
    {
        QTextLine line = text_layout.createLine();
        if ( !line.isValid() )
            break;
        line.setNumColumns(parts[i].size());
        line.setLeadingIncluded(true);
    }
    text_layout.endLayout();

    std::vector<LineData> lines;
    const double ascent = d->metrics.ascent();
    const double step = line_spacing();
    double y = 0;
    for ( int i = 0; i < text_layout.lineCount() && i < parts.size(); i++ )
    {
        QTextLine text_line = text_layout.lineAt(i);
        LineData& line = lines.emplace_back();
        line.bounds = text_line.rect();
        line.baseline = QPointF(0, y);
        line.text = parts[i];
        const int start = text_line.textStart();
        for ( const QGlyphRun& run : text_line.glyphRuns(start, parts[i].size()) )
        {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for ( int g = 0; g < indexes.size(); g++ )
                line.glyphs.push_back({indexes[g], QPointF(positions[g].x(), y - ascent + positions[g].y())});
        }
        // Cursor positions count from the start of the whole text, not of the line.
        line.advance = QPointF(text_line.cursorToX(start + parts[i].size()), 0);
        y += step;
    }
    return lines;
}

QPainterPath Font::path_for_glyph(quint32 glyph, QHash<quint32, QPainterPath>& cache, bool simplify) const
{
    auto it = cache.find(glyph);
    if ( it != cache.end() )
        return *it;
    QPainterPath path = glyph_outline(glyph, simplify);
    cache.insert(glyph, path);
    return path;
}

QPainterPath Font::glyph_outline(quint32 glyph, bool simplify) const
{
    QHash<quint32, QPainterPath> one;
    add_glyph_outlines({glyph}, simplify, one);
    return one.value(glyph);
}

void Font::add_glyph_outlines(const std::vector<quint32>& glyphs, bool simplify,
                              QHash<quint32, QPainterPath>& outlines) const
{
    d->ensure();
    std::vector<quint32> distinct = glyphs;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Raw outlines are read here: a raw font belongs to the thread that uses it.
    std::vector<quint32> missing;
    std::vector<QPainterPath> made;
    for ( quint32 glyph : distinct )
    {
        if ( outlines.contains(glyph) )
            continue;
        std::optional<QPainterPath> kept = d->outline_face.isEmpty()
                                               ? std::nullopt
                                               : GlyphOutlineCache::find(d->outline_face, glyph, simplify);
        if ( kept )
        {
            outlines.insert(glyph, *kept);
            continue;
        }
        missing.push_back(glyph);
        made.push_back(d->upscaled_raw_font.pathForGlyph(glyph));
    }

    const std::optional<double> factor = d->outline_factor();
    side_by_side(int(made.size()), glyph_helpers(), [&made, simplify, factor](int i) {
        made[std::size_t(i)] = finish_outline(made[std::size_t(i)], simplify, factor);
    });
    for ( std::size_t i = 0; i < missing.size(); i++ )
    {
        if ( !d->outline_face.isEmpty() )
            GlyphOutlineCache::keep(d->outline_face, missing[i], simplify, made[i]);
        outlines.insert(missing[i], made[i]);
    }
}

void Font::from_qfont(const QFont& font)
{
    command::UndoMacroGuard guard(tr("Change Font"), document());
    const QFontInfo info(font);
    family.set_undoable(QVariant(info.family()));
    style.set_undoable(QVariant(info.styleName()));
    size.set_undoable(QVariant(font.pointSizeF()));
}

QString Font::type_name_human() const
{
    return tr("Font");
}

void Font::on_transfer(Document* document)
{
    QObject::disconnect(d->font_list_connection);
    d->font_list_connection = {};
    if ( !document || !document->assets() )
        return;
    d->font_list_connection = connect(document->assets()->fonts.get(), &FontList::font_added, this, [this, document] {
        refresh_data(true);
        Q_EMIT document->graphics_invalidated();
    });
}

} // namespace orvanth::model

#include "moc_font.cpp"
