#pragma once

#include <QPointer>

#include "huebench/color_preview.hpp"

namespace huebench {
class ColorDialog;
} // namespace huebench

namespace huebench {

/// A colour button: shows its colour and lets the user pick another one in a colour dialog.
class ColorSelector : public ColorPreview
{
    Q_OBJECT

public:
    explicit ColorSelector(QWidget* parent = nullptr);
    ~ColorSelector() override;

public Q_SLOTS:
    /// Opens the colour dialog without blocking; accepting it sets the chosen colour.
    void showDialog();

Q_SIGNALS:
    /// The user chose a colour in the dialog.
    void colorSelected(const QColor& color);
    /// The dialog was closed without choosing a colour.
    void dialogRejected();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<ColorDialog> dialog_;
};

} // namespace huebench
