#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPointF>

#include "model/animation/animated_property.hpp"

namespace orvanth::math::bezier {
class Bezier;
} // namespace orvanth::math::bezier

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui::item_models {
class DocumentNodeModel;
} // namespace orvanth::gui::item_models

namespace orvanth::gui {

/// Animates a point property along the outline of a chosen shape, in one undo step.
class FollowPathDialog : public QDialog
{
    Q_OBJECT

public:
    FollowPathDialog(model::AnimatedProperty<QPointF>* property, model::Composition* composition,
                     item_models::DocumentNodeModel* model, QWidget* parent);
    ~FollowPathDialog() override;

    /**
     * One keyframe per point of @p outline (closed already), from @p start at the first
     * point to @p end at the last, each at a time proportional to its distance along it.
     * Empty when the outline has no length.
     */
    static std::vector<std::pair<double, QPointF>> keyframes(const math::bezier::Bezier& outline,
                                                            double start, double end);

public Q_SLOTS:
    void apply();
    void change_duration(double value);
    void change_end(double value);
    void change_units(int index);
    void select_path();

protected:
    void changeEvent(QEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
