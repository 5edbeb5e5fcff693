/*
 * Lists the document's gradient stop lists and lets the user add, remove and apply them to the
 * fills and strokes set as targets. GradientColors holds the stops shown in a row, while a
 * Gradient refers to one, adds a type and geometry, and is what a styler uses. Button clicks go to
 * Private, which changes the document through undoable commands; set_current and row clicks go the
 * other way, lighting the buttons that match the selected row. Call set_document before
 * set_targets and set_current, since it clears what they set.
 */
#include "gui/widgets/gradient_list_widget.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaEnum>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/item_models/gradient_list_model.hpp"
#include "gui/widgets/styler_targets.hpp"
#include "gui/window/selection_manager.hpp"
#include "huebench/gradient_delegate.hpp"
#include "huebench/gradient_list_model.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::gui {

namespace {

/// The last entry of QGradient::Preset counts the presets instead of naming one.
constexpr int preset_count_value = 181;

/// The form's texts keep the context of the form they were first written for.
QString ui_tr(const char* text)
{
    return QCoreApplication::translate("GradientListWidget", text);
}

} // namespace

// Holds the widgets, the models and the targets, and does the work behind the buttons. It keeps no
// pointer back to the outer widget, so methods that add gradients or emit its signals take that
// widget as owner.
class GradientListWidget::Private
{
public:
    void setup_ui(GradientListWidget* form)
    {
        form->resize(177, 353);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName("verticalLayout");
        list_view = new QTableView(form);
        list_view->setObjectName("list_view");
        list_view->setSelectionMode(QAbstractItemView::SingleSelection);
        list_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        list_view->verticalHeader()->hide();
        verticalLayout->addWidget(list_view);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName("horizontalLayout");
        btn_new = tool_button(form, "btn_new", "list-add", false);
        horizontalLayout->addWidget(btn_new);
        btn_preset = tool_button(form, "btn_preset", "folder", false);
        horizontalLayout->addWidget(btn_preset);
        horizontalLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btn_remove = tool_button(form, "btn_remove", "list-remove", false);
        horizontalLayout->addWidget(btn_remove);
        verticalLayout->addLayout(horizontalLayout);

        gridLayout = new QGridLayout();
        gridLayout->setObjectName("gridLayout");
        label = new QLabel(form);
        label->setObjectName("label");
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridLayout->addWidget(label, 0, 1);
        label_2 = new QLabel(form);
        label_2->setObjectName("label_2");
        label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridLayout->addWidget(label_2, 1, 1);
        btn_fill_linear = tool_button(form, "btn_fill_linear", "paint-gradient-linear", true);
        btn_fill_radial = tool_button(form, "btn_fill_radial", "paint-gradient-radial", true);
        btn_fill_conical = tool_button(form, "btn_fill_conical", "paint-gradient-conical", true);
        btn_stroke_linear = tool_button(form, "btn_stroke_linear", "paint-gradient-linear", true);
        btn_stroke_radial = tool_button(form, "btn_stroke_radial", "paint-gradient-radial", true);
        btn_stroke_conical = tool_button(form, "btn_stroke_conical", "paint-gradient-conical", true);
        int column = 2;
        for ( auto button : {btn_fill_linear, btn_fill_radial, btn_fill_conical} )
            gridLayout->addWidget(button, 0, column++);
        column = 2;
        for ( auto button : {btn_stroke_linear, btn_stroke_radial, btn_stroke_conical} )
            gridLayout->addWidget(button, 1, column++);
        verticalLayout->addLayout(gridLayout);
        retranslate_ui();

        QObject::connect(list_view, &QAbstractItemView::clicked, form, &GradientListWidget::change_current_gradient);
        QObject::connect(list_view, &QAbstractItemView::entered, form, &GradientListWidget::change_current_gradient);
    }

    static QToolButton* tool_button(QWidget* form, const char* name, const char* icon, bool type_button)
    {
        auto button = new QToolButton(form);
        button->setObjectName(name);
        button->setIcon(QIcon::fromTheme(icon));
        // Type buttons stay disabled until set_targets reports a fill or stroke to apply them to.
        if ( type_button )
        {
            button->setEnabled(false);
            button->setCheckable(true);
        }
        return button;
    }

