#pragma once

#include <QList>

#include "huebench/color_wheel.hpp"

namespace huebench {

/// A colour wheel that also marks on its ring the colours that go with the chosen one:
/// the same saturation and value at hues a fixed turn away.
class HarmonyColorWheel : public ColorWheel
{
    Q_OBJECT
    Q_PROPERTY(Harmony harmony READ harmony WRITE setHarmony NOTIFY harmonyColorsChanged)
    Q_PROPERTY(QList<QColor> harmonyColors READ harmonyColors NOTIFY harmonyColorsChanged)

public:
    enum Harmony
    {
        NoHarmony = 0,
        /// The opposite hue.
        Complementary = 1,
        /// Three hues a third of a turn apart.
        Triadic = 2,
        /// The two hues either side of the opposite one.
        SplitComplementary = 3,
        /// The neighbours a twelfth of a turn either side.
        Analogous = 4,
        /// Four hues a quarter of a turn apart.
        Tetradic = 5,
    };
    Q_ENUM(Harmony)

    explicit HarmonyColorWheel(QWidget* parent = nullptr);

    Harmony harmony() const { return harmony_; }
    /// The chosen colour first, then the others of the harmony.
    QList<QColor> harmonyColors() const;
    /// The hue turns, from 0 to 1, from the chosen colour to each other one of a harmony.
    static QList<double> hueOffsets(Harmony harmony);

public Q_SLOTS:
    void setHarmony(Harmony harmony);

Q_SIGNALS:
    void harmonyColorsChanged(const QList<QColor>& colors);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double hue_at(double offset) const;

    Harmony harmony_ = Complementary;
};

} // namespace huebench
