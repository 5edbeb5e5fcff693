#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointF>

#include <utility>

#include "model/math/bezier/cubic_bezier_solver.hpp"

namespace orvanth::model {

/**
 * Easing of the stretch that leaves a keyframe: a cubic curve from (0, 0) to (1, 1)
 * mapping the time ratio (x) to the value factor (y), or a hold.
 *
 * The curve keeps its polynomial coefficients so that evaluating it on every frame
 * never rebuilds them; only changing a handle does.
 */
class KeyframeTransition
{
    Q_GADGET

    Q_PROPERTY(bool hold READ hold WRITE set_hold)
    Q_PROPERTY(QPointF before READ before WRITE set_before)
    Q_PROPERTY(QPointF after READ after WRITE set_after)
    Q_PROPERTY(Descriptive before_descriptive READ before_descriptive WRITE set_before_descriptive)
    Q_PROPERTY(Descriptive after_descriptive READ after_descriptive WRITE set_after_descriptive)

public:
    /// How one side of a transition looks; the values are stored by file formats.
    enum Descriptive
    {
        Hold = 0,
        Linear = 1,
        Ease = 2,
        Fast = 3,
        Overshoot = 4,
        Custom = 5,
    };
    Q_ENUM(Descriptive)

    using Solver = math::bezier::CubicBezierSolver<QPointF>;

    KeyframeTransition();
    /// Stores both handles as given, without clamping.
    KeyframeTransition(const QPointF& before, const QPointF& after, bool hold = false);
    KeyframeTransition(Descriptive before, Descriptive after);
    explicit KeyframeTransition(Descriptive both);

    bool hold() const { return hold_; }
    QPointF before() const { return bezier_.points()[1]; }
    QPointF after() const { return bezier_.points()[2]; }
    const Solver& bezier() const { return bezier_; }

    Descriptive before_descriptive() const;
    Descriptive after_descriptive() const;

    void set_hold(bool hold) { hold_ = hold; }
    void set_before(const QPointF& before);
    void set_after(const QPointF& after);
    void set_handles(const QPointF& before, const QPointF& after);
    void set_before_descriptive(Descriptive d);
    void set_after_descriptive(Descriptive d);

    /// Value factor at a time ratio; not clamped, so overshooting handles go past 0 and 1.
    Q_INVOKABLE double lerp_factor(double ratio) const;
    /// Curve parameter at a time ratio.
    Q_INVOKABLE double bezier_parameter(double ratio) const;

    /// The two halves of the stretch cut at a time ratio, each renormalised to the unit square.
    std::pair<KeyframeTransition, KeyframeTransition> split(double ratio) const;
    /// The two halves of the stretch cut at a curve parameter.
    std::pair<KeyframeTransition, KeyframeTransition> split_t(double t) const;

private:
    /// Curve parameter whose x is @p ratio, or -1 when the curve never reaches it.
    double parameter_at(double ratio) const;

    Solver bezier_;
    bool hold_ = false;
};

} // namespace orvanth::model

Q_DECLARE_METATYPE(orvanth::model::KeyframeTransition)