    void retranslate_ui()
    {
        btn_new->setToolTip(ui_tr("Add Gradient"));
        btn_new->setText(ui_tr("New"));
        btn_preset->setToolTip(ui_tr("Add from Preset"));
        btn_preset->setText(ui_tr("Preset"));
        btn_remove->setToolTip(ui_tr("Remove Gradient"));
        btn_remove->setText(ui_tr("Remove"));
        label->setText(ui_tr("Fill"));
        label_2->setText(ui_tr("Stroke"));
        for ( auto button : {btn_fill_linear, btn_stroke_linear} )
        {
            button->setText(ui_tr("Linear"));
            button->setToolTip(ui_tr("Linear"));
        }
        for ( auto button : {btn_fill_radial, btn_stroke_radial} )
        {
            button->setText(ui_tr("Radial"));
            button->setToolTip(ui_tr("Radial"));
        }
        for ( auto button : {btn_fill_conical, btn_stroke_conical} )
        {
            button->setText(ui_tr("Conical"));
            button->setToolTip(ui_tr("Conical"));
        }
    }

    // The order linear, radial, conical is relied on by check_type, which turns a type's value
    // into an index here.
    std::vector<QToolButton*> row_buttons(bool secondary) const
    {
        if ( secondary )
            return {btn_stroke_linear, btn_stroke_radial, btn_stroke_conical};
        return {btn_fill_linear, btn_fill_radial, btn_fill_conical};
    }

    // setChecked does not emit clicked, so clearing the buttons does not run clear_gradient or
    // touch the document.
    void uncheck_all()
    {
        for ( bool secondary : {false, true} )
        {
            for ( auto button : row_buttons(secondary) )
                button->setChecked(false);
        }
    }

    void check_type(bool secondary, model::Gradient::GradientType type)
    {
        // Type values are taken to count from 1 in the order of row_buttons: 2 gives index 1, the
        // radial button. A value outside the row lights nothing.
        const int index = int(type) - 1;
        auto buttons = row_buttons(secondary);
        if ( index >= 0 && index < int(buttons.size()) )
            buttons[index]->setChecked(true);
    }

    // Fills the preset list from Qt's own enum, going by key position rather than by value. The
    // pattern puts a space between a word character and a capital after it, so WarmFlame becomes
    // Warm Flame.
    void build_presets()
    {
        const QMetaEnum presets_enum = QMetaEnum::fromType<QGradient::Preset>();
        static const QRegularExpression nocamel(QStringLiteral("(\\w)([A-Z])"));
        for ( int i = 0; i < presets_enum.keyCount(); i++ )
        {
            const int value = presets_enum.value(i);
            if ( value == preset_count_value )
                continue;
            QString name = QString::fromLatin1(presets_enum.key(i));
            name.replace(nocamel, QStringLiteral("\\1 \\2"));
            presets.setGradient(name, QGradient(QGradient::Preset(value)).stops());
        }
        presets.setEditMode(huebench::GradientListModel::EditName);
    }

    model::GradientColors* current_row_colors() const
    {
        // The pointer is a QPointer, so this also catches a document already deleted. Callers read
        // null as no row chosen.
        if ( !document )
            return nullptr;
        return model.gradient(list_view->currentIndex());
    }

    std::vector<model::Styler*> targets(bool secondary) const
    {
        return alive_targets(secondary ? stroke_targets : fill_targets);
    }

    // Lights the type buttons for the current fill and stroke. With select_row the list moves to
    // the gradient in use, as set_current needs; without it the row stays where the user put it
    // and the buttons are matched against that row.
    void buttons_from_targets(bool select_row)
    {
        // A styler without a brush, or with one that is not a gradient, gives null here and lights
        // no button.
        auto fill_gradient = current_fill ? qobject_cast<model::Gradient*>(current_fill->use.get()) : nullptr;
        auto stroke_gradient = current_stroke ? qobject_cast<model::Gradient*>(current_stroke->use.get()) : nullptr;
        uncheck_all();
        model::GradientColors* fill_colors = fill_gradient ? fill_gradient->colors.get() : nullptr;
        model::GradientColors* stroke_colors = stroke_gradient ? stroke_gradient->colors.get() : nullptr;
        if ( !fill_colors && !stroke_colors )
            return;
        model::GradientColors* shown = nullptr;
        if ( select_row )
        {
            // The fill has precedence. If fill and stroke use different stop lists, the stroke's
            // button stays off until its own row is clicked; if they share one, both light up.
            shown = fill_colors ? fill_colors : stroke_colors;
            list_view->setCurrentIndex(model.gradient_to_index(shown));
        }
        else
        {
            shown = current_row_colors();
        }
        if ( fill_colors && fill_colors == shown )
            check_type(false, fill_gradient->type.get());
        if ( stroke_colors && stroke_colors == shown )
            check_type(true, stroke_gradient->type.get());
    }

