#pragma once

#include <vector>

#include <QLayout>

namespace orvanth::gui {

/// Arranges equal-sized items in a grid that reflows with the available width,
/// as the tool buttons of the tools panel.
class FlowLayout : public QLayout
{
public:
    FlowLayout(int items_per_row, int min_item_width, int max_item_width, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    /// With both components at least 0, every item gets exactly this size.
    void set_fixed_item_size(const QSize& size);
    /// Horizontal fills rows left to right, vertical fills columns top to bottom.
    void set_orientation(Qt::Orientation orientation);

    /// Lays the items out in `rect`, or with `test_only` only measures; returns the grid size.
    QSize do_layout(const QRect& rect, bool test_only);

private:
    std::vector<QLayoutItem*> items;
    int min_item_width;
    int max_item_width;
    int items_per_row;
    QSize fixed_item_size{-1, -1};
    Qt::Orientation orientation = Qt::Horizontal;
    QSize contents_size{-1, -1};
    /// The width of the last real pass, -1 before the first.
    int laid_out_width = -1;
};

} // namespace orvanth::gui
