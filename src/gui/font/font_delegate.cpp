/*
 * Paints a font list row in up to two parts: the family name, then a sample of a writing system
 * the font supports. Both start from the view's font enlarged by half. A font without Latin
 * letters gets its name drawn in the view's font, so that it stays readable, and its own typeface
 * shows in the sample. The painter is handed back with the font it came with.
 */
#include "gui/font/font_delegate.hpp"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QStyle>

#include "gui/font/writing_system_sample.hpp"

namespace orvanth::gui::font {

namespace {

QFont base_font(const QStyleOptionViewItem& option)
{
    QFont font = option.font;
    // QFontInfo gives a point size even for a font set in pixels, where QFont itself returns -1.
    // The division is in whole numbers: 9 points become 13.
    font.setPointSize(QFontInfo(font).pointSize() * 3 / 2);
    return font;
}

} // namespace

FontDelegate::FontDelegate(QObject* parent)
    : QAbstractItemDelegate(parent)
{
}

void FontDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont base = base_font(option);
    QFont family_font = base;
    family_font.setFamily(text);

    const SampleChoice sample = sample_writing_system(QFontDatabase::writingSystems(family_font.family()), ui_writing_system());
    const QFont name_font = sample.has_latin ? family_font : base;

    const bool selected = option.state & QStyle::State_Selected;
    if ( selected )
    {
        // The selected case changes pen and brush too, hence the save here and the matching
        // restore at the end.
        painter->save();
        painter->setBrush(option.palette.highlight());
        painter->setPen(Qt::NoPen);
        painter->drawRect(option.rect);
        painter->setPen(QPen(option.palette.highlightedText(), 0));
    }

    const QFont old_font = painter->font();
    painter->setFont(name_font);
    const Qt::Alignment alignment = QStyle::visualAlignment(option.direction, option.displayAlignment);
    QRect rect = option.rect;
    if ( QFontMetricsF(name_font).ascent() > rect.height() )
    {
        QRect tight = painter->fontMetrics().tightBoundingRect(text);
        QRect grown = rect;
        // The font's ascent exceeds the row, so centring by font metrics would misplace the
        // letters. The ink height is used instead: a row of 20 with ink of 12 gives 28, which puts
        // the bottom edge for the text 8 pixels below the row.
        grown.setHeight(rect.height() + (rect.height() - tight.height()));
        painter->drawText(grown, int(Qt::AlignBottom | (alignment & Qt::AlignHorizontal_Mask)) | Qt::TextSingleLine, text);
    }
    else
    {
        painter->drawText(rect, int(Qt::AlignVCenter | (alignment & Qt::AlignHorizontal_Mask)) | Qt::TextSingleLine, text);
    }

    if ( sample.system != QFontDatabase::Any )
    {
        // Measured while the name's font is still set, as the sample starts after the name and two
        // spaces. In right-to-left layouts the right edge moves instead of the left.
        const int advance = painter->fontMetrics().horizontalAdvance(text + QStringLiteral("  "));
        painter->setFont(family_font);
        if ( option.direction == Qt::RightToLeft )
            rect.setRight(rect.right() - advance);
        else
            rect.setLeft(rect.left() + advance);
        painter->drawText(rect, int(Qt::AlignVCenter | (alignment & Qt::AlignHorizontal_Mask)) | Qt::TextSingleLine,
                          QFontDatabase::writingSystemSample(sample.system));
    }

    painter->setFont(old_font);
    if ( selected )
        painter->restore();
}

// Measures the name in the enlarged view font, not in its own typeface, and leaves the sample out
// of the width.
QSize FontDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(base_font(option));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

} // namespace orvanth::gui::font
