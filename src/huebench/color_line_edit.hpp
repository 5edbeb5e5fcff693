#pragma once

#include <QColor>
#include <QLineEdit>

namespace huebench {

/// A line edit for a colour name ("#rrggbb", "#aarrggbb" or an SVG colour name).
/// The colour is announced when the user finishes typing, not at every key, so a
/// half-typed name never becomes a colour.
class ColorLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ColorLineEdit(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    bool showAlpha() const { return show_alpha; }
    void setShowAlpha(bool show);

public Q_SLOTS:
    /// Shows the colour; emits nothing.
    void setColor(const QColor& color);

Q_SIGNALS:
    /// The user typed a valid colour and confirmed it.
    void colorEdited(const QColor& color);

private:
    void show_color();
    void finish_editing();

    QColor color_;
    bool show_alpha = false;
};

} // namespace huebench
