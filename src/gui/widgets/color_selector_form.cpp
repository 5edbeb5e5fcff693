/*
 * Builds the widgets of the colour panel in code and gives them their texts. setupUi creates the
 * mode box, the stacked pages and the rows below them, and stores the pointers in the class
 * members; retranslateUi then writes the texts through those pointers. Small helpers make the
 * repeated parts: a grid page, a colour wheel, a row of label, slider and spin box. A mode is
 * known by its position alone, so the box entries, the stack pages and the list of mode names have
 * to keep the same order. Colour values are not computed here.
 */
#include "gui/widgets/color_selector_form.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "huebench/color_line_edit.hpp"
#include "huebench/color_palette_widget.hpp"
#include "huebench/color_selector.hpp"
#include "huebench/color_wheel.hpp"
#include "huebench/gradient_slider.hpp"

namespace orvanth::gui {

namespace {

// Translations are looked up by context and source text together. The literals in the
// QT_TRANSLATE_NOOP calls below must spell the same context, or the lookup fails and the source
// text is shown.
constexpr char context[] = "orvanth::gui::ColorSelector";

// Stands in for QObject::tr, which is not available here because Ui_ColorSelector is not a
// QObject.
QString tr(const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Creates a page with a margin-free grid, appends it to the stack and hands the grid back through
// the reference. The page's index is the number of pages added before it, so the order of the
// calls decides which mode shows it.
QWidget* grid_page(QStackedWidget* stack, const char* name, QGridLayout*& grid, const char* grid_name)
{
    auto page = new QWidget(stack);
    page->setObjectName(name);
    grid = new QGridLayout(page);
    grid->setObjectName(grid_name);
    grid->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(page);
    return page;
}

/// One row of a letter, a slider and a spin box that follow each other.
template<class Slider>
void component_row(QWidget* parent, QGridLayout* grid, int row, QLabel*& label, const char* label_name,
                   Slider*& slider, const char* slider_name, QSpinBox*& spin, const char* spin_name, int maximum)
{
    // The references are the form's own members, so the caller can use the three widgets after the
    // call. Slider is deduced from the member's declared type: a HueSlider pointer gets a
    // HueSlider, a GradientSlider pointer a GradientSlider.
    label = new QLabel(parent);
    label->setObjectName(label_name);
    slider = new Slider(Qt::Horizontal, parent);
    slider->setObjectName(slider_name);
    // A maximum of 359 marks a hue row, whose slider keeps the range of its own class; other
    // sliders get 0 to 255 to match their spin box.
    if ( maximum != 359 )
        slider->setRange(0, 255);
    spin = new QSpinBox(parent);
    spin->setObjectName(spin_name);
    spin->setRange(0, maximum);
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(spin, row, 2);
    // The two connections do not loop, because Qt emits valueChanged only when the value really
    // changes. Dragging the slider to 120 sets the spin box to 120; its signal sets the slider to
    // 120 again, which changes nothing and ends the exchange.
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
}

huebench::ColorWheel* wheel(QWidget* parent, const char* name)
{
    auto result = new huebench::ColorWheel(parent);
    result->setObjectName(name);
    result->setMinimumSize(128, 128);
    result->setSelectorShape(huebench::ColorWheel::ShapeSquare);
    result->setRotatingSelector(false);
    return result;
}

// Takes the untranslated text and translates it here, so callers mark it with QT_TRANSLATE_NOOP
// for the extraction tool to find.
void set_tooltips(const char* text, std::initializer_list<QWidget*> widgets)
{
    for ( QWidget* widget : widgets )
        widget->setToolTip(tr(text));
}

} // namespace

// Must run before any member is used, and once per form, since it creates new widgets on each
// call. Widgets are parented to the form or to a container inside it, so Qt deletes them with the
// form.
void Ui_ColorSelector::setupUi(QWidget* form)
{
    // A name the caller has already set is kept.
    if ( form->objectName().isEmpty() )
        form->setObjectName("ColorSelector");
    form->resize(345, 447);
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName("verticalLayout");

    combo_box = new QComboBox(form);
    combo_box->setObjectName("combo_box");
    // Six empty entries reserve the indexes that retranslateUi fills with names. Entry 0 belongs
    // to the first page added to the stack, entry 4 to the palette page and entry 5 to the empty
    // page, so a new mode needs an entry, a page and a name at the same position.
    for ( int i = 0; i < 6; i++ )
        combo_box->addItem(QString());
    verticalLayout->addWidget(combo_box);

    tab_6 = new QStackedWidget(form);
    tab_6->setObjectName("tab_6");
    verticalLayout->addWidget(tab_6);

    tab_6Page1 = grid_page(tab_6, "tab_6Page1", gridLayout, "gridLayout");
    color_hsv = wheel(tab_6Page1, "color_hsv");
    color_hsv->setMaximumHeight(230);
    color_hsv->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // The wheel spans the three columns that the label, slider and spin box take in the rows
    // beneath it.
    gridLayout->addWidget(color_hsv, 0, 0, 1, 3);
    component_row(tab_6Page1, gridLayout, 1, label, "label", slider_hsv_hue, "slider_hsv_hue", spinBox, "spinBox", 359);
    component_row(tab_6Page1, gridLayout, 2, label_2, "label_2", slider_hsv_sat, "slider_hsv_sat", spinBox_2, "spinBox_2", 255);
    component_row(tab_6Page1, gridLayout, 3, label_3, "label_3", slider_hsv_value, "slider_hsv_value", spinBox_3, "spinBox_3", 255);

    tab_6Page2 = grid_page(tab_6, "tab_6Page2", gridLayout_3, "gridLayout_3");
    color_hsl = wheel(tab_6Page2, "color_hsl");
    color_hsl->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    color_hsl->setColorSpace(huebench::ColorWheel::ColorHSL);
    gridLayout_3->addWidget(color_hsl, 0, 0, 1, 3);
    component_row(tab_6Page2, gridLayout_3, 1, label_5, "label_5", slider_hsl_hue, "slider_hsl_hue", spinBox_5, "spinBox_5", 359);
    component_row(tab_6Page2, gridLayout_3, 2, label_6, "label_6", slider_hsl_sat, "slider_hsl_sat", spinBox_6, "spinBox_6", 255);
    component_row(tab_6Page2, gridLayout_3, 3, label_7, "label_7", slider_hsl_light, "slider_hsl_light", spinBox_7, "spinBox_7", 255);

    tab_6Page3 = grid_page(tab_6, "tab_6Page3", gridLayout_4, "gridLayout_4");
    component_row(tab_6Page3, gridLayout_4, 0, label_8, "label_8", slider_rgb_r, "slider_rgb_r", spinBox_8, "spinBox_8", 255);
    component_row(tab_6Page3, gridLayout_4, 1, label_9, "label_9", slider_rgb_g, "slider_rgb_g", spinBox_9, "spinBox_9", 255);
    component_row(tab_6Page3, gridLayout_4, 2, label_10, "label_10", slider_rgb_b, "slider_rgb_b", spinBox_10, "spinBox_10", 255);
    // Row 3 is empty and takes the spare height, which keeps the three rows together at the top of
    // the page.
    gridLayout_4->setRowStretch(3, 1);

    tab_6Page4 = grid_page(tab_6, "tab_6Page4", gridLayout_5, "gridLayout_5");
    component_row(tab_6Page4, gridLayout_5, 0, label_11, "label_11", slider_cmyk_c, "slider_cmyk_c", spinBox_11, "spinBox_11", 255);
    // The numbering does not follow the rows: label_13 and spinBox_13 belong to magenta, label_12
    // and spinBox_12 to yellow. retranslateUi relies on the same pairing.
    component_row(tab_6Page4, gridLayout_5, 1, label_13, "label_13", slider_cmyk_m, "slider_cmyk_m", spinBox_13, "spinBox_13", 255);
    component_row(tab_6Page4, gridLayout_5, 2, label_12, "label_12", slider_cmyk_y, "slider_cmyk_y", spinBox_12, "spinBox_12", 255);
    component_row(tab_6Page4, gridLayout_5, 3, label_14, "label_14", slider_cmyk_k, "slider_cmyk_k", spinBox_14, "spinBox_14", 255);
    // The empty stretch row is one further down than on the RGB page, because CMYK has four rows.
    gridLayout_5->setRowStretch(4, 1);

    tab_6Page5 = new QWidget(tab_6);
    tab_6Page5->setObjectName("tab_6Page5");
    verticalLayout_3 = new QVBoxLayout(tab_6Page5);
    verticalLayout_3->setObjectName("verticalLayout_3");
    // Drops the side margins only; top and bottom keep the values the layout already has.
    verticalLayout_3->setContentsMargins(0, verticalLayout_3->contentsMargins().top(), 0,
                                         verticalLayout_3->contentsMargins().bottom());
    palette_widget = new huebench::ColorPaletteWidget(tab_6Page5);
    palette_widget->setObjectName("palette_widget");
    verticalLayout_3->addWidget(palette_widget);
    tab_6->addWidget(tab_6Page5);

    // The page for the last mode has no content, but it must exist so that index 5 selects
    // something in the stack.
    page = new QWidget(tab_6);
    page->setObjectName("page");
    tab_6->addWidget(page);

    gridLayout_2 = new QGridLayout();
    gridLayout_2->setObjectName("gridLayout_2");
    // The alpha row is parented to the form and sits outside the stack, so it stays visible
    // whichever mode is chosen.
    component_row(form, gridLayout_2, 0, label_4, "label_4", slider_alpha, "slider_alpha", spinBox_4, "spinBox_4", 255);
    verticalLayout->addLayout(gridLayout_2);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    frame = new QFrame(form);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout_4 = new QHBoxLayout(frame);
    horizontalLayout_4->setObjectName("horizontalLayout_4");
    // Without spacing or margins the two previews touch and fill the frame as one swatch.
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    // The pairs hold the addresses of the member pointers, so the loop can assign the members
    // themselves while both previews get identical settings.
    for ( auto [preview, name] : {std::pair{&color_preview, "color_preview"},
                                  std::pair{&color_preview_secondary, "color_preview_secondary"}} )
    {
        *preview = new huebench::ColorSelector(frame);
        (*preview)->setObjectName(name);
        (*preview)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        (*preview)->setDrawFrame(false);
        (*preview)->setProperty("display_mode", 1);
        horizontalLayout_4->addWidget(*preview);
    }
    color_preview_secondary->setColor(Qt::black);
    // The stretch of 1 gives the frame the spare width of the row; the buttons and the colour name
    // have none.
    horizontalLayout->addWidget(frame, 1);

    color_swap = new QToolButton(form);
    color_swap->setObjectName("color_swap");
    color_swap->setIcon(QIcon::fromTheme("swap-panels"));
    horizontalLayout->addWidget(color_swap);
    btn_clear = new QToolButton(form);
    btn_clear->setObjectName("btn_clear");
    btn_clear->setIcon(QIcon::fromTheme("paint-none"));
    horizontalLayout->addWidget(btn_clear);
    color_line_edit = new huebench::ColorLineEdit(form);
    color_line_edit->setObjectName("color_line_edit");
    color_line_edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    color_line_edit->setMaximumWidth(80);
    QFont mono("Monospace");
    // The hint lets Qt choose another fixed-width font where no family called Monospace is
    // installed.
    mono.setStyleHint(QFont::Monospace);
    color_line_edit->setFont(mono);
    color_line_edit->setShowAlpha(true);
    horizontalLayout->addWidget(color_line_edit);
    verticalLayout->addLayout(horizontalLayout);

    // Comes after the last widget is created, because it dereferences the label, slider, spin box
    // and button members.
    retranslateUi(form);
    // activated is sent when the user picks an entry, not when code sets the index. Code that
    // changes the mode through combo_box must therefore switch tab_6 as well.
    QObject::connect(combo_box, qOverload<int>(&QComboBox::activated), tab_6, &QStackedWidget::setCurrentIndex);
    tab_6->setCurrentIndex(0);
}

// Writes texts and creates nothing, so it can run again after a language change without losing the
// chosen mode or the colours. The form argument is not used.
void Ui_ColorSelector::retranslateUi(QWidget*)
{
    const char* modes[] = {
        QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "HSV"),
        QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "HSL"),
        QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "RGB"),
        QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "CMYK"),
        QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Palette"),
        QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "None"),
    };
    // setItemText replaces the text in place, so the box keeps its selection.
    for ( int i = 0; i < 6; i++ )
        combo_box->setItemText(i, tr(modes[i]));
    combo_box->setToolTip(tr("Color Mode"));

    // The macro marks each letter for extraction and leaves it untranslated; the loop below
    // translates it at run time. H and S occur twice, for the HSV and the HSL page.
    const std::pair<QLabel*, const char*> letters[] = {
        {label, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "H")}, {label_2, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "S")}, {label_3, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "V")}, {label_5, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "H")}, {label_6, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "S")}, {label_7, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "L")},
        {label_8, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "R")}, {label_9, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "G")}, {label_10, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "B")}, {label_11, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "C")}, {label_13, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "M")}, {label_12, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Y")},
        {label_14, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "K")}, {label_4, QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "A")},
    };
    for ( const auto& [widget, text] : letters )
        widget->setText(tr(text));

    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Hue"),
                 {label, slider_hsv_hue, spinBox, label_5, slider_hsl_hue, spinBox_5});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Saturation"), {label_2, slider_hsv_sat, spinBox_2});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Value"), {label_3, slider_hsv_value, spinBox_3});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Red"), {label_8, slider_rgb_r, spinBox_8});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Green"), {label_9, slider_rgb_g, spinBox_9});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Blue"), {label_10, slider_rgb_b, spinBox_10});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Cyan"), {label_11, slider_cmyk_c, spinBox_11});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Magenta"), {label_13, slider_cmyk_m, spinBox_13});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Yellow"), {label_12, slider_cmyk_y, spinBox_12});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Black"), {label_14, slider_cmyk_k, spinBox_14});
    set_tooltips(QT_TRANSLATE_NOOP("orvanth::gui::ColorSelector", "Alpha (Transparency)"),
                 {label_4, slider_alpha, spinBox_4});

    color_preview->setToolTip(tr("Primary Color"));
    color_preview_secondary->setToolTip(tr("Secondary Color"));
    // The text is what the tool button shows when the icon theme has no matching icon.
    color_swap->setText(tr("Swap"));
    color_swap->setToolTip(tr("Swap"));
    btn_clear->setText(tr("Clear"));
}

} // namespace orvanth::gui
