/*
 * Paints and edits property values by one set of rules in two places. In item views the delegate
 * calls read the value, flags, limits and property from the index's roles; outside views,
 * editor_from_property and its two companions work on a property directly. Both ways meet in
 * create_editor_from_variant, the variant form of set_editor_data and get_editor_data, which pick
 * the editor, fill it and read it back. A new kind of value needs a branch in each of these three,
 * or it falls through to ColorDelegate or a line edit.
 */
#include "gui/style/property_delegate.hpp"

#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGradientStops>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QVector2D>

#include "gui/widgets/enum_combo.hpp"
#include "gui/widgets/smaller_spin_box.hpp"
#include "gui/widgets/spin_2d.hpp"
#include "huebench/color_selector.hpp"
#include "huebench/gradient_editor.hpp"
#include "model/animation/animated_property.hpp"
#include "model/document_node.hpp"
#include "model/property/property.hpp"
#include "model/property/reference_property_base.hpp"

namespace orvanth::gui::style {

namespace {

model::ReferencePropertyBase* reference_of(const QVariant& property)
{
    if ( property.metaType() == QMetaType::fromType<model::ReferencePropertyBase*>() )
        return property.value<model::ReferencePropertyBase*>();
    return nullptr;
}

// Looks at the type alone, so a null pointer of that type still counts; the result of reference_of
// has to be checked for null as well.
bool is_reference(const QVariant& property)
{
    return property.metaType() == QMetaType::fromType<model::ReferencePropertyBase*>();
}

// The type must match exactly: a variant holding a pointer to a base or derived class gives null.
// refprop casts its pointers for this reason.
model::OptionListPropertyBase* option_list_of(const QVariant& property)
{
    if ( property.metaType() == QMetaType::fromType<model::OptionListPropertyBase*>() )
        return property.value<model::OptionListPropertyBase*>();
    return nullptr;
}

// Qt's own types have ids below QMetaType::User, which keeps out a double or a bool although both
// convert to int. What remains are registered types with a conversion to int, as enums have.
bool is_enum(const QVariant& value)
{
    return value.metaType().id() >= QMetaType::User && value.canConvert<int>();
}

bool is_gradient(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QGradientStops>();
}

bool is_floating(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool is_font_list(const model::OptionListPropertyBase* property)
{
    return property && (property->option_flags() & model::OptionListPropertyBase::FontFamilies);
}

/// Shows the combo box's list once the view has placed the editor.
void combo_setup(QComboBox* combo)
{
    // With a double-click interval of 400 ms the list opens after 200 ms. The combo box is the
    // timer's context object, so nothing runs if the editor is deleted first.
    QTimer::singleShot(QApplication::doubleClickInterval() / 2, combo, [combo] {
        combo->setFocus(Qt::OtherFocusReason);
        combo->showPopup();
    });
}

} // namespace

PropertyDelegate::PropertyDelegate()
{
}

PropertyDelegate::~PropertyDelegate() = default;

void PropertyDelegate::paint_plaintext(const QString& text, QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Set after initStyleOption, which would otherwise put the model's own text back. The icon,
    // font and selection state it filled in are kept.
    opt.text = text;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

template<class T>
void PropertyDelegate::paint_xy(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const T value = index.data(Qt::DisplayRole).value<T>();
    QString text;
    // Has to be if constexpr, since QSizeF has no x() and QPointF has no width(). Numbers take the
    // shortest form that still reads back to the same value: 512 by 288.5 shows as "512 x 288.5".
    if constexpr ( std::is_same_v<T, QSizeF> )
        text = QStringLiteral("%1 x %2").arg(value.width(), 0, 'g', QLocale::FloatingPointShortest)
                                        .arg(value.height(), 0, 'g', QLocale::FloatingPointShortest);
    else
        text = QStringLiteral("%1 x %2").arg(value.x(), 0, 'g', QLocale::FloatingPointShortest)
                                        .arg(value.y(), 0, 'g', QLocale::FloatingPointShortest);
    paint_plaintext(text, painter, option, index);
}

void PropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    const QMetaType type = value.metaType();
    if ( type == QMetaType::fromType<QSizeF>() )
        return paint_xy<QSizeF>(painter, option, index);
    if ( type == QMetaType::fromType<QPointF>() )
        return paint_xy<QPointF>(painter, option, index);
    if ( type == QMetaType::fromType<QVector2D>() )
    {
        // Vectors are shown as percentages, so (0.5, 1) is drawn as "50% x 100%".
        const QVector2D vector = value.value<QVector2D>();
        const float x = vector.x() * 100.f;
        const float y = vector.y() * 100.f;
        return paint_plaintext(QStringLiteral("%1% x %2%")
                                   .arg(x, 0, 'g', QLocale::FloatingPointShortest)
                                   .arg(y, 0, 'g', QLocale::FloatingPointShortest),
                               painter, option, index);
    }
    if ( is_gradient(value) )
    {
        // ObjectMode maps 0 to 1 onto the width of the painted shape, so the whole gradient shows
        // however wide the cell is.
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setCoordinateMode(QGradient::ObjectMode);
        gradient.setStops(value.value<QGradientStops>());
        return paintItem(painter, option, index, gradient);
    }
    ColorDelegate::paint(painter, option, index);
}

QSize PropertyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = ColorDelegate::sizeHint(option, index);
    if ( forced_height )
        size.setHeight(forced_height);
    return size;
}

QWidget* PropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = create_editor_from_variant(index.data(Qt::EditRole), index.data(FlagsRole).toInt(), parent,
                                                 index.data(PropertyRole), index.data(MinimumRole),
                                                 index.data(MaximumRole));
    if ( editor )
        return editor;
    return ColorDelegate::createEditor(parent, option, index);
}

