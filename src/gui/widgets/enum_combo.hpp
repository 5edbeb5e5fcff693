#pragma once

#include <utility>

#include <QByteArray>
#include <QComboBox>
#include <QMetaEnum>

namespace orvanth::gui {

/// A combo box over the values of one registered enumeration, each with a translated
/// label and a theme icon; the item data is the value as an int.
class EnumCombo : public QComboBox
{
    Q_OBJECT

public:
    EnumCombo(const QMetaEnum& enumeration, int current, QWidget* parent = nullptr);
    explicit EnumCombo(QWidget* parent = nullptr);

    void set_data(const QMetaEnum& enumeration, int current);
    /// Empties the combo box and, when `value` is an enumeration value, shows its enumeration
    /// with `value` current. False when it is none.
    bool set_data_from_qvariant(const QVariant& value);

    /// The label and the theme icon name for a value.
    static std::pair<QString, QByteArray> data_for(const QMetaEnum& enumeration, int value);
    static std::pair<QString, QByteArray> data_for(const QVariant& value);
    /// Finds the registered enumeration of the value a variant holds.
    static bool inspect_qvariant(const QVariant& value, QMetaEnum& enumeration, int& number);

    void retranslate();
    int current_value() const;
    /// Values outside the enumeration leave the current item as it is.
    void set_current_value(int value);

private:
    void populate(int current);

    QMetaEnum enumeration;
};

} // namespace orvanth::gui