    /// The box a new gradient spans, in the current shape's coordinates.
    QRectF gradient_box() const
    {
        // Tries the shape, then its owner, then the composition, moving on while the box has
        // neither width nor height. A flat line, 80 by 0, still counts as a box. With nothing to
        // measure, the result is an empty rectangle at the origin.
        QRectF box;
        auto shape = window ? qobject_cast<model::ShapeElement*>(window->current_document_node()) : nullptr;
        if ( shape )
        {
            const model::FrameTime time = shape->time();
            box = shape->local_bounding_rect(time);
            if ( box.width() == 0 && box.height() == 0 && shape->owner() )
                box = shape->owner()->bounding_rect(time);
        }
        if ( box.width() == 0 && box.height() == 0 && window && window->current_composition() )
            box = window->current_composition()->rect();
        return box;
    }

    void add_default_gradient(GradientListWidget* owner)
    {
        if ( !window )
            return;
        owner->add_gradient({{0, window->current_color()}, {1, window->secondary_color()}}, ui_tr("Gradient"));
    }

    // Removes the stop list of the current row, or the last one in the list when no row is
    // current, together with the gradients that use it. With no stop lists at all it does nothing.
    void delete_gradient()
    {
        if ( !document )
            return;
        auto list = document->assets()->gradient_colors.get();
        model::GradientColors* colors = current_row_colors();
        if ( !colors && list->values.size() > 0 )
            colors = list->values[list->values.size() - 1];
        if ( !colors )
            return;
        // One macro holds the whole removal, so a single undo brings back the stop list, its
        // gradients and the references to them.
        command::UndoMacroGuard macro(QObject::tr("Remove %1").arg(colors->object_name()), document);
        // Gradients painting these stops would be saved pointing at nothing: they go with them,
        // and their users get back their own colours.
        std::vector<model::Gradient*> painting;
        // Collected first because RemoveObject below takes entries out of this same list, which
        // must not change while it is walked.
        for ( const auto& gradient : document->assets()->gradients->values )
        {
            if ( gradient->colors.get() == colors )
                painting.push_back(gradient.get());
        }
        for ( model::Gradient* gradient : painting )
        {
            // A copy, so that the loop does not walk the gradient's own record of users while
            // their references are being cleared.
            const auto users = gradient->users();
            for ( model::ReferencePropertyBase* user : users )
                user->set_undoable(QVariant::fromValue<model::DocumentNode*>(nullptr), true);
            gradient->colors.set_undoable(QVariant::fromValue<model::DocumentNode*>(nullptr), true);
            document->push_command(
                new command::RemoveObject<model::Gradient>(gradient, &document->assets()->gradients->values));
        }
        document->push_command(new command::RemoveObject<model::GradientColors>(colors, &list->values));
    }

    // Gives the targets a gradient of this type with the stops of the current row. Targets that
    // already have a gradient keep that object and get its type and stops changed; the rest share
    // one new Gradient.
    void set_gradient(GradientListWidget* owner, bool secondary, model::Gradient::GradientType type)
    {
        const std::vector<model::Styler*> chosen = targets(secondary);
        if ( chosen.empty() || !document )
            return;

        // With no row current, the last stop list is taken, or a default one is added;
        // add_gradient selects the row it makes, so current_row_colors finds it below.
        if ( !current_row_colors() )
        {
            auto list = document->assets()->gradient_colors.get();
            if ( list->values.size() > 0 )
                list_view->setCurrentIndex(model.index(list->values.size() - 1, 0));
            else
                add_default_gradient(owner);
        }
        model::GradientColors* colors = current_row_colors();

        command::UndoMacroGuard macro(ui_tr("Set %1 Gradient").arg(model::Gradient::gradient_type_name(type)), document);
        const QRectF box = gradient_box();
        auto gradient = std::make_unique<model::Gradient>(document);
        // Plain setters are enough here: the gradient is not in the document yet, and undoing
        // AddObject takes it away whole.
        gradient->colors.set_ref(colors);
        gradient->type.set(type);
        // For a box of 100 by 50 at the origin, a linear gradient runs from (0, 25) to (100, 25),
        // edge to edge; the other types start at the centre, (50, 25), with the same end point.
        const QPointF start = type == model::Gradient::Linear ? QPointF(box.x(), box.y() + box.height() / 2)
                                                              : box.center();
        gradient->start_point.set(start);
        gradient->highlight.set(start);
        gradient->end_point.set(QPointF(box.x() + box.width(), box.y() + box.height() / 2));
        model::Gradient* created = gradient.get();
        document->push_command(
            new command::AddObject<model::Gradient>(&document->assets()->gradients->values, std::move(gradient)));

        for ( model::Styler* target : chosen )
        {
            // Locked targets are passed over, here and in clear_gradient, while the others still
            // change.
            if ( target->docnode_locked_recursive() )
                continue;
            if ( auto existing = qobject_cast<model::Gradient*>(target->use.get()) )
            {
                // The start, end and highlight points are left alone. Any other styler using the
                // same gradient object changes with it.
                existing->type.set_undoable(QVariant::fromValue(type), true);
                existing->colors.set_undoable(QVariant::fromValue(colors), true);
                Q_EMIT owner->selected(existing, secondary);
            }
            else
            {
                target->use.set_undoable(QVariant::fromValue(created), true);
            }
        }
        // Removed again in this step when every target kept its own gradient.
        created->remove_if_unused(false);
        // A stop list made for this step unchecked the row on its way in: the button
        // shows the type the targets now have.
        check_type(secondary, type);
        Q_EMIT owner->selected(created, secondary);
    }