QWidget* PropertyDelegate::create_editor_from_variant(const QVariant& value, int flags, QWidget* parent,
                                                      const QVariant& property, const QVariant& minimum,
                                                      const QVariant& maximum) const
{
    // Reference and option list come before the tests on the value, because the value of such a
    // property may itself be an int or an enum and would get the wrong editor. The combo boxes are
    // still empty here; set_editor_data fills them.
    if ( is_reference(property) )
        return new QComboBox(parent);

    if ( flags & model::PropertyTraits::OptionList )
    {
        if ( is_font_list(option_list_of(property)) )
            return new QFontComboBox(parent);
        return new QComboBox(parent);
    }

    if ( is_enum(value) )
        return new EnumCombo(parent);

    const QMetaType type = value.metaType();
    if ( type.id() == QMetaType::Int )
        return new SmallerSpinBoxInt(parent);

    if ( is_floating(value) )
    {
        auto box = new SmallerSpinBox(false, parent);
        double factor = 1;
        if ( flags & model::PropertyTraits::Percent )
        {
            box->setSuffix(tr("%"));
            box->setDecimals(0);
            factor = 100;
        }
        // A limit at the very end of the double range means no limit and is passed on unscaled, as
        // 100 times it would overflow to infinity. Others are scaled: 0 to 1 in percent becomes 0
        // to 100.
        constexpr double lowest = std::numeric_limits<double>::lowest();
        constexpr double largest = std::numeric_limits<double>::max();
        if ( minimum.isValid() )
        {
            const double min = minimum.toDouble();
            box->setMinimum(min == lowest ? lowest : factor * min);
        }
        if ( maximum.isValid() )
        {
            const double max = maximum.toDouble();
            box->setMaximum(max == largest ? largest : factor * max);
            // A 0 to 1 fraction steps by tenths; shown in percent it keeps the whole
            // percent step, as a tenth would never move the rounded value.
            if ( max == 1 && factor == 1 )
                box->setSingleStep(0.1);
        }
        return box;
    }

    if ( type == QMetaType::fromType<QSizeF>() )
        return new Spin2D(true, parent);
    if ( type == QMetaType::fromType<QPointF>() )
        return new Spin2D(false, parent);
    if ( type == QMetaType::fromType<QVector2D>() )
        return new Spin2D(true, parent);
    if ( is_gradient(value) )
        return new huebench::GradientEditor(Qt::Horizontal, parent);
    // Null tells the caller to find an editor itself: createEditor turns to ColorDelegate,
    // editor_from_property to a line edit.
    return nullptr;
}

void PropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if ( !set_editor_data(editor, index.data(Qt::EditRole), index.data(FlagsRole).toInt(), index.data(PropertyRole)) )
        ColorDelegate::setEditorData(editor, index);
}

