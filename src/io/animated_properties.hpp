#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <variant>
#include <vector>

#include "model/animation/keyframe_transition.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/math/bezier/multi_bezier.hpp"

namespace orvanth::math {

/// Element by element when both lists have the same length; otherwise @p a unchanged.
std::vector<double> lerp(const std::vector<double>& a, const std::vector<double>& b, double factor);

} // namespace orvanth::math

/*
 * Importers of formats that animate attributes one by one (an SVG element's "x" and
 * "y") collect each attribute's keyframes here by name, then join several names onto
 * one timeline to build a single model property from them.
 */
namespace orvanth::io::detail {

/// One attribute value: numbers, a path, a text or a colour.
class ValueVariant
{
public:
    enum Type
    {
        Vector = 0,
        Bezier = 1,
        String = 2,
        Color = 3,
    };

    ValueVariant(std::vector<double> v = {}) : value_(std::move(v)) {}
    ValueVariant(math::bezier::MultiBezier v) : value_(std::move(v)) {}
    ValueVariant(QString v) : value_(std::move(v)) {}
    ValueVariant(const QColor& v) : value_(v) {}
    /// A colour, a string, a number (as a list of one), else an empty number list.
    explicit ValueVariant(const QVariant& v);

    Type type() const { return Type(value_.index()); }

    const std::vector<double>& vector() const { return std::get<std::vector<double>>(value_); }
    std::vector<double>& vector() { return std::get<std::vector<double>>(value_); }
    const math::bezier::MultiBezier& bezier() const { return std::get<math::bezier::MultiBezier>(value_); }
    const QString& string() const { return std::get<QString>(value_); }
    const QColor& color() const { return std::get<QColor>(value_); }

    /// Number @p index of a number list, @p fallback when there is none.
    double number(int index = 0, double fallback = 0) const;

    /**
     * Interpolation towards @p other by @p factor, which may overshoot 0 to 1.
     * Values that cannot be blended (other kinds, lists of other lengths, paths of
     * several sub-paths) give this value; strings switch at a factor of 1.
     */
    ValueVariant lerp(const ValueVariant& other, double factor) const;

private:
    std::variant<std::vector<double>, math::bezier::MultiBezier, QString, QColor> value_;
};

struct PropertyKeyframe
{
    double time = 0;
    ValueVariant value;
    /// Easing of the stretch leaving this keyframe.
    model::KeyframeTransition transition;

    bool operator<(const PropertyKeyframe& other) const { return time < other.time; }
};

/// The keyframes of one attribute, in time order.
struct AnimatedProperty
{
    std::vector<PropertyKeyframe> keyframes;
    /// Nodes of a motion path, one per keyframe.
    math::bezier::Bezier motion;
    bool auto_orient = false;
};

/// While joining: the keyframes of an animated name, a name that is not animated, or a constant.
using JoinedProperty = std::variant<const AnimatedProperty*, const QString*, ValueVariant>;

struct JoinedPropertyKeyframe
{
    double time = 0;
    /// One per requested name, in the order of the names.
    std::vector<ValueVariant> values;
    /// Easing of the stretch up to the next joined keyframe.
    model::KeyframeTransition transition;
    /// Whether the names moving through that stretch all ease alike; when not, the
    /// transition is the mean of theirs and only approaches each one's own.
    bool uniform = true;
};

/// The part of @p transition between the time ratios @p from and @p to, renormalised.
model::KeyframeTransition transition_part(const model::KeyframeTransition& transition, double from, double to);

/**
 * The easing of @p properties from @p from to @p to, a stretch inside which none of them
 * has a keyframe: each one's own easing cut to the stretch, and their mean. @p uniform,
 * when given, tells whether they all agree. Names that do not move through it count not.
 */
model::KeyframeTransition stretch_transition(const std::vector<const AnimatedProperty*>& properties,
                                             double from, double to, bool* uniform = nullptr);

/// The animated attributes of one imported element, keyed by attribute name.
class AnimatedProperties
{
public:
    virtual ~AnimatedProperties() = default;

    /**
     * Gives subclasses the chance to replace the entries that are names (not animated)
     * by constant values; false gives an empty join. An entry left as a name has no
     * value of its own and joins as an empty number list, for the caller to fill in.
     */
    virtual bool prepare_joined(std::vector<JoinedProperty>& /*props*/) const { return true; }

    /**
     * One keyframe at every time at which any of @p names has one, with a value per
     * name (interpolated through its easing where it has no keyframe of its own) and
     * the easing of the stretch to the next, made by stretch_transition(). Empty when
     * no name has two keyframes or more.
     */
    std::vector<JoinedPropertyKeyframe> joined(const std::vector<QString>& names) const;

    /**
     * Hands @p use each keyframe joined() gives, in the same order, one at a time: an
     * animation of a million keyframes is not held a second time as its join.
     */
    void for_each_joined(const std::vector<QString>& names,
                         const std::function<void(JoinedPropertyKeyframe&&)>& use) const;

    /// The keyframes of @p name when it is animated, else none; valid while the properties are unchanged.
    const std::vector<PropertyKeyframe>& single(const QString& name) const;

    bool has(const QString& name) const { return properties.count(name) != 0; }

    std::map<QString, AnimatedProperty> properties;
};

} // namespace orvanth::io::detail
