#pragma once

#include <memory>

#include <QColor>
#include <QDialog>

namespace huebench {

/// Chooses a colour with a wheel, an alpha slider and a colour name, or by picking a pixel
/// anywhere on the screen; `colorChanged` follows every edit, so callers can preview live.
class ColorDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)

public:
    explicit ColorDialog(QWidget* parent = nullptr);
    ~ColorDialog() override;

    QColor color() const;
    /// The colour of the screen pixel at a global position.
    static QColor screenColor(const QPoint& global_position);

public Q_SLOTS:
    void setColor(const QColor& color);
    /// Starts picking: the next click anywhere takes the colour under the pointer.
    void pickScreenColor();

Q_SIGNALS:
    void colorChanged(const QColor& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace huebench
