// The property delegate: painted texts, the editor each value gets, and values read back.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>

#include "gui/style/property_delegate.hpp"
#include "gui/widgets/enum_combo.hpp"
#include "gui/widgets/smaller_spin_box.hpp"
#include "gui/widgets/spin_2d.hpp"
#include "huebench/gradient_editor.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/stroke.hpp"

using orvanth::gui::EnumCombo;
using orvanth::gui::SmallerSpinBox;
using orvanth::gui::SmallerSpinBoxInt;
using orvanth::gui::Spin2D;
using orvanth::gui::style::PropertyDelegate;
namespace model = orvanth::model;

namespace {

/// Remembers the text of each item the delegate draws.
class RecordingStyle : public QProxyStyle
{
public:
    // Drawing an item ends in a CE_ItemViewItem call to the style, with the text already formatted
    // by the delegate. Noting it here lets a test compare strings instead of pixels. Other
    // elements pass through unrecorded.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if ( element == CE_ItemViewItem )
            texts.push_back(qstyleoption_cast<const QStyleOptionViewItem*>(option)->text);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl() is const in QStyle and still has to append here.
    mutable QStringList texts;
};

struct PaintCase
{
    const char* name;
    QVariant value;
    QString text;
};

class PropertyDelegatePaint : public testing::TestWithParam<PaintCase>
{};

// The text is caught only if the delegate draws with the style of option.widget, so the recording
// style is set on a widget and that widget is put into the option.
TEST_P(PropertyDelegatePaint, PaintsText)
{
    QStandardItemModel items(1, 1);
    items.setData(items.index(0, 0), GetParam().value, Qt::DisplayRole);
    QWidget widget;
    auto style = new RecordingStyle;
    widget.setStyle(style);
    QStyleOptionViewItem option;
    option.widget = &widget;
    option.rect = QRect(0, 0, 200, 20);
    QImage image(200, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    PropertyDelegate delegate;
    delegate.paint(&painter, option, items.index(0, 0));
    ASSERT_EQ(style->texts.size(), 1);
    EXPECT_EQ(style->texts[0], GetParam().text);
    painter.end();
    // QWidget::setStyle() takes no ownership. The widget lets go of the style first, and then the
    // test deletes it, so the widget is not left pointing at a dead style.
    widget.setStyle(nullptr);
    delete style;
}

// A scale is painted in percent, so the factors 1 and 0.5 become "100% x 50%". Sizes and points
// keep their plain numbers, and 20 is written without a decimal part.
INSTANTIATE_TEST_SUITE_P(
    PropertyDelegate, PropertyDelegatePaint,
    testing::Values(PaintCase{"Size", QVariant(QSizeF(20, 10.5)), "20 x 10.5"},
                    PaintCase{"Point", QVariant(QPointF(-3, 0)), "-3 x 0"},
                    PaintCase{"Scale", QVariant(QVector2D(1, 0.5)), "100% x 50%"}),
    [](const testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

struct EditorCase
{
    const char* name;
    QVariant value;
    int flags;
    // Gets whatever the delegate returned, null included, so a check has to cope with a null
    // widget.
    std::function<bool(QWidget*)> check;
};

class PropertyDelegateEditor : public testing::TestWithParam<EditorCase>
{};

TEST_P(PropertyDelegateEditor, ChoosesEditor)
{
    QWidget parent;
    PropertyDelegate delegate;
    // With the trailing arguments left empty, the value's type and the flags are what the choice
    // of editor rests on.
    QWidget* editor = delegate.create_editor_from_variant(GetParam().value, GetParam().flags, &parent, {}, {}, {});
    EXPECT_TRUE(GetParam().check(editor)) << (editor ? editor->metaObject()->className() : "null");
}

// A null widget gives false, since dynamic_cast of null is null. This lets the checks below test
// the type first and cast statically after the &&.
template<class T>
bool is(QWidget* widget)
{
    return dynamic_cast<T*>(widget);
}

// The lock is recognised by a QToolButton among the children. Comparing its presence with @p
// locked makes the check work both ways: a point editor with a lock button fails just as a size
// editor without one does.
bool spin_2d(QWidget* widget, bool locked)
{
    auto spin = dynamic_cast<Spin2D*>(widget);
    return spin && bool(spin->findChild<QToolButton*>()) == locked;
}

// An integer without bounds gets 999999 as its maximum. The option list case rules out
// QFontComboBox explicitly, because that class derives from QComboBox and would pass the first
// test. The last case expects null: a plain string without flags gets no editor from this method.
INSTANTIATE_TEST_SUITE_P(
    PropertyDelegate, PropertyDelegateEditor,
    testing::Values(
        EditorCase{"Int", QVariant(3), 0,
                   [](QWidget* w) { return is<SmallerSpinBoxInt>(w) && static_cast<QSpinBox*>(w)->maximum() == 999999; }},
        EditorCase{"Enumeration", QVariant::fromValue(model::Stroke::BevelJoin), 0, is<EnumCombo>},
        EditorCase{"Size", QVariant(QSizeF(1, 2)), 0, [](QWidget* w) { return spin_2d(w, true); }},
        EditorCase{"Point", QVariant(QPointF(1, 2)), 0, [](QWidget* w) { return spin_2d(w, false); }},
        EditorCase{"Scale", QVariant(QVector2D(1, 2)), 0, [](QWidget* w) { return spin_2d(w, true); }},
        EditorCase{"Gradient", QVariant::fromValue(QGradientStops{{0, Qt::red}}), 0, is<huebench::GradientEditor>},
        EditorCase{"OptionListWithoutProperty", QVariant(QString("a")), model::PropertyTraits::OptionList,
                   [](QWidget* w) { return is<QComboBox>(w) && !is<QFontComboBox>(w); }},
        EditorCase{"UnknownGoesToTheBase", QVariant(QString("text")), 0, [](QWidget* w) { return w == nullptr; }}),
    [](const testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

/// A one-cell model carrying a value and the roles the property models fill.
struct Cell
{
    Cell(const QVariant& value, int flags, const QVariant& property = {}, const QVariant& min = {},
         const QVariant& max = {})
    {
        items.setData(index(), value, Qt::EditRole);
        items.setData(index(), flags, PropertyDelegate::FlagsRole);
        items.setData(index(), property, PropertyDelegate::PropertyRole);
        items.setData(index(), min, PropertyDelegate::MinimumRole);
        items.setData(index(), max, PropertyDelegate::MaximumRole);
    }
    QModelIndex index() const { return items.index(0, 0); }
    // Goes through the two steps a view takes: create the editor, then load the value into it. The
    // tests below do not delete the result, which is created with the cell's own parent widget.
    QWidget* editor()
    {
        QWidget* widget = delegate.createEditor(&parent, QStyleOptionViewItem(), index());
        delegate.setEditorData(widget, index());
        return widget;
    }

    // Members are destroyed in reverse order, so the parent goes first with its child editors,
    // while the delegate and the model still exist.
    QStandardItemModel items{1, 1};
    PropertyDelegate delegate;
    QWidget parent;
};

// Value and bounds are scaled by 100 on the way in and back on the way out: 0.25 within 0 to 1
// shows as 25 within 0 to 100, and 40 is stored as 0.4.
TEST(PropertyDelegate, PercentFractionsAreEditedInWholePercents)
{
    Cell cell(QVariant(0.25f), model::PropertyTraits::Percent, {}, QVariant(0.f), QVariant(1.f));
    auto box = dynamic_cast<SmallerSpinBox*>(cell.editor());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), 100);
    EXPECT_EQ(box->suffix(), "%");
    EXPECT_EQ(box->decimals(), 0);
    EXPECT_DOUBLE_EQ(box->value(), 25);
    // The arrows must move the rounded value.
    box->stepBy(1);
    EXPECT_DOUBLE_EQ(box->value(), 26);

    box->setValue(40);
    cell.delegate.setModelData(box, &cell.items, cell.index());
    // Compared as doubles: 0.4 narrowed to float would be off by about 6e-9 and fail, although the
    // cell started with a float.
    EXPECT_DOUBLE_EQ(cell.index().data(Qt::EditRole).toDouble(), 0.4);
}

TEST(PropertyDelegate, FractionsStepByTenthsAndInfiniteBoundsStayUnscaled)
{
    Cell fraction(QVariant(0.5), 0, {}, QVariant(0.), QVariant(1.));
    EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox*>(fraction.editor())->singleStep(), 0.1);

    constexpr double lowest = std::numeric_limits<double>::lowest();
    constexpr double largest = std::numeric_limits<double>::max();
    // The limits of double stand for "no bound". Multiplying them by 100 for the percent display
    // would overflow to infinity, so they must reach the box unchanged even with the Percent flag.
    Cell unbounded(QVariant(0.5), model::PropertyTraits::Percent, {}, QVariant(lowest), QVariant(largest));
    auto box = static_cast<QDoubleSpinBox*>(unbounded.editor());
    EXPECT_EQ(box->minimum(), lowest);
    EXPECT_EQ(box->maximum(), largest);
}

TEST(PropertyDelegate, OptionListsAreNotDoubledWhenReloaded)
{
    model::Document document;
    model::Font font(&document);
    font.size.set_value(33.f);
    // The cell carries a reference to font.size in its property role, so the font is declared
    // before the cell and outlives it.
    Cell cell(font.size.value(), int(font.size.traits().flags),
              PropertyDelegate::refprop(&font.size, font.size.traits()));
    auto combo = qobject_cast<QComboBox*>(cell.editor());
    ASSERT_TRUE(combo);
    const int options = int(font.size.value_options().size());
    // Exactly the property's own options: loading the value 33 must not add an entry for it.
    ASSERT_EQ(combo->count(), options);
    EXPECT_EQ(combo->currentText(), "33");
    EXPECT_TRUE(combo->isEditable());

    // Views load open editors again after each model change.
    cell.delegate.setEditorData(combo, cell.index());
    EXPECT_EQ(combo->count(), options);

    // A value typed into an open list is written as typed.
    combo->setCurrentText("41");
    cell.delegate.setModelData(combo, &cell.items, cell.index());
    EXPECT_EQ(cell.index().data(Qt::EditRole).toString(), "41");
}

// One colour in the document gives two rows: an empty one for "no reference" at index 0 and "Red"
// at index 1, which is current because the fill uses it.
TEST(PropertyDelegate, ReferenceListsEveryTargetAndANullOne)
{
    model::Document document;
    model::NamedColor* named = document.assets()->add_color(Qt::red, "Red");
    model::Fill fill(&document);
    fill.use.set_value(QVariant::fromValue(named));
    Cell cell(fill.use.value(), int(fill.use.traits().flags), PropertyDelegate::refprop(&fill.use, fill.use.traits()));
    auto combo = qobject_cast<QComboBox*>(cell.editor());
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_TRUE(combo->itemText(0).isEmpty());
    EXPECT_EQ(combo->itemText(1), "Red");
    EXPECT_EQ(combo->currentIndex(), 1);

    // Loading again rebuilds the list instead of growing it.
    cell.delegate.setEditorData(combo, cell.index());
    EXPECT_EQ(combo->count(), 2);

    combo->setCurrentIndex(0);
    // Starts at a value other than the expected 1, so the check below proves that
    // get_editor_data() set it. The status matters because value<>() also yields null for a
    // variant that holds no node at all.
    int status = -1;
    QVariant chosen = cell.delegate.get_editor_data(combo, fill.use.value(), int(fill.use.traits().flags),
                                                   PropertyDelegate::refprop(&fill.use, fill.use.traits()), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(chosen.value<model::DocumentNode*>(), nullptr);
}

// The text cell is checked for height alone, as its width depends on the font. A colour cell has a
// fixed width of 24, so its whole size is compared.
TEST(PropertyDelegate, ForcedHeightSetsEveryRowHeight)
{
    Cell cell(QVariant(QString("a long enough text")), 0);
    cell.delegate.forced_height = 22;
    EXPECT_EQ(cell.delegate.sizeHint(QStyleOptionViewItem(), cell.index()).height(), 22);
    Cell colour(QVariant(QColor(Qt::red)), 0);
    colour.delegate.forced_height = 22;
    EXPECT_EQ(colour.delegate.sizeHint(QStyleOptionViewItem(), colour.index()), QSize(24, 22));
}

// The cell spans x from 100 to 149, but the editor needs 150 pixels. Left to right it keeps its
// left edge near 100 and grows rightwards; right to left it keeps its right edge near 149 and
// grows leftwards. The limits 110 and 140 leave some pixels of play.
TEST(PropertyDelegate, NarrowCellsWidenTheEditorAwayFromTheTextStart)
{
    for ( Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft} )
    {
        Cell cell(QVariant(1), 0);
        QWidget* editor = cell.editor();
        editor->setMinimumWidth(150);
        QStyleOptionViewItem option;
        option.rect = QRect(100, 0, 50, 20);
        option.direction = direction;
        cell.delegate.updateEditorGeometry(editor, option, cell.index());
        EXPECT_EQ(editor->width(), 150);
        if ( direction == Qt::LeftToRight )
        {
            EXPECT_LT(editor->geometry().left(), 110);
        }
        else
        {
            EXPECT_GT(editor->geometry().right(), 140);
        }
    }
}

// These editors write to the property directly, with no item model between. Loading the width must
// leave the undo stack empty, or merely showing a property would modify the document; setting 3
// then adds one step.
TEST(PropertyDelegate, EditorsBoundToAPropertyWriteUndoably)
{
    model::Document document;
    model::Stroke stroke(&document);
    PropertyDelegate delegate;
    QWidget parent;

    QWidget* width = delegate.editor_from_property(&stroke.width, &parent);
    delegate.set_editor_data(width, &stroke.width);
    auto box = dynamic_cast<SmallerSpinBox*>(width);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_DOUBLE_EQ(box->value(), 1);
    EXPECT_EQ(document.undo_stack().count(), 0);
    box->setValue(3);
    EXPECT_FLOAT_EQ(stroke.width.get(), 3);
    EXPECT_EQ(document.undo_stack().count(), 1);

    auto visible = qobject_cast<QCheckBox*>(delegate.editor_from_property(&stroke.visible, &parent));
    ASSERT_TRUE(visible);
    delegate.set_editor_data(visible, &stroke.visible);
    EXPECT_TRUE(visible->isChecked());
    visible->click();
    EXPECT_FALSE(stroke.visible.get());
    // The click was the latest step, so a single undo brings the visibility back.
    document.undo_stack().undo();
    EXPECT_TRUE(stroke.visible.get());
}

} // namespace
