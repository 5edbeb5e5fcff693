/*
 * Edits the pen of the target strokes and paints a sample of it. An edit in a control reaches a
 * slot, which builds one command for the targets, or leaves colours to the embedded selector, and
 * then announces the new pen. Changes in the model come back the other way: property_changed
 * refreshes the controls from the current stroke, with the updating flag set so that the refresh
 * makes no new commands. Targets and current stroke are set separately and both held by guarded
 * pointers. Without a current stroke the controls still define the pen that pen_style returns.
 */
#include "gui/widgets/stroke_style_widget.hpp"

#include <cmath>

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/settings/settings.hpp"
#include "gui/widgets/color_selector.hpp"
#include "gui/widgets/styler_targets.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

namespace {

const QString settings_group = QStringLiteral("tools");
/// Room around the preview's peak besides half the pen's diagonal.
constexpr double preview_margin = 6;
// Half a square's side times this is the distance from its centre to a corner, which is how far a
// square cap can reach from the end of a line.
constexpr double sqrt_2 = 1.4142135623730951;

} // namespace

/// The widgets of the stroke panel.
class Ui_StrokeStyleWidget
{
public:
    // Builds the whole widget tree once. The texts are left to retranslateUi, so tabs are added
    // with empty titles and labels without text.
    void setupUi(QWidget* form)
    {
        form->resize(262, 284);
        form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        main_layout = new QVBoxLayout(form);
        main_layout->setObjectName("main_layout");

        tab_widget = new QTabWidget(form);
        tab_widget->setObjectName("tab_widget");
        tab_widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        main_layout->addWidget(tab_widget);

        tab = new QWidget();
        tab->setObjectName("tab");
        formLayout = new QFormLayout(tab);
        formLayout->setObjectName("formLayout");
        label = new QLabel(tab);
        label->setObjectName("label");
        spin_stroke_width = new QDoubleSpinBox(tab);
        spin_stroke_width->setObjectName("spin_stroke_width");
        spin_stroke_width->setRange(0, 999.99);
        spin_stroke_width->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        formLayout->addRow(label, spin_stroke_width);

        label_2 = new QLabel(tab);
        label_2->setObjectName("label_2");
        layout_cap = new QHBoxLayout();
        layout_cap->setObjectName("layout_cap");
        button_cap_butt = style_button(tab, "button_cap_butt", "stroke-cap-butt", layout_cap, true);
        button_cap_round = style_button(tab, "button_cap_round", "stroke-cap-round", layout_cap, true);
        button_cap_square = style_button(tab, "button_cap_square", "stroke-cap-square", layout_cap, false);
        formLayout->addRow(label_2, layout_cap);

        label_3 = new QLabel(tab);
        label_3->setObjectName("label_3");
        layout_join = new QHBoxLayout();
        layout_join->setObjectName("layout_join");
        button_join_bevel = style_button(tab, "button_join_bevel", "stroke-join-bevel", layout_join, true);
        button_join_round = style_button(tab, "button_join_round", "stroke-join-round", layout_join, true);
        button_join_miter = style_button(tab, "button_join_miter", "stroke-join-miter", layout_join, false);
        formLayout->addRow(label_3, layout_join);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        horizontalLayout_2->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        spin_miter = new QDoubleSpinBox(tab);
        spin_miter->setObjectName("spin_miter");
        spin_miter->setDecimals(2);
        spin_miter->setRange(0, 999.99);
        // Matches the miter button, which starts unchecked; the toggled connection at the end
        // keeps the two in step from then on.
        spin_miter->setEnabled(false);
        horizontalLayout_2->addWidget(spin_miter);
        formLayout->addRow(horizontalLayout_2);
        tab_widget->addTab(tab, QString());

        tab_3 = new QWidget();
        tab_3->setObjectName("tab_3");
        verticalLayout_3 = new QVBoxLayout(tab_3);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        scrollArea = new QScrollArea(tab_3);
        scrollArea->setObjectName("scrollArea");
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
        verticalLayout_2 = new QVBoxLayout(scrollAreaWidgetContents);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        color_selector = new ColorSelector(scrollAreaWidgetContents);
        color_selector->setObjectName("color_selector");
        verticalLayout_2->addWidget(color_selector);
        scrollArea->setWidget(scrollAreaWidgetContents);
        verticalLayout_3->addWidget(scrollArea);
        tab_widget->addTab(tab_3, QString());

        // This page is added third and so has index 2, the number the constructor uses to take it
        // out again. Adding a page before it would shift that index.
        tab_2 = new QWidget();
        tab_2->setObjectName("tab_2");
        tab_2->setEnabled(false);
        tab_widget->addTab(tab_2, QString());

        // A plain widget that only reserves room in the layout: paintEvent reads its geometry and
        // draws the frame and the sample there, on the parent.
        frame = new QWidget(form);
        frame->setObjectName("frame");
        frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        frame->setMinimumHeight(64);
        frame->setMaximumHeight(128);
        main_layout->addWidget(frame);

        // Has to come after all the controls and tabs exist, since it sets a text on nearly each
        // of them.
        retranslateUi(form);
        // toggled, unlike clicked, is also sent when code checks the button, so the miter box
        // follows a join read from the settings or from a stroke as well as one picked by the
        // user.
        QObject::connect(button_join_miter, &QToolButton::toggled, spin_miter, &QWidget::setEnabled);
        tab_widget->setCurrentIndex(1);
    }

