/*
 * Declares the set of widget pointers that setupUi fills and retranslateUi reads. The pointers
 * have no initializers, so setupUi has to run before anything else touches them. The class deletes
 * nothing: the widgets belong to the form passed to setupUi through Qt's parent chain. Types are
 * forward declared, so code that calls into a widget must include that widget's own header.
 */
#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace huebench {
class ColorLineEdit;
class ColorPaletteWidget;
// A different class from orvanth::gui::ColorSelector, so the members below need the namespace in
// front of the name.
class ColorSelector;
class ColorWheel;
class GradientSlider;
class HueSlider;
} // namespace huebench

namespace orvanth::gui {

/// The widgets of the colour panel: a mode box over five colour pages and an empty one,
/// the alpha row, and the previews with swap, clear and the colour name.
class Ui_ColorSelector
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout;
    QComboBox* combo_box;
    // Its page indexes match the entry indexes of combo_box.
    QStackedWidget* tab_6;

    QWidget* tab_6Page1;
    QGridLayout* gridLayout;
    huebench::ColorWheel* color_hsv;
    QLabel* label;
    // The hue rows use HueSlider, and their spin boxes run from 0 to 359 instead of 255.
    huebench::HueSlider* slider_hsv_hue;
    QSpinBox* spinBox;
    QLabel* label_2;
    huebench::GradientSlider* slider_hsv_sat;
    QSpinBox* spinBox_2;
    QLabel* label_3;
    huebench::GradientSlider* slider_hsv_value;
    QSpinBox* spinBox_3;

    QWidget* tab_6Page2;
    QGridLayout* gridLayout_3;
    huebench::ColorWheel* color_hsl;
    QLabel* label_5;
    huebench::HueSlider* slider_hsl_hue;
    QSpinBox* spinBox_5;
    QLabel* label_6;
    huebench::GradientSlider* slider_hsl_sat;
    QSpinBox* spinBox_6;
    QLabel* label_7;
    huebench::GradientSlider* slider_hsl_light;
    QSpinBox* spinBox_7;

    QWidget* tab_6Page3;
    QGridLayout* gridLayout_4;
    QLabel* label_8;
    huebench::GradientSlider* slider_rgb_r;
    QSpinBox* spinBox_8;
    QLabel* label_9;
    huebench::GradientSlider* slider_rgb_g;
    QSpinBox* spinBox_9;
    QLabel* label_10;
    huebench::GradientSlider* slider_rgb_b;
    QSpinBox* spinBox_10;

    QWidget* tab_6Page4;
    QGridLayout* gridLayout_5;
    QLabel* label_11;
    huebench::GradientSlider* slider_cmyk_c;
    QSpinBox* spinBox_11;
    // Magenta; label_12 and spinBox_12 below are yellow, so go by the slider names rather than the
    // numbers.
    QLabel* label_13;
    huebench::GradientSlider* slider_cmyk_m;
    QSpinBox* spinBox_13;
    QLabel* label_12;
    huebench::GradientSlider* slider_cmyk_y;
    QSpinBox* spinBox_12;
    QLabel* label_14;
    huebench::GradientSlider* slider_cmyk_k;
    QSpinBox* spinBox_14;

    QWidget* tab_6Page5;
    QVBoxLayout* verticalLayout_3;
    huebench::ColorPaletteWidget* palette_widget;

    // Empty page, shown for the last mode.
    QWidget* page;

    QGridLayout* gridLayout_2;
    QLabel* label_4;
    huebench::GradientSlider* slider_alpha;
    QSpinBox* spinBox_4;

    QHBoxLayout* horizontalLayout;
    QFrame* frame;
    QHBoxLayout* horizontalLayout_4;
    huebench::ColorSelector* color_preview;
    huebench::ColorSelector* color_preview_secondary;
    QToolButton* color_swap;
    QToolButton* btn_clear;
    huebench::ColorLineEdit* color_line_edit;
};

} // namespace orvanth::gui
