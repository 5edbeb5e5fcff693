/*
 * Edits the two control points of a cubic transition curve by mouse or by preset, in a bare
 * widget, a panel with preset boxes and a dialog. The model uses unit coordinates with y pointing
 * up, and map_from_unit() and map_to_unit() convert to and from widget pixels for painting and
 * dragging. Moving the mouse picks a handle, a press grabs it, and further moves write to the
 * target and emit its new preset, which the boxes follow. A preset chosen in a box goes to the
 * same target, and the curve is repainted.
 */
#include "gui/widgets/keyframe_transition_widget.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "gui/timeline/keyframe_transition_data.hpp"

namespace orvanth::gui {

using Transition = model::KeyframeTransition;

namespace {

enum Handle
{
    NoHandle = 0,
    Before = 1,
    After = 2,
};

// Left squared because mouseMoveEvent() only compares two distances, which needs no square root.
double squared_distance(const QPointF& a, const QPointF& b)
{
    const QPointF delta = a - b;
    return QPointF::dotProduct(delta, delta);
}

} // namespace

class KeyframeTransitionWidget::Private
{
public:
    // Not owned: edits are written straight to it, so it must stay alive while set here. Null
    // until set_target() is called.
    Transition* target = nullptr;
    int selected_handle = NoHandle;
    // Handle nearest the pointer, which the next left press will grab.
    int highlighted_handle = NoHandle;
    // In pixels; also the inset on every side, so that handles on the edge of the unit square are
    // drawn whole.
    int handle_radius = 8;
    // Share of the widget's height kept free above the unit square, and again below it.
    double y_margin = 0;
    // How far, in unit coordinates, y may be dragged below 0 or above 1.
    double y_excess = 0;
    // Pointer and handle positions in pixels at the press; a drag moves the handle by the
    // pointer's distance from the first.
    QPoint drag_start;
    QPoint handle_start;

    bool editable(const QWidget* widget) const { return widget->isEnabled() && target && !target->hold(); }
};

KeyframeTransitionWidget::KeyframeTransitionWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    // Hover moves must arrive with no button down, since they choose the handle that a press
    // grabs.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

KeyframeTransitionWidget::~KeyframeTransitionWidget() = default;

QSize KeyframeTransitionWidget::sizeHint() const
{
    return QSize(300, 200);
}

void KeyframeTransitionWidget::set_target(Transition* target)
{
    d->target = target;
    // Positive when the end handle rises above 1 or the start handle drops below 0, taking the
    // larger of the two. The target is read at once, so it must not be null.
    const double overshoot = std::max(target->after().y() - 1, -target->before().y());
    if ( overshoot > 0 )
    {
        // Leaves just enough room, radius aside: an overshoot of 0.5 gives 0.5 / 2 = 0.25, so the
        // unit square takes half the height, and half of that again is the 0.25 kept free on
        // either side.
        d->y_margin = overshoot / (2 * overshoot + 1);
        d->y_excess = overshoot;
    }
    update();
    // Sent after the target is stored, so that the preset boxes switch to the new target's values.
    Q_EMIT before_changed(target->before_descriptive());
    Q_EMIT after_changed(target->after_descriptive());
}

Transition* KeyframeTransitionWidget::target() const
{
    return d->target;
}

double KeyframeTransitionWidget::y_margin() const
{
    return d->y_margin;
}

void KeyframeTransitionWidget::set_y_margin(double margin)
{
    d->y_margin = margin;
    update();
}

// Flips y, as widget pixels grow downwards. At 300 by 200 with radius 8 and no margin, (0, 0)
// lands on (8, 192) and (1, 1) on (292, 8). A margin of 0.25 makes l 58, so y = 1 lands on 58 and
// y = 0 on 142.
QPointF KeyframeTransitionWidget::map_from_unit(const QPointF& point) const
{
    const double r = d->handle_radius;
    const double l = r + d->y_margin * height();
    return QPointF(r + (width() - 2 * r) * point.x(), l + (height() - 2 * l) * (1 - point.y()));
}

// Inverse of map_from_unit(), but clamped: x to 0..1 and y to the same range widened by y_excess
// at both ends. With height 200, margin 0.25 and excess 0.5, pixel row 16 gives t = (16 - 58) / 84
// = -0.5, hence y = 1.5.
QPointF KeyframeTransitionWidget::map_to_unit(const QPointF& pos) const
{
    const double r = d->handle_radius;
    const double l = r + d->y_margin * height();
    // A widget smaller than its margins has no square to map into.
    const double w = width() - 2 * r;
    const double h = height() - 2 * l;
    const double x = w > 0 ? qBound(0.0, (pos.x() - r) / w, 1.0) : 0;
    const double t = h > 0 ? qBound(-d->y_excess, (pos.y() - l) / h, 1 + d->y_excess) : 0;
    return QPointF(x, 1 - t);
}

void KeyframeTransitionWidget::mousePressEvent(QMouseEvent* event)
{
    if ( !d->target || d->target->hold() || event->button() != Qt::LeftButton )
        return QWidget::mousePressEvent(event);
    event->accept();
    // Only a handle already highlighted by a move can be grabbed; once leaveEvent() has cleared
    // the highlight, a press grabs nothing until the next move.
    d->selected_handle = d->highlighted_handle;
    if ( d->selected_handle != NoHandle )
    {
        d->drag_start = event->position().toPoint();
        QPointF handle = d->selected_handle == Before ? d->target->before() : d->target->after();
        d->handle_start = map_from_unit(handle).toPoint();
    }
    update();
}

void KeyframeTransitionWidget::mouseMoveEvent(QMouseEvent* event)
{
    if ( d->selected_handle != NoHandle )
    {
        if ( !d->target || d->target->hold() )
            return QWidget::mouseMoveEvent(event);
        // Offsetting from the handle's own start keeps it from jumping to the pointer: grabbed 5
        // pixels right of its centre, it stays 5 pixels left of the pointer.
        QPoint pos = d->handle_start + event->position().toPoint() - d->drag_start;
        QPointF point = map_to_unit(pos);
        // Control keeps y within 0 to 1 even where y_excess allows more.
        if ( event->modifiers() & Qt::ControlModifier )
            point.setY(qBound(0.0, point.y(), 1.0));
        if ( d->selected_handle == After )
        {
            d->target->set_after(point);
            // The preset is read back after the write, so listeners get the one for the new
            // position.
            Q_EMIT after_changed(d->target->after_descriptive());
        }
        else
        {
            d->target->set_before(point);
            Q_EMIT before_changed(d->target->before_descriptive());
        }
        update();
        return;
    }

    if ( !isEnabled() )
        return;
    event->accept();
    if ( d->target )
    {
        QPointF point = map_to_unit(event->position().toPoint());
        // The nearer handle wins at any distance, and a tie goes to After: with handles at (0.25,
        // 0) and (0.75, 1), a pointer at (0.5, 0.5) is 0.3125 from both.
        d->highlighted_handle = squared_distance(point, d->target->before())
                                        < squared_distance(point, d->target->after())
                                    ? Before
                                    : After;
    }
    update();
}

void KeyframeTransitionWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if ( !d->target || event->button() != Qt::LeftButton )
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    d->selected_handle = NoHandle;
    update();
}

void KeyframeTransitionWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
}

void KeyframeTransitionWidget::focusOutEvent(QFocusEvent* event)
{
    // Losing focus ends the drag, so the handle does not go on following the pointer.
    d->selected_handle = NoHandle;
    update();
    QWidget::focusOutEvent(event);
}

void KeyframeTransitionWidget::leaveEvent(QEvent* event)
{
    // A drag may carry the pointer outside the widget, and the grabbed handle keeps its highlight
    // then.
    if ( d->selected_handle == NoHandle )
        d->highlighted_handle = NoHandle;
    update();
    QWidget::leaveEvent(event);
}

void KeyframeTransitionWidget::paintEvent(QPaintEvent*)
{
    // Without a target, on hold or when disabled, the colours come from the Disabled group and no
    // handle is shown as selected or highlighted.
    const bool editable = d->editable(this);
    const QPalette::ColorGroup group = editable ? QPalette::Active : QPalette::Disabled;
    const QPalette& pal = palette();
    const int r = d->handle_radius;

    QPainter painter(this);
    painter.fillRect(rect(), pal.color(group, QPalette::Window));
    painter.fillRect(rect().adjusted(r, r, -r, -r), pal.color(group, QPalette::Base));

    if ( d->y_margin > 0 )
    {
        painter.setPen(QPen(pal.color(group, QPalette::Window), 2, Qt::DotLine));
        // Same offset as in map_from_unit(), so the dotted lines mark y = 1 and y = 0 to within a
        // pixel.
        const int top = int(rect().top() + d->y_margin * height() + r);
        const int bottom = int(rect().bottom() - d->y_margin * height() - r);
        painter.drawLine(0, top, width(), top);
        painter.drawLine(0, bottom, width(), bottom);
    }

    if ( !d->target )
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF start = map_from_unit({0, 0});
    const QPointF end = map_from_unit({1, 1});
    const QPointF before = map_from_unit(d->target->before());
    const QPointF after = map_from_unit(d->target->after());
    QPainterPath curve(start);
    curve.cubicTo(before, after, end);
    painter.setBrush(Qt::NoBrush);
    // The path is stroked twice, a wide line under a thin one, to give the curve an outline.
    painter.setPen(QPen(pal.color(group, QPalette::Mid), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(curve);
    painter.setPen(QPen(pal.color(group, QPalette::Text), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(curve);

    auto line_color = [&](int handle) {
        return pal.color(group, d->selected_handle == handle && editable ? QPalette::Highlight : QPalette::Text);
    };
    painter.setPen(QPen(line_color(Before), 2));
    painter.drawLine(start, before);
    painter.setPen(QPen(line_color(After), 2));
    painter.drawLine(after, end);

    painter.setPen(Qt::NoPen);
    painter.setBrush(pal.color(group, QPalette::Text));
    painter.drawEllipse(start, r, r);
    painter.drawEllipse(end, r, r);

    // Drawn last to lie over the curve and the end dots. Selected is tested before highlighted,
    // because a grabbed handle is both.
    for ( auto [handle, pos] : {std::pair<int, QPointF>{Before, before}, {After, after}} )
    {
        if ( d->selected_handle == handle && editable )
        {
            painter.setPen(Qt::NoPen);
            painter.setBrush(pal.color(group, QPalette::Highlight));
        }
        else if ( d->highlighted_handle == handle && editable )
        {
            painter.setPen(QPen(pal.color(group, QPalette::Highlight), 1));
            painter.setBrush(pal.color(group, QPalette::HighlightedText));
        }
        else
        {
            painter.setPen(QPen(pal.color(group, QPalette::Text), 1));
            painter.setBrush(pal.color(group, QPalette::Base));
        }
        painter.drawEllipse(pos, r, r);
    }
}

class KeyframeEditorWidget::Private
{
public:
    KeyframeTransitionWidget* bezier_editor = nullptr;
    QGroupBox* group_box = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* combo_before = nullptr;
    QComboBox* combo_after = nullptr;

    void retranslate()
    {
        group_box->setTitle(KeyframeEditorWidget::tr("Presets"));
        label->setText(KeyframeEditorWidget::tr("Start"));
        label_2->setText(KeyframeEditorWidget::tr("Finish"));
    }
};

KeyframeEditorWidget::KeyframeEditorWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    if ( objectName().isEmpty() )
        setObjectName(QStringLiteral("orvanth__gui__KeyframeEditorWidget"));
    resize(618, 447);
    auto layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    d->bezier_editor = new KeyframeTransitionWidget(this);
    d->bezier_editor->setObjectName(QStringLiteral("bezier_editor"));
    d->bezier_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(d->bezier_editor);
    d->group_box = new QGroupBox(this);
    d->group_box->setObjectName(QStringLiteral("groupBox"));
    layout->addWidget(d->group_box);
    auto row = new QHBoxLayout(d->group_box);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    d->label = new QLabel(d->group_box);
    d->label->setObjectName(QStringLiteral("label"));
    d->combo_before = new QComboBox(d->group_box);
    d->combo_before->setObjectName(QStringLiteral("combo_before"));
    d->label_2 = new QLabel(d->group_box);
    d->label_2->setObjectName(QStringLiteral("label_2"));
    d->combo_after = new QComboBox(d->group_box);
    d->combo_after->setObjectName(QStringLiteral("combo_after"));
    row->addWidget(d->label);
    row->addWidget(d->combo_before);
    row->addStretch();
    row->addWidget(d->label_2);
    row->addWidget(d->combo_after);

    // Both boxes are filled in enum order, because the handlers below cast an index straight to a
    // Descriptive and back. This needs Hold to be 0 and the values to have no gaps.
    for ( int i = Transition::Hold; i <= Transition::Custom; i++ )
    {
        auto value = Transition::Descriptive(i);
        auto start = KeyframeTransitionData::from_descriptive(value, KeyframeTransitionData::Start);
        d->combo_before->addItem(start.icon(KeyframeTransitionData::Start), start.label);
        auto finish = KeyframeTransitionData::from_descriptive(value, KeyframeTransitionData::Finish);
        d->combo_after->addItem(finish.icon(KeyframeTransitionData::Finish), finish.label);
    }
    d->retranslate();

    // activated fires only on a user's choice, so the setCurrentIndex() calls below do not write
    // back to the target while a handle is dragged.
    connect(d->combo_before, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if ( Transition* target = d->bezier_editor->target() )
        {
            target->set_before_descriptive(Transition::Descriptive(index));
            d->bezier_editor->update();
        }
    });
    connect(d->combo_after, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if ( Transition* target = d->bezier_editor->target() )
        {
            target->set_after_descriptive(Transition::Descriptive(index));
            d->bezier_editor->update();
        }
    });
    connect(d->bezier_editor, &KeyframeTransitionWidget::before_changed, d->combo_before,
            [this](Transition::Descriptive value) { d->combo_before->setCurrentIndex(int(value)); });
    connect(d->bezier_editor, &KeyframeTransitionWidget::after_changed, d->combo_after,
            [this](Transition::Descriptive value) { d->combo_after->setCurrentIndex(int(value)); });
}

KeyframeEditorWidget::~KeyframeEditorWidget() = default;

void KeyframeEditorWidget::set_target(Transition* target)
{
    d->bezier_editor->set_target(target);
}

KeyframeTransitionWidget* KeyframeEditorWidget::bezier_editor() const
{
    return d->bezier_editor;
}

void KeyframeEditorWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The presets keep the texts they were made with.
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate();
}

// Edits go to the dialog's own copy as they are made, so the caller's transition is untouched
// whichever button is pressed. The buttons only close the dialog with a result. The parameter
// hides the member of the same name, hence this-> when the target is set; the parameter is const
// and could not be edited.
KeyframeEditorDialog::KeyframeEditorDialog(const Transition& transition, QWidget* parent)
    : QDialog(parent), transition(transition), editor_(new KeyframeEditorWidget(this))
{
    auto layout = new QVBoxLayout(this);
    editor_->set_target(&this->transition);
    layout->addWidget(editor_);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

} // namespace orvanth::gui
