/*
 * Draws one colour as a flat widget and turns a left click on it into a signal. The setters store
 * their value and ask for a repaint; paintEvent then draws the frame, shrinks the area and leaves
 * the colour to paintSwatch. That static painter needs no widget, so GradientEditor uses it as
 * well. A press is remembered until the release, which decides whether it was a click.
 */
#include "huebench/color_preview.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

// Resources of a static library are registered by hand, from outside any namespace.
static void init_huebench_resources()
{
    Q_INIT_RESOURCE(huebench);
}

namespace huebench {

namespace {
// Side of one checkerboard square behind translucent colours, in pixels.
constexpr int checker_size = 6;
constexpr QSize preferred_size{48, 24};
} // namespace

ColorPreview::ColorPreview(QWidget* parent)
    : QWidget(parent), color_(Qt::black)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

QColor ColorPreview::color() const
{
    return color_;
}

void ColorPreview::setColor(const QColor& color)
{
    // Setting the colour already shown emits nothing, so two widgets wired to each other do not
    // echo a change for ever.
    if ( color == color_ )
        return;
    color_ = color;
    update();
    Q_EMIT colorChanged(color_);
}

QSize ColorPreview::sizeHint() const
{
    return preferred_size;
}

QBrush ColorPreview::alphaBackground()
{
    // Built on the first call and then shared; a pixmap needs the application object, so this
    // cannot be a namespace constant.
    static const QBrush brush = [] {
        init_huebench_resources();
        QPixmap checker(QStringLiteral(":/huebench/alphaback.png"));
        if ( checker.isNull() )
        {
            // Fallback tile of 12 by 12 pixels: grey squares at (0, 0) and (6, 6) on white, so it
            // repeats without a seam.
            checker = QPixmap(checker_size * 2, checker_size * 2);
            checker.fill(Qt::white);
            QPainter checker_painter(&checker);
            checker_painter.fillRect(0, 0, checker_size, checker_size, Qt::lightGray);
            checker_painter.fillRect(checker_size, checker_size, checker_size, checker_size, Qt::lightGray);
        }
        return QBrush(checker);
    }();
    return brush;
}

void ColorPreview::paintSwatch(QPainter& painter, const QRect& rect, const QColor& color)
{
    if ( !color.isValid() )
    {
        // Nothing to show: a crossed box tells "no colour" apart from black or transparent.
        painter.save();
        painter.setPen(QPen(Qt::gray, 1));
        // An outline one pixel wide reaches one pixel past the rectangle's width and height, hence
        // the smaller box.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        painter.restore();
        return;
    }

    if ( color.alpha() < 255 )
        painter.fillRect(rect, alphaBackground());
    painter.fillRect(rect, color);
}

void ColorPreview::setDisplayMode(int mode)
{
    display_mode = mode;
    update();
}

void ColorPreview::setDrawFrame(bool draw)
{
    draw_frame = draw;
    update();
}

void ColorPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    if ( draw_frame )
    {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = 1;
        frame.frameShape = QFrame::StyledPanel;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        area = area.adjusted(2, 2, -2, -2);
    }
    // An opaque colour would give two equal halves, so it takes the plain path below.
    if ( display_mode == SplitAlpha && color_.isValid() && color_.alpha() < 255 )
    {
        QRect left = area;
        left.setWidth(area.width() / 2);
        QColor opaque = color_;
        opaque.setAlpha(255);
        painter.fillRect(left, opaque);
        // The right part starts where the left ends and takes the odd pixel: 45 wide gives 22 and
        // 23.
        paintSwatch(painter, area.adjusted(left.width(), 0, 0, 0), color_);
        return;
    }
    paintSwatch(painter, area, color_);
}

void ColorPreview::mousePressEvent(QMouseEvent* event)
{
    if ( event->button() == Qt::LeftButton )
    {
        pressed_ = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ColorPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if ( event->button() == Qt::LeftButton && pressed_ )
    {
        // Cleared before the signal, since a slot may open a dialog, as ColorSelector does.
        pressed_ = false;
        event->accept();
        if ( rect().contains(event->position().toPoint()) )
            Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace huebench