    // Can run any number of times: it only replaces texts, and finds the tabs by page rather than
    // by number.
    void retranslateUi(QWidget*)
    {
        label->setText(StrokeStyleWidget::tr("Width"));
        spin_stroke_width->setToolTip(StrokeStyleWidget::tr("Stroke Width"));
        label_2->setText(StrokeStyleWidget::tr("Cap"));
        label_3->setText(StrokeStyleWidget::tr("Join"));
        spin_miter->setToolTip(StrokeStyleWidget::tr("Miter Limit"));
        const std::pair<QToolButton*, QString> buttons[] = {
            {button_cap_butt, StrokeStyleWidget::tr("Butt")},     {button_cap_round, StrokeStyleWidget::tr("Round")},
            {button_cap_square, StrokeStyleWidget::tr("Square")}, {button_join_bevel, StrokeStyleWidget::tr("Bevel")},
            {button_join_round, StrokeStyleWidget::tr("Round")},  {button_join_miter, StrokeStyleWidget::tr("Miter")},
        };
        for ( const auto& [button, text] : buttons )
        {
            button->setText(text);
            button->setToolTip(text);
        }
        tab_widget->setTabText(tab_widget->indexOf(tab), StrokeStyleWidget::tr("Style"));
        tab_widget->setTabText(tab_widget->indexOf(tab_3), StrokeStyleWidget::tr("Color"));
        // Once the page has been removed, indexOf() gives -1 and there is no tab to name.
        if ( tab_widget->indexOf(tab_2) != -1 )
            tab_widget->setTabText(tab_widget->indexOf(tab_2), StrokeStyleWidget::tr("Dashes"));
    }

    QVBoxLayout* main_layout;
    QTabWidget* tab_widget;
    QWidget* tab;
    QFormLayout* formLayout;
    QLabel* label;
    QDoubleSpinBox* spin_stroke_width;
    QLabel* label_2;
    QHBoxLayout* layout_cap;
    QToolButton* button_cap_butt;
    QToolButton* button_cap_round;
    QToolButton* button_cap_square;
    QLabel* label_3;
    QHBoxLayout* layout_join;
    QToolButton* button_join_bevel;
    QToolButton* button_join_round;
    QToolButton* button_join_miter;
    QHBoxLayout* horizontalLayout_2;
    QDoubleSpinBox* spin_miter;
    QWidget* tab_3;
    QVBoxLayout* verticalLayout_3;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout_2;
    ColorSelector* color_selector;
    QWidget* tab_2;
    QWidget* frame;

private:
    // Makes one checkable button and appends it to the layout. The stretching spacer goes between
    // neighbours, so callers pass false for the last button of a row.
    static QToolButton* style_button(QWidget* parent, const char* name, const char* icon, QHBoxLayout* layout,
                                     bool spacer_after)
    {
        auto button = new QToolButton(parent);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setIcon(QIcon::fromTheme(icon));
        layout->addWidget(button);
        if ( spacer_after )
            layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        return button;
    }
};

