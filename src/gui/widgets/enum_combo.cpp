/*
 * Fills a combo box from a QMetaEnum, taking labels and icons from a fixed table and falling back
 * to the key's name. Each way of setting an enumeration ends in populate(), which adds one item
 * per key in key order. retranslate() and set_current_value() depend on that order, since they use
 * an item's index as the key's index.
 */
#include "gui/widgets/enum_combo.hpp"

#include <cstring>

#include <QIcon>

#include "model/object.hpp"

namespace orvanth::gui {

namespace {

// Ties one value of one enumeration to its label and icon. The label is stored untranslated and
// goes through tr() on each lookup, so it follows the current language.
struct EnumEntry
{
    const char* enumeration;
    int value;
    const char* label;
    const char* icon;
};

// Matched by the enumeration's short name, whichever class declares it: fill rules, caps
// and joins carry Qt's own values.
const EnumEntry enum_entries[] = {
    {"Rule", 0, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Even Odd"), "fill-rule-even-odd"},
    {"Rule", 1, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "NonZero"), "fill-rule-nonzero"},
    {"Cap", 0, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Butt"), "stroke-cap-butt"},
    {"Cap", 16, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Square"), "stroke-cap-square"},
    {"Cap", 32, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Round"), "stroke-cap-round"},
    {"Join", 0, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Miter"), "stroke-join-miter"},
    {"Join", 64, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Bevel"), "stroke-join-bevel"},
    {"Join", 128, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Round"), "stroke-join-round"},
    {"StarType", 1, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Star"), "draw-star"},
    {"StarType", 2, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Polygon"), "draw-polygon"},
    {"GradientType", 1, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Linear"), "paint-gradient-linear"},
    {"GradientType", 2, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Radial"), "paint-gradient-radial"},
    {"GradientType", 3, QT_TRANSLATE_NOOP("orvanth::gui::EnumCombo", "Conical"), "paint-gradient-conical"},
};

} // namespace

EnumCombo::EnumCombo(const QMetaEnum& enumeration, int current, QWidget* parent)
    : QComboBox(parent), enumeration(enumeration)
{
    populate(current);
}

EnumCombo::EnumCombo(QWidget* parent) : QComboBox(parent) {}

void EnumCombo::set_data(const QMetaEnum& enumeration, int current)
{
    clear();
    this->enumeration = enumeration;
    populate(current);
}

void EnumCombo::populate(int current)
{
    // Items are appended, so a box already in use must be cleared first. If no key has the current
    // value, Qt leaves the first added item selected.
    for ( int i = 0; i < enumeration.keyCount(); i++ )
    {
        int value = enumeration.value(i);
        auto [label, icon] = data_for(enumeration, value);
        addItem(QIcon::fromTheme(QString::fromLatin1(icon)), label, value);
        if ( value == current )
            setCurrentIndex(count() - 1);
    }
}

std::pair<QString, QByteArray> EnumCombo::data_for(const QMetaEnum& enumeration, int value)
{
    if ( enumeration.isValid() )
    {
        for ( const auto& entry : enum_entries )
        {
            // Name and value must both match, because values repeat: 0 is "Even Odd" for Rule,
            // "Butt" for Cap and "Miter" for Join.
            if ( entry.value == value && std::strcmp(entry.enumeration, enumeration.name()) == 0 )
                return {tr(entry.label), entry.icon};
        }
    }
    // valueToKey() gives null for a value without a key, which ends as an empty label.
    const char* key = enumeration.isValid() ? enumeration.valueToKey(value) : nullptr;
    return {key ? QString::fromLatin1(key) : QString(), "paint-unknown"};
}

std::pair<QString, QByteArray> EnumCombo::data_for(const QVariant& value)
{
    QMetaEnum enumeration;
    int number = 0;
    if ( !inspect_qvariant(value, enumeration, number) )
        return {QString(), "paint-unknown"};
    return data_for(enumeration, number);
}

bool EnumCombo::inspect_qvariant(const QVariant& value, QMetaEnum& enumeration, int& number)
{
    const QMetaObject* meta = value.metaType().metaObject();
    if ( !meta )
        return false;
    // indexOfEnumerator() looks for the enumeration's name without its class scope.
    QString name = model::detail::naked_type_name(QString::fromLatin1(value.typeName()));
    int index = meta->indexOfEnumerator(name.toLatin1().constData());
    if ( index == -1 )
        return false;
    enumeration = meta->enumerator(index);
    number = value.toInt();
    return true;
}

bool EnumCombo::set_data_from_qvariant(const QVariant& value)
{
    // Cleared before the check, so a failure leaves the box empty. The old enumeration then stays
    // set, and the count() bound in retranslate() and set_current_value() keeps them from using
    // it.
    clear();
    int number = 0;
    QMetaEnum found;
    if ( !inspect_qvariant(value, found, number) )
        return false;
    enumeration = found;
    populate(number);
    return true;
}

void EnumCombo::retranslate()
{
    for ( int i = 0; i < count() && i < enumeration.keyCount(); i++ )
        setItemText(i, data_for(enumeration, enumeration.value(i)).first);
}

int EnumCombo::current_value() const
{
    // An empty box has no data and gives 0, which cannot be told from a real value of 0.
    return currentData().toInt();
}

void EnumCombo::set_current_value(int value)
{
    for ( int i = 0; i < count() && i < enumeration.keyCount(); i++ )
    {
        if ( enumeration.value(i) == value )
        {
            setCurrentIndex(i);
            return;
        }
    }
}

} // namespace orvanth::gui
