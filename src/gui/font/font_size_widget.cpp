/*
 * Keeps a number field and a list of standard sizes in step and reports the chosen size through
 * font_size_changed. A change on either side updates the other with its signals blocked, so the
 * two slots do not call each other and one choice is reported once. Setting the size from code
 * takes the same path as typing it.
 */
#include "gui/font/font_size_widget.hpp"

#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace orvanth::gui::font {

class FontSizeWidget::Private
{
public:
    QDoubleSpinBox* spin_size = nullptr;
    QListView* view_size = nullptr;
    // The view only points to this model and does not own it.
    QStandardItemModel model;
    // Row n of the model shows sizes[n], so a position found here serves as a row number.
    QList<int> sizes;
};

FontSizeWidget::FontSizeWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->spin_size = new QDoubleSpinBox(this);
    d->spin_size->setObjectName(QStringLiteral("spin_size"));
    d->spin_size->setDecimals(0);
    d->spin_size->setMinimum(1);
    d->spin_size->setMaximum(1000);
    layout->addWidget(d->spin_size);
    d->view_size = new QListView(this);
    d->view_size->setObjectName(QStringLiteral("view_size"));
    layout->addWidget(d->view_size);

    d->sizes = QFontDatabase::standardSizes();
    for ( int size : d->sizes )
        d->model.appendRow(new QStandardItem(QString::number(size)));
    d->view_size->setModel(&d->model);

    // The selection model exists only once the view has a model, so this connection has to follow
    // setModel().
    connect(d->view_size->selectionModel(), &QItemSelectionModel::currentChanged, this, &FontSizeWidget::size_selected);
    connect(d->spin_size, &QDoubleSpinBox::valueChanged, this, &FontSizeWidget::size_edited);
}

FontSizeWidget::~FontSizeWidget() = default;

void FontSizeWidget::set_font_size(double size)
{
    {
        // size_edited reports it once below, whether or not the value changed.
        QSignalBlocker block(d->spin_size);
        d->spin_size->setValue(size);
    }
    size_edited(size);
}

QDoubleSpinBox* FontSizeWidget::spin_size() const
{
    return d->spin_size;
}

QListView* FontSizeWidget::view_size() const
{
    return d->view_size;
}

void FontSizeWidget::size_edited(double size)
{
    {
        QSignalBlocker block(d->view_size->selectionModel());
        // Only a whole number can match a row: 12.0 looks up 12, while 12.5 differs from int(12.5)
        // and gives -1.
        const int row = int(size) == size ? d->sizes.indexOf(int(size)) : -1;
        // A size the list lacks leaves no row highlighted: an old highlight would show
        // another size than the field, and clicking that row again would not pick it.
        d->view_size->setCurrentIndex(row != -1 ? d->model.index(row, 0) : QModelIndex());
        // Current index and selection are separate states in Qt, so the selection is dropped too.
        if ( row == -1 )
            d->view_size->clearSelection();
    }
    Q_EMIT font_size_changed(size);
}

void FontSizeWidget::size_selected(const QModelIndex& index)
{
    // No current row means that no size was picked, so the field keeps its value.
    if ( !index.isValid() )
        return;
    const int size = index.data(Qt::DisplayRole).toString().toInt();
    {
        QSignalBlocker block(d->spin_size);
        d->spin_size->setValue(size);
    }
    Q_EMIT font_size_changed(size);
}

} // namespace orvanth::gui::font
