#pragma once

#include <functional>
#include <optional>

#include <QGradientStops>

#include "model/animation/animated_property.hpp"
#include "model/assets/asset.hpp"

namespace orvanth::model {

/// An animatable list of colour stops, which several gradients may share.
class GradientColors : public Asset
{
    Q_OBJECT
    ORVANTH_OBJECT(GradientColors)

    ORVANTH_ANIMATABLE(QGradientStops, colors, QGradientStops(), &GradientColors::on_colors_changed)

public:
    explicit GradientColors(Document* document);

    QString type_name_human() const override;
    /// Drawn on every call: a horizontal ramp of the current stops.
    QIcon instance_icon() const override;
    bool remove_if_unused(bool clean_up) override;

    /**
     * Undoably adds a stop inside segment @p segment_index (the last one when past the end),
     * at @p factor along it, in the current value or in every keyframe, as one step.
     * With no valid @p new_color the stop takes the mean of the segment's ends.
     * Lists with fewer than two stops have no segment and are left alone.
     */
    Q_INVOKABLE void split_segment(int segment_index, float factor = 0.5, const QColor& new_color = {});
    /// Undoably removes a stop from the current value or every keyframe; lists without that stop are left alone.
    Q_INVOKABLE void remove_stop(int index);

    /// @p stops with one more stop in segment @p segment_index; empty when it has no segment.
    static QGradientStops split_stops(const QGradientStops& stops, int segment_index, double factor, const QColor& new_color);

Q_SIGNALS:
    void colors_changed(const QGradientStops& stops);

private:
    void on_colors_changed(const QGradientStops& stops);
    /// Applies @p edit to the current value or to every keyframe, as one undo step named @p text.
    void edit_stops(const QString& text, const std::function<std::optional<QGradientStops>(const QGradientStops&)>& edit);
};

} // namespace orvanth::model