// True means that this kind of value is dealt with here, even when the editor is of another class
// and stays unchanged. False leaves the filling to the caller.
bool PropertyDelegate::set_editor_data(QWidget* editor, const QVariant& value, int flags,
                                       const QVariant& property) const
{
    if ( is_reference(property) )
    {
        auto reference = reference_of(property);
        auto combo = qobject_cast<QComboBox*>(editor);
        if ( !reference || !combo )
            return true;
        auto current = reference->value().value<model::DocumentNode*>();
        combo->clear();
        for ( model::DocumentNode* node : reference->valid_targets() )
        {
            // A null target is the choice of no reference. Its entry carries a typed null pointer,
            // so reading the editor back gives a DocumentNode pointer as for the others.
            if ( node )
                combo->addItem(node->instance_icon(), node->object_name(), QVariant::fromValue(node));
            else
                combo->addItem(QIcon(), QString(), QVariant::fromValue<model::DocumentNode*>(nullptr));
            if ( node == current )
                combo->setCurrentIndex(combo->count() - 1);
        }
        combo_setup(combo);
        return true;
    }

    if ( flags & model::PropertyTraits::OptionList )
    {
        auto options = option_list_of(property);
        if ( !options )
            return true;
        if ( is_font_list(options) )
        {
            if ( auto fonts = qobject_cast<QFontComboBox*>(editor) )
                fonts->setCurrentText(value.toString());
            return true;
        }
        auto combo = qobject_cast<QComboBox*>(editor);
        if ( !combo )
            return true;
        const bool accepts_others = options->option_flags() & model::OptionListPropertyBase::AcceptsOtherValues;
        // The box is editable even for a fixed list, but typed text is then not added to it, and
        // get_editor_data reads the data of the current entry rather than the text.
        combo->setEditable(true);
        if ( !accepts_others )
            combo->setInsertPolicy(QComboBox::NoInsert);
        // Views load open editors again after a model change: start from an empty list
        // so the options are not listed twice.
        combo->clear();
        bool found = false;
        for ( const QVariant& option : options->value_options() )
        {
            combo->addItem(option.toString(), option);
            if ( option == value )
            {
                combo->setCurrentIndex(combo->count() - 1);
                found = true;
            }
        }
        // Keeps a value from outside the list visible: with options 400 and 700 and a value of
        // 550, a third entry 550 is added and selected.
        if ( !found && accepts_others )
        {
            combo->addItem(value.toString(), value);
            combo->setCurrentIndex(combo->count() - 1);
        }
        return true;
    }

    if ( is_enum(value) )
    {
        if ( auto combo = qobject_cast<EnumCombo*>(editor) )
            combo->set_data_from_qvariant(value);
        return true;
    }

    if ( is_gradient(value) )
    {
        if ( auto gradient = qobject_cast<huebench::GradientEditor*>(editor) )
            gradient->setStops(value.value<QGradientStops>());
        return true;
    }

    const QMetaType type = value.metaType();
    if ( type.id() == QMetaType::Int )
    {
        if ( auto box = qobject_cast<QSpinBox*>(editor) )
            box->setValue(value.toInt());
        return true;
    }
    if ( is_floating(value) )
    {
        // Percent values are stored as fractions: 0.25 shows as 25, and get_editor_data divides by
        // 100 again.
        if ( auto box = qobject_cast<QDoubleSpinBox*>(editor) )
            box->setValue(value.toDouble() * ((flags & model::PropertyTraits::Percent) ? 100 : 1));
        return true;
    }
    if ( auto spin = qobject_cast<Spin2D*>(editor) )
    {
        if ( type == QMetaType::fromType<QSizeF>() )
            spin->set_value(value.toSizeF());
        else if ( type == QMetaType::fromType<QPointF>() )
            spin->set_value(value.toPointF());
        else if ( type == QMetaType::fromType<QVector2D>() )
            spin->set_value(value.value<QVector2D>());
        else
            return false;
        return true;
    }
    return false;
}

void PropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Status 1 writes the result, 0 hands over to ColorDelegate, and -1 writes nothing at all.
    int status = -1;
    const QVariant result = get_editor_data(editor, index.data(Qt::EditRole), index.data(FlagsRole).toInt(),
                                            index.data(PropertyRole), status);
    if ( status == 1 )
        model->setData(index, result, Qt::EditRole);
    else if ( status == 0 )
        ColorDelegate::setModelData(editor, model, index);
}

