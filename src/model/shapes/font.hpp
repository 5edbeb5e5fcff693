#pragma once

#include <memory>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include "model/object.hpp"
#include "model/property/property.hpp"

namespace orvanth::model {

/**
 * The font of a text shape: family, size, style and line height, resolved to a Qt font and laid out into lines.
 *
 * The faces and metrics are worked out when first read, so even the const getters change
 * what the font holds: one Font is read by one thread at a time. Drawing threads each work
 * on their own copy of a document, which keeps to that.
 */
class Font : public Object
{
    Q_OBJECT
    ORVANTH_OBJECT(Font)

    ORVANTH_OPTION_PROPERTY(QString, QStringList, family, default_family(), &Font::on_family_changed, &Font::families,
                            OptionListPropertyBase::FontFamilies, {}, PropertyTraits::Visual)
    ORVANTH_OPTION_PROPERTY(float, QList<int>, size, 32, &Font::on_font_changed, &Font::standard_sizes,
                            OptionListPropertyBase::AcceptsOtherValues, {}, PropertyTraits::Visual)
    ORVANTH_OPTION_PROPERTY(QString, QStringList, style, default_style(), &Font::on_font_changed, &Font::styles,
                            OptionListPropertyBase::NoOptionFlags, &Font::valid_style, PropertyTraits::Visual)
    ORVANTH_PROPERTY(float, line_height, 1, &Font::on_font_changed, {},
                     PropertyTraits::Visual | PropertyTraits::Percent)

public:
    struct CharData
    {
        quint32 glyph;
        /// The glyph origin on its baseline, in the coordinates of LineData::baseline.
        QPointF position;
    };

    struct LineData
    {
        std::vector<CharData> glyphs;
        QRectF bounds;
        /// (0, y) below the first line's baseline.
        QPointF baseline;
        /// (x, 0) just after the line's last character.
        QPointF advance;
        QString text;
    };

    explicit Font(Document* document);
    ~Font() override;

    QStringList families() const;
    QStringList styles() const;
    bool valid_style(const QString& style_name);
    QList<int> standard_sizes() const;

    const QFont& query() const;
    const QRawFont& raw_font() const;
    /**
     * Makes the faces now, on this thread, if they are not made yet. A face made on a
     * thread of the pool reads its font through that thread's engine data, which goes
     * when the thread ends: what draws a document elsewhere calls this first.
     */
    void prepare_faces() const;
    const QFontMetricsF& metrics() const;

    /// The natural line distance times "line_height".
    double line_spacing() const;
    double line_spacing_unscaled() const;

    /// One entry per line-feed-separated part of @p text, stacked at line_spacing().
    std::vector<LineData> layout(const QString& text) const;

    /// The outline of @p glyph at the real size, looked up in and stored into @p cache.
    QPainterPath path_for_glyph(quint32 glyph, QHash<quint32, QPainterPath>& cache, bool simplify) const;

    /// Family, style and size of @p font as one undo step.
    void from_qfont(const QFont& font);

    void refresh_data(bool refresh_styles);

    QString type_name_human() const override;
    void on_transfer(Document* document) override;

Q_SIGNALS:
    void font_changed();

private:
    /// Those of the face Qt gives for no family: a new font starts with them.
    static const QString& default_family();
    static const QString& default_style();
    void on_family_changed();
    void on_font_changed();
    /// The outline of one glyph, as add_glyph_outlines() makes it.
    QPainterPath glyph_outline(quint32 glyph, bool simplify) const;
    /**
     * Puts into @p outlines the outline of each of @p glyphs it lacks: taken from the
     * enlarged font and scaled back to the real size, shared with the other texts in the
     * same face and size. Merging the contours of a glyph met for the first time costs
     * about a millisecond: those of a text are merged side by side on threads of their own.
     */
    void add_glyph_outlines(const std::vector<quint32>& glyphs, bool simplify,
                            QHash<quint32, QPainterPath>& outlines) const;

    class Private;
    std::unique_ptr<Private> const d;

    friend class TextShape;
};

} // namespace orvanth::model