    void clear_gradient(GradientListWidget* owner, bool secondary)
    {
        const std::vector<model::Styler*> chosen = targets(secondary);
        if ( chosen.empty() || !document )
            return;
        command::UndoMacroGuard macro(ui_tr("Remove Gradient"), document);
        for ( model::Styler* target : chosen )
        {
            if ( target->docnode_locked_recursive() )
                continue;
            // Read before the reference is cleared, because remove_if_unused has to come after:
            // asked earlier, the gradient would still have this target as a user. When two targets
            // share one gradient, the first leaves it in place and the second lets it go.
            auto previous = qobject_cast<model::Gradient*>(target->use.get());
            target->use.set_undoable(QVariant::fromValue<model::BrushStyle*>(nullptr), true);
            if ( previous )
                previous->remove_if_unused(false);
        }
        Q_EMIT owner->selected(nullptr, secondary);
    }

    void from_preset(GradientListWidget* owner)
    {
        // Lives on the stack with its children, so leaving the method destroys them; the combo box
        // merely borrows presets, which belongs to Private.
        QDialog dialog(window ? window->as_widget() : owner);
        dialog.setWindowTitle(ui_tr("Gradient Presets"));
        dialog.setWindowIcon(QIcon::fromTheme("color-gradient"));
        auto layout = new QVBoxLayout(&dialog);
        auto combo = new QComboBox(&dialog);
        combo->setModel(&presets);
        combo->setEditable(true);
        // The box is editable so that a name can be typed; NoInsert keeps typed text from being
        // added to the preset model.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The swatches at the size the list draws them, and room for the longest name:
        // at the defaults the choice is a thumbnail beside a cut name.
        combo->setIconSize(presets.iconSize());
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        layout->addWidget(combo);
        auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if ( dialog.exec() != QDialog::Accepted )
            return;
        const int index = combo->currentIndex();
        if ( index != -1 )
            owner->add_gradient(presets.gradientStops(index), presets.nameFromIndex(index));
    }

    QVBoxLayout* verticalLayout;
    QTableView* list_view;
    QHBoxLayout* horizontalLayout;
    QToolButton* btn_new;
    QToolButton* btn_preset;
    QToolButton* btn_remove;
    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* label_2;
    QToolButton* btn_fill_linear;
    QToolButton* btn_fill_radial;
    QToolButton* btn_fill_conical;
    QToolButton* btn_stroke_linear;
    QToolButton* btn_stroke_radial;
    QToolButton* btn_stroke_conical;

    item_models::GradientListModel model;
    QPointer<model::Document> document;
    // Not owned and not guarded; null until set_window, and the methods here that use it test for
    // that.
    SelectionManager* window = nullptr;
    StylerTargets fill_targets;
    StylerTargets stroke_targets;
    QPointer<model::Fill> current_fill;
    QPointer<model::Stroke> current_stroke;
    huebench::GradientDelegate delegate;
    huebench::GradientListModel presets;
};

