/*
 * Samples the screen colour under the pointer and shows it in the tool's settings widget while the
 * mouse moves. On release the sample is written to the widget once more and then handed to the
 * window, as its current or its secondary colour depending on the widget's fill choice. Shift
 * swaps that choice through the key handlers.
 */
#include "gui/tools/color_picker_tool.hpp"

#include <climits>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>

#include "gui/widgets/color_picker_widget.hpp"
#include "gui/window/selection_manager.hpp"
#include "huebench/color_dialog.hpp"

namespace orvanth::gui::tools {

Autoreg<ColorPickerTool> ColorPickerTool::autoreg{INT_MIN};

QString ColorPickerTool::id() const
{
    return QStringLiteral("color-picker");
}

QIcon ColorPickerTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("color-picker"));
}

QString ColorPickerTool::name() const
{
    return QObject::tr("Color Picker");
}

QKeySequence ColorPickerTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F7"), QKeySequence::PortableText);
}

int ColorPickerTool::group() const
{
    return 3;
}

QWidget* ColorPickerTool::on_create_widget()
{
    return new ColorPickerWidget();
}

ColorPickerWidget* ColorPickerTool::widget()
{
    // The cast is unchecked: it relies on on_create_widget() building a ColorPickerWidget, so the
    // two must change together.
    return static_cast<ColorPickerWidget*>(get_settings_widget());
}

QColor ColorPickerTool::screen_color(const QPoint& global_pos) const
{
    return huebench::ColorDialog::screenColor(global_pos);
}

QColor ColorPickerTool::color_under(const MouseEvent& event) const
{
    QPointF global = event.event->globalPosition();
    // Rounding picks the nearest pixel on either side of zero: 10.6 becomes 11 and -0.6 becomes
    // -1, where a plain int cast would give 10 and 0.
    return screen_color(QPoint(int(std::round(global.x())), int(std::round(global.y()))));
}

void ColorPickerTool::mouse_press(const MouseEvent&) {}

void ColorPickerTool::mouse_move(const MouseEvent& event)
{
    QColor color = color_under(event);
    // An invalid colour means no screen at that position; the widget then keeps its last valid
    // sample.
    if ( color.isValid() )
        widget()->set_color(color);
}

void ColorPickerTool::mouse_release(const MouseEvent& event)
{
    QColor color = color_under(event);
    // Off every screen there is nothing to pick; the colours stay as they are.
    if ( !color.isValid() || !event.window )
        return;
    widget()->set_color(color);
    if ( widget()->set_fill() )
        event.window->set_current_color(color);
    else
        event.window->set_secondary_color(color);
}

void ColorPickerTool::mouse_double_click(const MouseEvent&) {}

void ColorPickerTool::paint(const PaintEvent&) {}

// Called for both press and release, so holding Shift swaps the choice and letting go swaps it
// back.
void ColorPickerTool::swap_on_shift(const KeyEvent& event)
{
    // A held key repeats its press: only the real press and release swap.
    if ( event.event->key() == Qt::Key_Shift && !event.event->isAutoRepeat() )
        widget()->swap_fill_color();
}

void ColorPickerTool::key_press(const KeyEvent& event)
{
    swap_on_shift(event);
}

void ColorPickerTool::key_release(const KeyEvent& event)
{
    swap_on_shift(event);
}

QCursor ColorPickerTool::cursor()
{
    return Qt::CrossCursor;
}

void ColorPickerTool::enable_event(const Event&) {}

void ColorPickerTool::disable_event(const Event&) {}

} // namespace orvanth::gui::tools