// Holds the controls, the pen state and the links to the model. cap and join are kept here rather
// than read off the buttons, because a value that matches no button must still survive.
class StrokeStyleWidget::Private
{
public:
    /// Sets one property of every unlocked target, pushed through the current stroke.
    template<class Prop, class Value>
    void set(const QString& text, Prop model::Stroke::*property, const Value& value, bool commit)
    {
        // A refresh from the model changes the boxes, whose signals end up here; returning early
        // keeps that from being recorded as an edit.
        if ( updating )
            return;
        // commit is false for values passing by during an edit, as from check_width, and true for
        // a finished one, as from commit_width.
        auto command = std::make_unique<command::SetMultipleAnimated>(text, commit);
        for ( model::Styler* styler : alive_targets() )
        {
            // Holds because set_targets, the one way targets get in, takes nothing but strokes.
            auto stroke = static_cast<model::Stroke*>(styler);
            // Locked targets are skipped one by one, so a mixed selection is still edited in part.
            if ( !stroke->docnode_locked_recursive() )
                command->push_property_not_animated(&(stroke->*property), QVariant::fromValue(value));
        }
        // With all targets locked or gone the command is empty and is simply freed here. The same
        // happens without a current stroke, as the command is pushed through it; release() gives
        // up ownership only on the path that pushes.
        if ( !command->empty() && current )
            current->push_command(command.release());
    }

    std::vector<model::Styler*> alive_targets() const { return gui::alive_targets(targets); }

    // False for an empty list as well as for one where all targets are locked, so the callers skip
    // the model in both cases.
    bool any_unlocked() const
    {
        for ( model::Styler* target : alive_targets() )
        {
            if ( !target->docnode_locked_recursive() )
                return true;
        }
        return false;
    }

    // The colour argument goes unused: the selector applies the colour it holds, so it must
    // already show the wanted one when this is called. gradient_stop tells it which stop is being
    // edited, with -1 when none has been chosen.
    void set_color(const QColor&, bool commit)
    {
        if ( updating )
            return;
        ui.color_selector->apply_to_targets(StrokeStyleWidget::tr("Update Stroke Color"), alive_targets(),
                                            gradient_stop, commit);
    }

    // Checks the button for cap, or none when the number read from a stroke or the settings is not
    // one of the three styles.
    void check_cap_button()
    {
        QToolButton* button = cap == Qt::FlatCap ? ui.button_cap_butt
                            : cap == Qt::SquareCap ? ui.button_cap_square
                            : cap == Qt::RoundCap ? ui.button_cap_round : nullptr;
        check(caps, button);
    }

    void check_join_button()
    {
        QToolButton* button = join == Qt::MiterJoin ? ui.button_join_miter
                            : join == Qt::BevelJoin ? ui.button_join_bevel
                            : join == Qt::RoundJoin ? ui.button_join_round : nullptr;
        check(joins, button);
    }

    // Brings an exclusive group in line with a value. setChecked() sends toggled but not clicked,
    // so check_cap and check_join do not run and no command results.
    static void check(QButtonGroup& group, QToolButton* button)
    {
        if ( button )
        {
            button->setChecked(true);
            return;
        }
        // An unknown value checks no button.
        group.setExclusive(false);
        for ( auto other : group.buttons() )
            other->setChecked(false);
        // Exclusivity has to be dropped for the loop, since an exclusive group refuses to uncheck
        // its checked button, and restored so that the next click again leaves one button checked.
        group.setExclusive(true);
    }