// Reads the editor according to the type of the present value, not the editor's class alone.
// Status starts at 1 for the direct returns; the paths that find no matching editor set it to 0,
// so the caller can try its own way.
QVariant PropertyDelegate::get_editor_data(QWidget* editor, const QVariant& value, int flags,
                                           const QVariant& property, int& status) const
{
    status = 1;
    if ( is_enum(value) || is_reference(property) )
    {
        if ( auto combo = qobject_cast<QComboBox*>(editor) )
            return combo->currentData(Qt::UserRole);
        status = 0;
        return {};
    }

    if ( flags & model::PropertyTraits::OptionList )
    {
        auto options = option_list_of(property);
        if ( !options )
        {
            // An option list without its property cannot be read, and 0 would let ColorDelegate
            // write whatever the editor holds, so nothing is written.
            status = -1;
            return {};
        }
        if ( is_font_list(options) )
        {
            if ( auto fonts = qobject_cast<QFontComboBox*>(editor) )
                return fonts->currentFont().family();
        }
        else if ( auto combo = qobject_cast<QComboBox*>(editor) )
        {
            // Typed text may have no entry behind it, so lists open to other values return the
            // text. This is a string even when the options are not; fixed lists return the
            // option's own variant.
            if ( options->option_flags() & model::OptionListPropertyBase::AcceptsOtherValues )
                return combo->currentText();
            return combo->currentData(Qt::UserRole);
        }
        status = 0;
        return {};
    }

    if ( is_gradient(value) )
    {
        if ( auto gradient = qobject_cast<huebench::GradientEditor*>(editor) )
            return QVariant::fromValue(gradient->stops());
    }
    else if ( value.metaType().id() == QMetaType::Int )
    {
        if ( auto box = qobject_cast<QSpinBox*>(editor) )
            return box->value();
    }
    else if ( is_floating(value) )
    {
        if ( auto box = qobject_cast<QDoubleSpinBox*>(editor) )
            return box->value() / ((flags & model::PropertyTraits::Percent) ? 100 : 1);
    }
    else if ( auto spin = qobject_cast<Spin2D*>(editor) )
    {
        const QMetaType type = value.metaType();
        if ( type == QMetaType::fromType<QSizeF>() )
            return spin->value_size();
        if ( type == QMetaType::fromType<QPointF>() )
            return spin->value_point();
        if ( type == QMetaType::fromType<QVector2D>() )
            return spin->value_vector();
    }
    status = 0;
    return {};
}

void PropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // These editors take over the icon's place too, so the icon is removed before the text area is
    // measured.
    if ( is_enum(index.data(Qt::EditRole)) || is_reference(index.data(PropertyRole)) )
    {
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
    }
    // Makes the style return the full text area instead of one that hugs the present text.
    opt.showDecorationSelected = true;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int min_width = editor->minimumSizeHint().width();
    if ( min_width > rect.width() )
    {
        // The editor grows away from the side where the text starts. QRect::right() is left plus
        // width minus 1, hence the + 1: with right at 199 and a minimum of 120, left becomes 80
        // and the width 120.
        if ( opt.direction == Qt::RightToLeft )
            rect.setLeft(rect.right() - min_width + 1);
        else
            rect.setWidth(min_width);
    }
    editor->setGeometry(rect);
}

// Packs the property with exactly the pointer type that reference_of and option_list_of look for.
// The casts are unchecked and rely on the traits matching the property's class. The option list
// flag wins over an object reference, and other properties give an invalid variant.
QVariant PropertyDelegate::refprop(model::BaseProperty* property, const model::PropertyTraits& traits)
{
    if ( traits.flags & model::PropertyTraits::OptionList )
        return QVariant::fromValue(static_cast<model::OptionListPropertyBase*>(property));
    if ( traits.type == model::PropertyTraits::ObjectReference )
        return QVariant::fromValue(static_cast<model::ReferencePropertyBase*>(property));
    return {};
}

