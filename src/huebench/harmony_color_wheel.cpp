/*
 * Derives companion colours from the wheel's chosen colour by turning its hue, and marks them on
 * the ring. hueOffsets() supplies the turns, hue_at() applies them to the shown hue, and both
 * harmonyColors() and the painting build on these two. A new selection or a new harmony emits the
 * resulting list.
 */
#include "huebench/harmony_color_wheel.hpp"

#include <cmath>

#include <QPainter>

#include "huebench/selector_marker.hpp"

namespace huebench {

HarmonyColorWheel::HarmonyColorWheel(QWidget* parent) : ColorWheel(parent)
{
    connect(this, &ColorWheel::colorSelected, this, [this] { Q_EMIT harmonyColorsChanged(harmonyColors()); });
}

QList<double> HarmonyColorWheel::hueOffsets(Harmony harmony)
{
    switch ( harmony )
    {
        case NoHarmony:
            return {};
        case Complementary:
            return {1. / 2};
        case Triadic:
            return {1. / 3, 2. / 3};
        case SplitComplementary:
            // 150 and 210 degrees, 30 either side of the opposite hue.
            return {5. / 12, 7. / 12};
        case Analogous:
            return {-1. / 12, 1. / 12};
        case Tetradic:
            return {1. / 4, 2. / 4, 3. / 4};
    }
    return {};
}

double HarmonyColorWheel::hue_at(double offset) const
{
    // The added 1 keeps the sum positive, as fmod keeps the sign of its input: hue 0.05 with
    // offset -1/12 gives 0.967.
    return std::fmod(shownHue() + offset + 1, 1.);
}

QList<QColor> HarmonyColorWheel::harmonyColors() const
{
    const QColor chosen = color().toHsv();
    QList<QColor> result{chosen.toRgb()};
    for ( double offset : hueOffsets(harmony_) )
    {
        // The hue comes from shownHue() by way of hue_at(), since QColor reports -1 as the hue of
        // a grey.
        result.push_back(QColor::fromHsvF(std::min(hue_at(offset), 0.9999), chosen.hsvSaturationF(), chosen.valueF(),
                                          chosen.alphaF()).toRgb());
    }
    return result;
}

void HarmonyColorWheel::setHarmony(Harmony harmony)
{
    if ( harmony == harmony_ )
        return;
    harmony_ = harmony;
    update();
    Q_EMIT harmonyColorsChanged(harmonyColors());
}

void HarmonyColorWheel::paintEvent(QPaintEvent* event)
{
    ColorWheel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The chosen colour comes first here but has no offset, so offset i belongs to colour i + 1.
    const QList<QColor> colors = harmonyColors();
    const QList<double> offsets = hueOffsets(harmony_);
    // Filled with their colours, so they read apart from the hollow selector of the chosen hue.
    for ( int i = 0; i < offsets.size(); i++ )
        draw_selector_marker(painter, ringPoint(hue_at(offsets[i])), colors[i + 1]);
}

} // namespace huebench
