/*
 * Edits a list of colours whose only storage is the edit data of the list's items; `colors`
 * rebuilds the result from them on each call. Cell edits come in through the delegate and the
 * list's `itemChanged`, while the buttons call the public slots. Those slots don't emit
 * `colorsChanged`: the handlers wired up in the constructor do, once the list is up to date.
 */
#include "huebench/color_list_widget.hpp"

#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "huebench/color_delegate.hpp"

namespace huebench {

namespace {

/// Scripts hand lists over as variant lists; the property takes them as colours.
void register_list_conversion()
{
    // The static makes the registration run once, however many widgets are built. An item that
    // can't be read as a colour becomes an invalid one, so the list keeps its length.
    static const bool registered = QMetaType::registerConverter<QVariantList, QList<QColor>>([](const QVariantList& in) {
        QList<QColor> out;
        for ( const QVariant& item : in )
            out.push_back(item.value<QColor>());
        return out;
    });
    Q_UNUSED(registered);
}

} // namespace

ColorListWidget::ColorListWidget(QWidget* parent) : QWidget(parent)
{
    register_list_conversion();
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    // A view doesn't take ownership of its delegate, so the list is given as the parent to have it
    // deleted in time.
    list_->setItemDelegate(new ColorDelegate(list_));
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(list_, 1);

    auto buttons = new QHBoxLayout();
    auto add = new QToolButton(this);
    add->setIcon(QIcon::fromTheme("list-add"));
    add->setText(tr("Add"));
    add->setToolTip(tr("Add Color"));
    auto remove = new QToolButton(this);
    remove->setIcon(QIcon::fromTheme("list-remove"));
    remove->setText(tr("Remove"));
    remove->setToolTip(tr("Remove Color"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(add, &QToolButton::clicked, this, [this] {
        // A copy of the current colour is the likeliest start for the next one.
        QListWidgetItem* current = list_->currentItem();
        insertColor(current ? current->data(Qt::EditRole).value<QColor>() : QColor(Qt::black));
        Q_EMIT colorsChanged(colors());
    });
    connect(remove, &QToolButton::clicked, this, [this] {
        if ( !list_->currentItem() )
            return;
        removeCurrent();
        Q_EMIT colorsChanged(colors());
    });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Setting the tooltip changes the item again; without the block that would fire
        // `itemChanged` and re-enter this handler.
        QSignalBlocker block(list_);
        item->setToolTip(item->data(Qt::EditRole).value<QColor>().name(QColor::HexArgb));
        Q_EMIT colorsChanged(colors());
    });
}

// Builds an item that no list owns yet, so the caller must hand it to one. List items aren't
// editable by default, and without the flag the edit triggers would open nothing.
QListWidgetItem* ColorListWidget::make_item(const QColor& color) const
{
    auto item = new QListWidgetItem();
    item->setData(Qt::EditRole, color);
    item->setToolTip(color.name(QColor::HexArgb));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

QList<QColor> ColorListWidget::colors() const
{
    QList<QColor> result;
    for ( int i = 0; i < list_->count(); i++ )
        result.push_back(list_->item(i)->data(Qt::EditRole).value<QColor>());
    return result;
}

int ColorListWidget::currentRow() const
{
    return list_->currentRow();
}

void ColorListWidget::setCurrentRow(int row)
{
    list_->setCurrentRow(row);
}

void ColorListWidget::setColors(const QList<QColor>& colors)
{
    QSignalBlocker block(list_);
    list_->clear();
    for ( const QColor& color : colors )
        list_->addItem(make_item(color));
}

void ColorListWidget::insertColor(const QColor& color)
{
    // With three rows and row 1 current, the new colour lands at row 2; with no current row it
    // lands at 3, the end.
    const int row = list_->currentRow() < 0 ? list_->count() : list_->currentRow() + 1;
    {
        QSignalBlocker block(list_);
        list_->insertItem(row, make_item(color));
    }
    // Outside the block on purpose of the list's own signals: listeners to the current row still
    // hear of the move.
    list_->setCurrentRow(row);
}

void ColorListWidget::removeCurrent()
{
    QSignalBlocker block(list_);
    // `takeItem` gives up ownership, hence the delete; without a current row it returns null and
    // nothing is removed.
    delete list_->takeItem(list_->currentRow());
}

} // namespace huebench