// The editor comes back without the property's value, which set_editor_data puts in. Its
// connections hold the property as a bare pointer, so the property must outlive the editor; they
// end when either the editor or this delegate is destroyed.
QWidget* PropertyDelegate::editor_from_property(model::BaseProperty* property, QWidget* parent) const
{
    const model::PropertyTraits traits = property->traits();
    auto self = const_cast<PropertyDelegate*>(this);

    if ( traits.type == model::PropertyTraits::Bool )
    {
        auto box = new QCheckBox(parent);
        QObject::connect(box, &QCheckBox::clicked, self, [self, box, property] { self->set_property_data(box, property); });
        return box;
    }
    if ( traits.type == model::PropertyTraits::Color )
    {
        auto selector = new huebench::ColorSelector(parent);
        selector->setMinimumSize(32, 32);
        QObject::connect(selector, &huebench::ColorSelector::colorSelected, self,
                         [self, selector, property] { self->set_property_data(selector, property); });
        return selector;
    }

    QVariant minimum;
    QVariant maximum;
    // Limits are looked up only for animated floats; for other properties both variants stay
    // invalid and a spin box keeps its own range.
    if ( traits.type == model::PropertyTraits::Float && (traits.flags & model::PropertyTraits::Animated) )
    {
        if ( auto animated = dynamic_cast<model::AnimatedProperty<float>*>(property) )
        {
            minimum = QVariant::fromValue(animated->value_bounds().range_min);
            maximum = QVariant::fromValue(animated->value_bounds().range_max);
        }
    }

    QWidget* editor = create_editor_from_variant(property->value(), int(traits.flags), parent,
                                                 refprop(property, traits), minimum, maximum);
    // The connections are made after the limits are set, as setMinimum can change the value and
    // the signal would then write to the property.
    auto write = [self, property](QWidget* sender) { self->set_property_data(sender, property); };
    if ( !editor )
    {
        auto line = new QLineEdit(parent);
        QObject::connect(line, &QLineEdit::textEdited, self, [write, line] { write(line); });
        return line;
    }
    if ( auto combo = qobject_cast<QComboBox*>(editor) )
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), self, [write, combo] { write(combo); });
    else if ( auto spin = qobject_cast<Spin2D*>(editor) )
        QObject::connect(spin, &Spin2D::value_changed, self, [write, spin] { write(spin); });
    else if ( auto box = qobject_cast<QSpinBox*>(editor) )
        QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), self, [write, box] { write(box); });
    else if ( auto box = qobject_cast<QDoubleSpinBox*>(editor) )
        QObject::connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), self, [write, box] { write(box); });
    return editor;
}

void PropertyDelegate::set_editor_data(QWidget* editor, model::BaseProperty* property) const
{
    // Without this, setting a spin box would send valueChanged, and the connection from
    // editor_from_property would write the value back as if the user had edited it.
    QSignalBlocker block(editor);
    const model::PropertyTraits traits = property->traits();
    const QVariant value = property->value();
    if ( traits.type == model::PropertyTraits::Bool )
    {
        if ( auto box = qobject_cast<QCheckBox*>(editor) )
            box->setChecked(value.toBool());
        return;
    }
    if ( traits.type == model::PropertyTraits::Color )
    {
        if ( auto preview = qobject_cast<huebench::ColorPreview*>(editor) )
            preview->setColor(value.value<QColor>());
        return;
    }
    if ( !set_editor_data(editor, value, int(traits.flags), refprop(property, traits)) )
    {
        if ( auto line = qobject_cast<QLineEdit*>(editor) )
            line->setText(value.toString());
    }
}

// Returns false without touching the property when the editor does not fit it; otherwise the
// result is that of set_undoable.
bool PropertyDelegate::set_property_data(QWidget* editor, model::BaseProperty* property) const
{
    const model::PropertyTraits traits = property->traits();
    if ( traits.type == model::PropertyTraits::Bool )
    {
        auto box = qobject_cast<QCheckBox*>(editor);
        return box && property->set_undoable(box->isChecked(), true);
    }
    if ( traits.type == model::PropertyTraits::Color )
    {
        auto preview = qobject_cast<huebench::ColorPreview*>(editor);
        return preview && property->set_undoable(preview->color(), true);
    }
    int status = -1;
    QVariant result = get_editor_data(editor, property->value(), int(traits.flags), refprop(property, traits), status);
    if ( status == -1 )
        return false;
    // No editor of the known kinds matched, so the text of a line edit is passed on as a string,
    // and what becomes of it is up to set_undoable.
    if ( status == 0 )
    {
        auto line = qobject_cast<QLineEdit*>(editor);
        if ( !line )
            return false;
        result = line->text();
    }
    return property->set_undoable(result, true);
}

} // namespace orvanth::gui::style
