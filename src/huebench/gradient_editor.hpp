#pragma once

#include <QGradientStops>
#include <QWidget>

namespace huebench {

/// Edits a list of gradient stops: drag a stop to move it, double-click the bar to add
/// one, double-click a stop to change its colour, right-click a stop to remove it.
class GradientEditor : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QGradientStops stops READ stops WRITE setStops NOTIFY stopsChanged USER true)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
    explicit GradientEditor(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    explicit GradientEditor(QWidget* parent) : GradientEditor(Qt::Horizontal, parent) {}

    QGradientStops stops() const { return stops_; }
    Qt::Orientation orientation() const { return orientation_; }
    /// The stop under the mouse or last moved, -1 for none.
    int selectedStop() const { return selected; }

    QSize sizeHint() const override;

public Q_SLOTS:
    /// Shows the stops; emits nothing.
    void setStops(const QGradientStops& stops);
    void setOrientation(Qt::Orientation orientation);

Q_SIGNALS:
    /// The user changed the stops.
    void stopsChanged(const QGradientStops& stops);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    double offset_at(const QPointF& point) const;
    int stop_at(const QPointF& point) const;
    double position_of(double offset) const;
    QColor color_at(double offset) const;
    void sort_stops();

    QGradientStops stops_;
    Qt::Orientation orientation_;
    int selected = -1;
    bool dragging = false;
};

} // namespace huebench