    // Copies the current stroke into the controls. Does nothing without a current stroke, leaving
    // the last values on show, or when a refresh is already under way.
    void update_from_target()
    {
        if ( !current || updating )
            return;
        // Each setValue() below may send valueChanged and so run a slot. The slots still emit
        // pen_style_changed, but set() and set_color() return at once while this is true.
        updating = true;
        ui.spin_stroke_width->setValue(current->width.get());
        // The stroke's cap and join are converted to Qt's enums by number, here and back in
        // check_cap and check_join, so the values of the two pairs of enums have to agree.
        cap = Qt::PenCapStyle(current->cap.get());
        check_cap_button();
        join = Qt::PenJoinStyle(current->join.get());
        check_join_button();
        ui.spin_miter->setValue(current->miter_limit.get());
        ui.color_selector->from_styler(current, gradient_stop);
        updating = false;
    }

    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    Ui_StrokeStyleWidget ui;
    QButtonGroup caps;
    QButtonGroup joins;
    // True only during update_from_target.
    bool updating = false;
    // Index of the gradient stop being edited; set_current puts it back to -1.
    int gradient_stop = -1;
    // Becomes null by itself when the stroke is destroyed, which is why its users test it first.
    QPointer<model::Stroke> current;
    StylerTargets targets;
    QMetaObject::Connection current_connection;
};

StrokeStyleWidget::StrokeStyleWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    // The buttons become mutually exclusive only through these groups, so they must be in them
    // before a stored cap or join is checked.
    for ( auto button : {d->ui.button_cap_butt, d->ui.button_cap_round, d->ui.button_cap_square} )
        d->caps.addButton(button);
    for ( auto button : {d->ui.button_join_bevel, d->ui.button_join_round, d->ui.button_join_miter} )
        d->joins.addButton(button);

    // The stored values go in before any slot is connected, so restoring them emits none of this
    // widget's signals.
    d->ui.spin_stroke_width->setValue(app::settings::get<double>(settings_group, QStringLiteral("stroke_width"), 1));
    d->ui.spin_miter->setValue(app::settings::get<double>(settings_group, QStringLiteral("stroke_miter"), 4));
    d->cap = Qt::PenCapStyle(app::settings::get<int>(settings_group, QStringLiteral("stroke_cap"), Qt::RoundCap));
    d->check_cap_button();
    d->join = Qt::PenJoinStyle(app::settings::get<int>(settings_group, QStringLiteral("stroke_join"), Qt::RoundJoin));
    d->check_join_button();
    // Takes the page off the tab bar without deleting it, so the pointer in ui stays usable for
    // retranslateUi.
    d->ui.tab_widget->removeTab(2);
    d->ui.color_selector->set_current_color(QColor::fromString(
        app::settings::get<QString>(settings_group, QStringLiteral("color_secondary"), QStringLiteral("#000000"))));
    d->ui.color_selector->hide_secondary();

    // clicked comes from the user, not from setChecked(), so refreshing the buttons from a stroke
    // does not count as an edit.
    for ( auto button : {d->ui.button_cap_butt, d->ui.button_cap_round, d->ui.button_cap_square} )
        connect(button, &QToolButton::clicked, this, &StrokeStyleWidget::check_cap);
    for ( auto button : {d->ui.button_join_miter, d->ui.button_join_bevel, d->ui.button_join_round} )
        connect(button, &QToolButton::clicked, this, &StrokeStyleWidget::check_join);
    // The width has two connections: valueChanged follows each step with an uncommitted edit, and
    // editingFinished closes the edit with a committed one.
    connect(d->ui.spin_stroke_width, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &StrokeStyleWidget::check_width);
    connect(d->ui.spin_stroke_width, &QDoubleSpinBox::editingFinished, this, &StrokeStyleWidget::commit_width);
    connect(d->ui.spin_miter, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &StrokeStyleWidget::check_miter);
    connect(d->ui.color_selector, &ColorSelector::current_color_changed, this, &StrokeStyleWidget::check_color);
    connect(d->ui.color_selector, &ColorSelector::current_color_committed, this, &StrokeStyleWidget::color_committed);
    connect(d->ui.color_selector, &ColorSelector::current_color_cleared, this, &StrokeStyleWidget::clear_color);
}

