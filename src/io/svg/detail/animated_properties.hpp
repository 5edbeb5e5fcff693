#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <variant>
#include <vector>

#include "model/animation/keyframe_transition.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/math/bezier/multi_bezier.hpp"

namespace orvanth::io::detail {

/// One animated value read by an importer: numbers, a path, a text or a colour.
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

    ValueVariant(std::vector<double> v = {}) : value(std::move(v)) {}
    ValueVariant(math::bezier::MultiBezier v) : value(std::move(v)) {}
    ValueVariant(QString v) : value(std::move(v)) {}
    ValueVariant(const QColor& v) : value(v) {}

    Type type() const { return Type(value.index()); }

    const std::vector<double>& vector() const { return std::get<std::vector<double>>(value); }
    std::vector<double>& vector() { return std::get<std::vector<double>>(value); }
    const math::bezier::MultiBezier& bezier() const { return std::get<math::bezier::MultiBezier>(value); }
    const QString& string() const { return std::get<QString>(value); }
    const QColor& color() const { return std::get<QColor>(value); }

    /// First number of a numbers value, @p fallback when there is none.
    double number(int index = 0, double fallback = 0) const;

private:
    std::variant<std::vector<double>, math::bezier::MultiBezier, QString, QColor> value;
};

struct PropertyKeyframe
{
    double time = 0;
    ValueVariant value;
    model::KeyframeTransition transition;
};

struct AnimatedProperty
{
    std::vector<PropertyKeyframe> keyframes;
    /// Nodes of a motion path, one a keyframe.
    math::bezier::Bezier motion;
    bool auto_orient = false;
};

/// While joining: the keyframes of an animated name, the name of a static one, or its static value.
using JoinedProperty = std::variant<const AnimatedProperty*, const QString*, ValueVariant>;

struct JoinedPropertyKeyframe
{
    double time = 0;
    std::vector<ValueVariant> values;
    model::KeyframeTransition transition;
};

/// The animated attributes of one imported element, keyed by attribute name.
class AnimatedProperties
{
public:
    virtual ~AnimatedProperties() = default;

    /// Replaces the name entries of @p props by static values; false gives an empty join.
    virtual bool prepare_joined(std::vector<JoinedProperty>& props) const { return true; }

    /**
     * One keyframe at every time at which any of @p names has a keyframe, each with a value
     * per name (interpolated where that name has no keyframe at the time). Empty when no
     * name has two keyframes or more.
     */
    std::vector<JoinedPropertyKeyframe> joined(const std::vector<QString>& names) const;

    std::vector<PropertyKeyframe> single(const QString& name) const;

    bool has(const QString& name) const { return properties.count(name) != 0; }

    std::map<QString, AnimatedProperty> properties;
};

} // namespace orvanth::io::detail
