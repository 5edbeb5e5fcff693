#include "huebench/color_selector.hpp"

#include <QKeyEvent>

#include "huebench/color_dialog.hpp"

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

    // The library's own dialog: its wheel and colour name match the panels around it.
    dialog_ = new ColorDialog(this);
    dialog_->setColor(color());
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &QDialog::accepted, this, [this] {
        const QColor chosen = dialog_->color();
        setColor(chosen);
        Q_EMIT colorSelected(chosen);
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