StrokeStyleWidget::~StrokeStyleWidget() = default;

ColorSelector* StrokeStyleWidget::color_selector() const
{
    return d->ui.color_selector;
}

// Built from the controls and the kept cap and join, not from the current stroke, so it works with
// nothing selected.
QPen StrokeStyleWidget::pen_style() const
{
    QPen pen(current_color(), d->ui.spin_stroke_width->value());
    pen.setCapStyle(d->cap);
    pen.setJoinStyle(d->join);
    pen.setMiterLimit(d->ui.spin_miter->value());
    return pen;
}

QColor StrokeStyleWidget::current_color() const
{
    return d->ui.color_selector->current_color();
}

// Replaces the list that edits are applied to. The current stroke, whose values are shown, is left
// as it is.
void StrokeStyleWidget::set_targets(const std::vector<model::Stroke*>& targets)
{
    d->targets = guard_targets(targets);
}

std::vector<model::Styler*> StrokeStyleWidget::targets() const
{
    return d->alive_targets();
}

model::Stroke* StrokeStyleWidget::current() const
{
    return d->current;
}

// Chooses the stroke that the controls show and that commands are pushed through. Null is allowed:
// it drops the connection and keeps the last values on show.
void StrokeStyleWidget::set_current(model::Stroke* current)
{
    // Without this the previous stroke would go on refreshing the panel. On the first call the
    // connection is still empty, and disconnecting it does nothing.
    disconnect(d->current_connection);
    d->current = current;
    // A stop index belongs to the gradient of the earlier stroke, so it is dropped before the
    // refresh reads it.
    d->gradient_stop = -1;
    if ( !current )
        return;
    d->update_from_target();
    d->current_connection = connect(current, &model::Object::property_changed, this,
                                    [this](const model::BaseProperty* property) { property_changed(property); });
    update();
}

void StrokeStyleWidget::set_gradient_stop(model::Styler* styler, int index)
{
    auto stroke = qobject_cast<model::Stroke*>(styler);
    if ( !stroke )
        return;
    set_current(stroke);
    // Must follow set_current, which resets the stop. For index 2 the selector is first loaded
    // with -1, then with 2 by the second refresh.
    d->gradient_stop = index;
    d->update_from_target();
}

void StrokeStyleWidget::set_palette_model(huebench::ColorPaletteModel* model)
{
    d->ui.color_selector->set_palette_model(model);
}

huebench::ColorPaletteModel* StrokeStyleWidget::palette_model() const
{
    return d->ui.color_selector->palette_model();
}

void StrokeStyleWidget::set_stroke_width(double width)
{
    // Rounds to two decimals and clamps to 0..999.99. A real change sends valueChanged and so runs
    // check_width, an uncommitted edit; setting the value already shown does nothing.
    d->ui.spin_stroke_width->setValue(width);
}

void StrokeStyleWidget::save_settings()
{
    app::settings::set(settings_group, QStringLiteral("stroke_width"), d->ui.spin_stroke_width->value());
    app::settings::set(settings_group, QStringLiteral("stroke_miter"), d->ui.spin_miter->value());
    app::settings::set(settings_group, QStringLiteral("stroke_cap"), int(d->cap));
    app::settings::set(settings_group, QStringLiteral("stroke_join"), int(d->join));
}

void StrokeStyleWidget::set_color(const QColor& color)
{
    // The selector must take the colour first, because d->set_color applies what the selector
    // holds.
    d->ui.color_selector->set_current_color(color);
    if ( d->any_unlocked() )
        d->set_color(color, true);
}

void StrokeStyleWidget::check_cap()
{
    // The group has already switched the buttons when clicked arrives, so the checked one gives
    // the new cap. If none is checked, cap keeps its value.
    if ( d->ui.button_cap_butt->isChecked() )
        d->cap = Qt::FlatCap;
    else if ( d->ui.button_cap_round->isChecked() )
        d->cap = Qt::RoundCap;
    else if ( d->ui.button_cap_square->isChecked() )
        d->cap = Qt::SquareCap;
    d->set(tr("Set Line Cap"), &model::Stroke::cap, model::Stroke::Cap(d->cap), true);
    Q_EMIT pen_style_changed();
    update();
}

