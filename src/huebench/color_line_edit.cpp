/*
 * Converts between a colour and its text: `show_color` writes the text from `color_`, and
 * `finish_editing` parses what was typed, falling back to the stored colour when it can't be read.
 */
#include "huebench/color_line_edit.hpp"

namespace huebench {

ColorLineEdit::ColorLineEdit(QWidget* parent) : QLineEdit(parent), color_(Qt::black)
{
    show_color();
    connect(this, &QLineEdit::editingFinished, this, &ColorLineEdit::finish_editing);
}

void ColorLineEdit::setShowAlpha(bool show)
{
    show_alpha = show;
    show_color();
}

void ColorLineEdit::setColor(const QColor& color)
{
    color_ = color;
    show_color();
}

void ColorLineEdit::show_color()
{
    // Alpha is written only when shown and below 255: red at alpha 128 reads "#80ff0000", opaque
    // red "#ff0000".
    if ( !color_.isValid() )
        setText(QString());
    else
        setText(color_.name(show_alpha && color_.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb));
}

void ColorLineEdit::finish_editing()
{
    QColor typed = QColor::fromString(text().trimmed());
    if ( !typed.isValid() )
    {
        // Back to the colour there is, rather than leaving a name that means nothing.
        show_color();
        return;
    }
    // The text doesn't show alpha in this mode, so the current alpha is kept, even over typed
    // alpha digits.
    if ( !show_alpha )
        typed.setAlpha(color_.alpha());
    if ( typed == color_ )
        return;
    color_ = typed;
    show_color();
    Q_EMIT colorEdited(color_);
}

} // namespace huebench
