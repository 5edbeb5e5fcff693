/*
 * Keeps a wheel, an alpha slider, a text field and a preview on one colour held in the private
 * class. An edit in one of the inputs goes through `show`, which stores the colour and passes it
 * to the other children, and then `colorChanged` is emitted. `setColor` takes the same path
 * without the signal. Screen picking is a separate mode that holds the mouse until a press takes a
 * pixel or Escape cancels.
 */
#include "huebench/color_dialog.hpp"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "huebench/color_line_edit.hpp"
#include "huebench/color_preview.hpp"
#include "huebench/color_wheel.hpp"
#include "huebench/gradient_slider.hpp"

namespace huebench {

class ColorDialog::Private
{
public:
    // Stores the colour and refreshes the children, leaving out the wheel or the text field when
    // the edit came from it; a null source refreshes them all. Callers emit `colorChanged`
    // themselves where the change is the user's.
    void show(const QColor& shown, QObject* source)
    {
        if ( updating )
            return;
        // Setting the slider can fire its `valueChanged`, whose handler returns while this flag is
        // up; without it, merely showing a colour would count as an edit.
        updating = true;
        color = shown;
        if ( source != wheel )
            wheel->setColor(color);
        // The gradient runs from this colour at alpha 0 to the same colour at alpha 255, so it has
        // to be rebuilt with each new colour.
        QColor transparent = color;
        transparent.setAlpha(0);
        QColor opaque = color;
        opaque.setAlpha(255);
        alpha->setColors({transparent, opaque});
        alpha->setValue(color.alpha());
        if ( source != line )
            line->setColor(color);
        preview->setColor(color);
        updating = false;
    }

    QColor color = Qt::white;
    ColorWheel* wheel = nullptr;
    GradientSlider* alpha = nullptr;
    ColorLineEdit* line = nullptr;
    ColorPreview* preview = nullptr;
    bool updating = false;
    bool picking = false;
};

ColorDialog::ColorDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    setWindowTitle(tr("Select Color"));
    auto layout = new QGridLayout(this);
    d->wheel = new ColorWheel(this);
    layout->addWidget(d->wheel, 0, 0, 1, 3);
    layout->addWidget(new QLabel(tr("Alpha"), this), 1, 0);
    d->alpha = new GradientSlider(this);
    layout->addWidget(d->alpha, 1, 1, 1, 2);
    d->preview = new ColorPreview(this);
    d->preview->setDisplayMode(ColorPreview::SplitAlpha);
    layout->addWidget(d->preview, 2, 0);
    d->line = new ColorLineEdit(this);
    d->line->setShowAlpha(true);
    layout->addWidget(d->line, 2, 1);
    auto pick = new QPushButton(QIcon::fromTheme("color-picker"), tr("Pick"), this);
    pick->setToolTip(tr("Pick a color from the screen"));
    layout->addWidget(pick, 2, 2);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 3, 0, 1, 3);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pick, &QPushButton::clicked, this, &ColorDialog::pickScreenColor);
    connect(d->wheel, &ColorWheel::colorSelected, this, [this](QColor color) {
        // The current alpha replaces the wheel's, so a colour at alpha 128 stays at 128 when its
        // hue changes.
        color.setAlpha(d->color.alpha());
        d->show(color, d->wheel);
        Q_EMIT colorChanged(d->color);
    });
    connect(d->alpha, &QSlider::valueChanged, this, [this](int value) {
        if ( d->updating )
            return;
        QColor color = d->color;
        color.setAlpha(value);
        d->show(color, d->alpha);
        Q_EMIT colorChanged(d->color);
    });
    connect(d->line, &ColorLineEdit::colorEdited, this, [this](const QColor& color) {
        d->show(color, d->line);
        Q_EMIT colorChanged(d->color);
    });
    d->show(d->color, nullptr);
}

ColorDialog::~ColorDialog() = default;

QColor ColorDialog::color() const
{
    return d->color;
}

void ColorDialog::setColor(const QColor& color)
{
    d->show(color, nullptr);
}

QColor ColorDialog::screenColor(const QPoint& global_position)
{
    QScreen* screen = QGuiApplication::screenAt(global_position);
    if ( !screen )
        return {};
    // `grabWindow` counts from the screen's own corner: on a screen starting at x 1920, global x
    // 2000 becomes 80.
    const QPoint local = global_position - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if ( pixel.isNull() )
        return {};
    return pixel.pixelColor(0, 0);
}

void ColorDialog::pickScreenColor()
{
    // The grab routes the next press to `mousePressEvent`, even over a child widget. Each way out
    // of picking must clear the flag, release the mouse and restore the cursor.
    d->picking = true;
    setCursor(Qt::CrossCursor);
    grabMouse(Qt::CrossCursor);
}

void ColorDialog::mousePressEvent(QMouseEvent* event)
{
    if ( !d->picking )
        return QDialog::mousePressEvent(event);
    d->picking = false;
    releaseMouse();
    unsetCursor();
    const QColor picked = screenColor(event->globalPosition().toPoint());
    // An invalid colour means there was no screen or no image at that point; picking has ended all
    // the same, and the old colour stays.
    if ( picked.isValid() )
    {
        d->show(picked, nullptr);
        Q_EMIT colorChanged(d->color);
    }
    event->accept();
}

void ColorDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape while picking stops picking rather than closing the dialog.
    if ( d->picking && event->key() == Qt::Key_Escape )
    {
        d->picking = false;
        releaseMouse();
        unsetCursor();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace huebench