void StrokeStyleWidget::check_join()
{
    if ( d->ui.button_join_bevel->isChecked() )
        d->join = Qt::BevelJoin;
    else if ( d->ui.button_join_round->isChecked() )
        d->join = Qt::RoundJoin;
    else if ( d->ui.button_join_miter->isChecked() )
        d->join = Qt::MiterJoin;
    d->set(tr("Set Line Join"), &model::Stroke::join, model::Stroke::Join(d->join), true);
    Q_EMIT pen_style_changed();
    update();
}

void StrokeStyleWidget::check_color(const QColor& color)
{
    // Runs while a colour is still being changed, hence the uncommitted edit. The signals go out
    // even with no unlocked target, since the panel's own pen has changed all the same.
    if ( d->any_unlocked() )
        d->set_color(color, false);
    update();
    Q_EMIT pen_style_changed();
    Q_EMIT color_changed(color);
}

void StrokeStyleWidget::color_committed(const QColor& color)
{
    if ( d->any_unlocked() )
        d->set_color(color, true);
    Q_EMIT pen_style_changed();
}

// Runs for changes of the current stroke, including those made by this panel's own commands.
void StrokeStyleWidget::property_changed(const model::BaseProperty* property)
{
    d->update_from_target();
    // Properties are told apart by address. The signal follows the refresh, so current_color()
    // already gives the new colour.
    if ( d->current && (property == &d->current->color || property == &d->current->use) )
        Q_EMIT color_changed(current_color());
    update();
}

void StrokeStyleWidget::check_width(double width)
{
    d->set(tr("Set Line Width"), &model::Stroke::width, float(width), false);
    Q_EMIT pen_style_changed();
    update();
}

// Runs on Enter or when the box loses focus. The signal brings no value, so it is read from the
// box.
void StrokeStyleWidget::commit_width()
{
    d->set(tr("Set Line Width"), &model::Stroke::width, float(d->ui.spin_stroke_width->value()), true);
    Q_EMIT pen_style_changed();
}

void StrokeStyleWidget::check_miter(double miter)
{
    d->set(tr("Set Miter Limit"), &model::Stroke::miter_limit, float(miter), false);
    Q_EMIT pen_style_changed();
    update();
}

void StrokeStyleWidget::clear_color()
{
    d->ui.color_selector->clear_targets(tr("Clear Line Color"), d->alive_targets());
    Q_EMIT pen_style_changed();
}

// Qt sends LanguageChange when a translator is installed or removed, and the texts have to be
// fetched anew.
void StrokeStyleWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

void StrokeStyleWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The reserved widget is a direct child, so its geometry is already in the coordinates this
    // painter uses.
    const QRect rect = d->ui.frame->geometry();
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect;
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = 2;
    frame.midLineWidth = 0;
    // An enabled panel gets just the enabled and raised flags; a disabled one keeps the state from
    // initFrom() and adds raised.
    frame.state = (isEnabled() ? QStyle::State_Enabled : frame.state) | QStyle::State_Raised;
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);

    painter.setPen(pen_style());
    painter.setBrush(Qt::NoBrush);
    // For a width of 10 this is 10 * 1.4142 / 2 + 6, about 13.07.
    const double m = d->ui.spin_stroke_width->value() * sqrt_2 / 2 + preview_margin;
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    // Left foot, top, right foot. With x 10, y 200, w 240, h 100 and the margin of 13.07 they are
    // (23.07, 286.93), (130, 213.07) and (236.93, 286.93): two ends show the cap and the corner
    // shows the join.
    const QPointF peak[] = {{x + m, y + h - m}, {x + m + (w - 2 * m) / 2, y + m}, {x + w - m, y + h - m}};
    painter.drawPolyline(peak, 3);
}

} // namespace orvanth::gui
