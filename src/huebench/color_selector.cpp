#include "huebench/color_selector.hpp"

#include <QColorDialog>
#include <QKeyEvent>

namespace huebench {

ColorSelector::ColorSelector(QWidget* parent)
    : ColorPreview(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &ColorPreview::clicked, this, &ColorSelector::showDialog);
}

ColorSelector::~ColorSelector() = default;

void ColorSelector::showDialog()
{
    if ( dialog_ )
    {
        dialog_->raise();
        return;
    }

    dialog_ = new QColorDialog(color(), this);
    dialog_->setOption(QColorDialog::ShowAlphaChannel);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &QColorDialog::colorSelected, this, [this](const QColor& color) {
        setColor(color);
        Q_EMIT colorSelected(color);
    });
    connect(dialog_, &QDialog::rejected, this, &ColorSelector::dialogRejected);
    dialog_->open();
}

void ColorSelector::keyPressEvent(QKeyEvent* event)
{
    // Keyboard users reach the dialog the way they press a button.
    if ( event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter )
    {
        showDialog();
        event->accept();
        return;
    }
    ColorPreview::keyPressEvent(event);
}

} // namespace huebench
