/*
 * Adds a group of star options on top of the general shape options and keeps them in the settings.
 * The constructor hands its own Private to the base class, which reaches the virtual hooks here to
 * build the controls, set their texts, and load or store their values. A user's edit is saved at
 * once, while the getters read the controls directly, so the controls hold the current state.
 * on_setup_ui has to run before the other hooks and the getters, since it creates the widgets they
 * use.
 */
#include "gui/widgets/star_tool_widget.hpp"

#include <cmath>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "app/settings/settings.hpp"
#include "gui/widgets/enum_combo.hpp"
#include "gui/widgets/shape_tool_widget_p.hpp"
#include "model/shapes/polystar.hpp"

namespace orvanth::gui {

namespace {

const QString settings_group = QStringLiteral("tools");

} // namespace

class StarToolWidget::Private : public ShapeToolWidget::Private
{
public:
    void on_setup_ui(ShapeToolWidget* widget, QVBoxLayout* layout) override
    {
        group_star = new QGroupBox(widget);
        layout->insertWidget(0, group_star);
        auto grid = new QGridLayout(group_star);

        // The enumerator is looked up by name at run time, so the string must match the enum's
        // name as registered with the meta-object.
        combo_type = new EnumCombo(model::PolyStar::staticMetaObject.enumerator(
            model::PolyStar::staticMetaObject.indexOfEnumerator("StarType")), model::PolyStar::Star, group_star);
        grid->addWidget(combo_type, 0, 0, 1, 2);

        label_ratio = new QLabel(group_star);
        grid->addWidget(label_ratio, 1, 0);
        spin_ratio = new QDoubleSpinBox(group_star);
        spin_ratio->setMinimum(0);
        // With the box's default of two decimals, a stored 0.456 is shown, and later saved, as
        // 0.46.
        spin_ratio->setMaximum(1);
        spin_ratio->setSingleStep(0.1);
        grid->addWidget(spin_ratio, 1, 1);

        label_points = new QLabel(group_star);
        grid->addWidget(label_points, 2, 0);
        spin_points = new QSpinBox(group_star);
        spin_points->setMinimum(3);
        spin_points->setMaximum(16);
        grid->addWidget(spin_points, 2, 1);

        // The widget is still being built as its base: what its save_settings() would do.
        QObject::connect(combo_type, &QComboBox::activated, widget, [this] { save(); });
        // editingFinished comes with Enter or loss of focus, not from setValue(), so loading the
        // settings does not write them back.
        QObject::connect(spin_ratio, &QAbstractSpinBox::editingFinished, widget, [this] { save(); });
        QObject::connect(spin_points, &QAbstractSpinBox::editingFinished, widget, [this] { save(); });

        // The labels and the group have no text until this call, which needs all three to exist.
        on_retranslate();
    }

    void on_retranslate() override
    {
        label_ratio->setText(QStringLiteral("Spoke Ratio"));
        label_points->setText(QStringLiteral("Corners"));
        group_star->setTitle(QStringLiteral("Star"));
    }

    void on_load_settings() override
    {
        combo_type->set_current_value(app::settings::get<int>(settings_group, QStringLiteral("star_type"), 0));
        // The spin boxes keep stored values within their ranges; a ratio that is no number
        // has none to be kept in.
        double ratio = app::settings::get<double>(settings_group, QStringLiteral("star_ratio"), 0.5);
        spin_ratio->setValue(std::isnan(ratio) ? 0.5 : ratio);
        // setValue() clamps to 3..16: a stored 40 becomes 16 and a stored 1 becomes 3.
        spin_points->setValue(app::settings::get<int>(settings_group, QStringLiteral("star_points"), 5));
    }

    void on_save_settings() override
    {
        app::settings::set<int>(settings_group, QStringLiteral("star_type"), combo_type->current_value());
        app::settings::set<double>(settings_group, QStringLiteral("star_ratio"), spin_ratio->value());
        app::settings::set<int>(settings_group, QStringLiteral("star_points"), spin_points->value());
    }

    EnumCombo* combo_type = nullptr;
    QLabel* label_ratio = nullptr;
    QDoubleSpinBox* spin_ratio = nullptr;
    QLabel* label_points = nullptr;
    QSpinBox* spin_points = nullptr;
    QGroupBox* group_star = nullptr;
};

StarToolWidget::StarToolWidget(QWidget* parent)
    : ShapeToolWidget(std::make_unique<Private>(), parent)
{
}

StarToolWidget::Private* StarToolWidget::star() const
{
    // The cast holds because the constructor gives the base a Private of this class.
    return static_cast<Private*>(d.get());
}

int StarToolWidget::star_type() const
{
    return star()->combo_type->current_value();
}

double StarToolWidget::spoke_ratio() const
{
    return star()->spin_ratio->value();
}

int StarToolWidget::points() const
{
    return star()->spin_points->value();
}

} // namespace orvanth::gui
