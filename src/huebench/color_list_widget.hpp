#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace huebench {

/// An editable list of colours: each row a swatch, edited in the colour dialog on a
/// double click; the buttons below add a colour after the current row and remove it.
class ColorListWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged USER true)
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow)

public:
    explicit ColorListWidget(QWidget* parent = nullptr);

    QList<QColor> colors() const;
    int currentRow() const;
    /// The list view, for callers that tune its look.
    QListWidget* list() const { return list_; }

public Q_SLOTS:
    /// Shows the colours; emits nothing.
    void setColors(const QList<QColor>& colors);
    void setCurrentRow(int row);
    /// Inserts a colour after the current row (at the end without one) and makes it current.
    void insertColor(const QColor& color);
    void removeCurrent();

Q_SIGNALS:
    /// The user added, removed or changed a colour.
    void colorsChanged(const QList<QColor>& colors);

private:
    QListWidgetItem* make_item(const QColor& color) const;

    QListWidget* list_;
};

} // namespace huebench
