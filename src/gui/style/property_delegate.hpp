#pragma once

#include "huebench/color_delegate.hpp"

namespace orvanth::model {
class BaseProperty;
struct PropertyTraits;
} // namespace orvanth::model

namespace orvanth::gui::style {

/**
 * Delegate of the views that show document properties as name and value rows.
 *
 * The item models describe each property in extra roles (the property itself, its
 * bounds and its trait flags); from those the delegate picks how a value is painted
 * and which editor edits it. Values it does not know go to the colour delegate.
 */
class PropertyDelegate : public huebench::ColorDelegate
{
public:
    /// Item-data roles the property models fill besides the display and edit roles.
    enum Role
    {
        PropertyRole = Qt::UserRole,
        MinimumRole = Qt::UserRole + 1,
        MaximumRole = Qt::UserRole + 2,
        FlagsRole = Qt::UserRole + 3,
    };

    PropertyDelegate();
    ~PropertyDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void paint_plaintext(const QString& text, QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;

    QWidget* create_editor_from_variant(const QVariant& value, int flags, QWidget* parent, const QVariant& property,
                                        const QVariant& minimum, const QVariant& maximum) const;
    /// True when the delegate handled the value.
    bool set_editor_data(QWidget* editor, const QVariant& value, int flags, const QVariant& property) const;
    /// `status`: 1 handled, 0 not handled, -1 nothing to write.
    QVariant get_editor_data(QWidget* editor, const QVariant& value, int flags, const QVariant& property,
                             int& status) const;

    /// What plays the part of the property role for a property without an item model.
    static QVariant refprop(model::BaseProperty* property, const model::PropertyTraits& traits);
    /// An editor that writes each edit to the property at once; load it with set_editor_data.
    QWidget* editor_from_property(model::BaseProperty* property, QWidget* parent) const;
    void set_editor_data(QWidget* editor, model::BaseProperty* property) const;
    bool set_property_data(QWidget* editor, model::BaseProperty* property) const;

    /// When not 0, every row is this high.
    int forced_height = 0;

private:
    template<class T>
    void paint_xy(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace orvanth::gui::style
