#pragma once

#include <QColor>
#include <QSlider>
#include <QVector>

namespace huebench {

/// A horizontal slider whose groove shows the colours its values stand for, spread
/// evenly from the minimum to the maximum.
class GradientSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(QVector<QColor> colors READ colors WRITE setColors)

public:
    explicit GradientSlider(QWidget* parent = nullptr);
    explicit GradientSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    QVector<QColor> colors() const { return colors_; }
    void setColors(const QVector<QColor>& colors);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int value_at(const QPointF& position) const;

    QVector<QColor> colors_;
};

/// A slider over the hues 0 to 359 at a given saturation and value.
class HueSlider : public GradientSlider
{
    Q_OBJECT
    Q_PROPERTY(qreal colorSaturation READ colorSaturation WRITE setColorSaturation)
    Q_PROPERTY(qreal colorValue READ colorValue WRITE setColorValue)

public:
    explicit HueSlider(QWidget* parent = nullptr);
    explicit HueSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    qreal colorSaturation() const { return saturation_; }
    qreal colorValue() const { return value_; }

public Q_SLOTS:
    /// Both from 0 to 1.
    void setColorSaturation(qreal saturation);
    void setColorValue(qreal value);

private:
    void update_colors();

    qreal saturation_ = 1;
    qreal value_ = 1;
};

} // namespace huebench