GradientListWidget::GradientListWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    // Must run first: list_view and the buttons used below have no value before it.
    d->setup_ui(this);
    d->list_view->setModel(&d->model);
    // Needs the model set above, as the header has no sections to size until it knows the columns.
    d->list_view->horizontalHeader()->setSectionResizeMode(item_models::GradientListModel::UsersColumn,
                                                           QHeaderView::ResizeToContents);
    d->list_view->horizontalHeader()->setSectionResizeMode(item_models::GradientListModel::NameColumn,
                                                           QHeaderView::Stretch);
    d->list_view->setItemDelegateForColumn(item_models::GradientListModel::GradientColumn, &d->delegate);
    d->build_presets();
    connect(d->btn_preset, &QToolButton::clicked, this, [this] { d->from_preset(this); });
    connect(d->btn_new, &QToolButton::clicked, this, [this] { d->add_default_gradient(this); });
    connect(d->btn_remove, &QToolButton::clicked, this, [this] { d->delete_gradient(); });

    // Pairs each type button with its type and its side; secondary is true for the stroke row.
    const struct
    {
        QToolButton* button;
        model::Gradient::GradientType type;
        bool secondary;
    } slots[] = {
        {d->btn_fill_linear, model::Gradient::Linear, false},   {d->btn_fill_radial, model::Gradient::Radial, false},
        {d->btn_fill_conical, model::Gradient::Conical, false}, {d->btn_stroke_linear, model::Gradient::Linear, true},
        {d->btn_stroke_radial, model::Gradient::Radial, true},  {d->btn_stroke_conical, model::Gradient::Conical, true},
    };
    for ( const auto& slot : slots )
    {
        // Copied out of the table so that the lambda captures values; slots is gone once the
        // constructor returns.
        QToolButton* button = slot.button;
        const auto type = slot.type;
        const bool secondary = slot.secondary;
        // The argument is the state after the click. Siblings are switched off by hand because an
        // exclusive group would not let the lit button be clicked off, and that click is what
        // clears the gradient.
        connect(button, &QToolButton::clicked, this, [this, button, type, secondary](bool checked) {
            if ( checked )
            {
                for ( QToolButton* sibling : d->row_buttons(secondary) )
                {
                    if ( sibling != button )
                        sibling->setChecked(false);
                }
                d->set_gradient(this, secondary, type);
            }
            else
            {
                d->clear_gradient(this, secondary);
            }
        });
    }
}

GradientListWidget::~GradientListWidget() = default;

// The targets and the current fill and stroke belong to the old document, so they are dropped
// before the model moves to the new one. A null document is allowed and hands the model null.
void GradientListWidget::set_document(model::Document* document)
{
    d->document = document;
    d->fill_targets.clear();
    d->stroke_targets.clear();
    d->current_fill = nullptr;
    d->current_stroke = nullptr;
    d->uncheck_all();
    d->model.set_defs(document ? document->assets() : nullptr);
}

void GradientListWidget::set_window(SelectionManager* window)
{
    d->window = window;
}

// Hides QWidget::window(): through a GradientListWidget pointer callers get the selection manager,
// through a QWidget pointer the top-level widget.
SelectionManager* GradientListWidget::window() const
{
    return d->window;
}

void GradientListWidget::set_targets(const std::vector<model::Fill*>& fills, const std::vector<model::Stroke*>& strokes)
{
    d->fill_targets = guard_targets(fills);
    d->stroke_targets = guard_targets(strokes);
    for ( auto button : d->row_buttons(false) )
        button->setEnabled(!fills.empty());
    for ( auto button : d->row_buttons(true) )
        button->setEnabled(!strokes.empty());
}

void GradientListWidget::set_current(model::Fill* fill, model::Stroke* stroke)
{
    d->current_fill = fill;
    d->current_stroke = stroke;
    d->buttons_from_targets(true);
}

// Adds a stop list as an undoable command and selects its row. No target uses it yet, hence the
// buttons are cleared. Without a document nothing happens.
void GradientListWidget::add_gradient(const QGradientStops& stops, const QString& name)
{
    if ( !d->document )
        return;
    auto colors = std::make_unique<model::GradientColors>(d->document);
    colors->colors.set(stops);
    colors->name.set(name);
    // Taken before the move, to find the new row afterwards; the lookup has to follow the push
    // that puts the entry in the list.
    model::GradientColors* raw = colors.get();
    d->document->push_command(new command::AddObject<model::GradientColors>(
        &d->document->assets()->gradient_colors->values, std::move(colors)));
    d->uncheck_all();
    d->list_view->setCurrentIndex(d->model.gradient_to_index(raw));
}

// Reached from the list. The document is not changed: the buttons show how the current fill and
// stroke use the row.
void GradientListWidget::change_current_gradient()
{
    if ( d->current_row_colors() )
        d->buttons_from_targets(false);
    else
        d->uncheck_all();
}

void GradientListWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate_ui();
}

} // namespace orvanth::gui
