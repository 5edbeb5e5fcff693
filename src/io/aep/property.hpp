/*
 * Defines the property tree of a layer and the values its leaves carry. Groups own their children
 * as name and node pairs, and PropertyBase gives each node the same lookup and iteration
 * interface, which by default finds nothing. A Property holds one PropertyValue plus keyframes
 * with values of their own, while masks, effects and text nodes embed groups or properties by
 * value. Code that needs more than the common interface tells nodes apart by class_type.
 */
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector3D>

#include "io/aep/gradient.hpp"
#include "io/aep/text_document.hpp"

namespace orvanth::io::aep {

struct PropertyPair;

/// A node of a layer's property tree.
class PropertyBase
{
public:
    // Several enumerators share their name with a class of the namespace and hide it inside
    // PropertyBase and the classes derived from it. That is why members there are declared as
    // aep::PropertyGroup or aep::Property.
    enum ClassType
    {
        Base = 0,
        PropertyGroup = 1,
        Property = 2,
        TextProperty = 3,
        EffectInstance = 4,
        Mask = 5,
    };

    PropertyBase() = default;
    // Nodes have identity and are neither copied nor moved, so a struct that embeds one by value
    // cannot be either.
    PropertyBase(const PropertyBase&) = delete;
    PropertyBase& operator=(const PropertyBase&) = delete;
    // Must stay virtual, because PropertyPair deletes its node through a PropertyBase pointer.
    virtual ~PropertyBase() = default;

    virtual ClassType class_type() const { return Base; }
    virtual const PropertyPair* get_pair(const QString& match_name) const;
    // Two null pointers form an empty range, so a range-based for loop works on nodes without
    // children too.
    virtual const PropertyPair* begin() const { return nullptr; }
    virtual const PropertyPair* end() const { return nullptr; }

    /// The child's node, or the shared empty node, so lookups chain without tests.
    const PropertyBase& operator[](const QString& match_name) const;
    const PropertyBase& operator[](const char* match_name) const { return (*this)[QString::fromUtf8(match_name)]; }

    static const PropertyBase& null_property();
};

struct PropertyPair
{
    QString match_name;
    // May be null; PropertyBase::operator[] treats that like a missing name.
    std::unique_ptr<PropertyBase> value;
};

class PropertyGroup : public PropertyBase
{
public:
    ClassType class_type() const override { return PropertyBase::PropertyGroup; }
    const PropertyPair* get_pair(const QString& match_name) const override;
    // Points into the vector, so adding a pair during a loop can invalidate it.
    const PropertyPair* begin() const override { return properties.data(); }
    const PropertyPair* end() const override { return properties.data() + properties.size(); }

    bool visible = true;
    QString name;
    std::vector<PropertyPair> properties;
};

enum class PropertyType
{
    Color = 0,
    CustomValue = 1,
    Spatial = 2,
    Plain = 3,
    LayerSelection = 4,
    PlainFlagged = 5,
    PackedColor = 6,
};

struct BezierData
{
    bool closed = false;
    QPointF minimum;
    QPointF maximum;
    std::vector<QPointF> points;
};

struct LayerSelection
{
    quint32 layer = 0;
    quint32 source = 0;
};

struct Marker
{
    double duration = 0;
    int label = 0;
    bool attribute_flag = false;
    QString name;
};

/// A value of a property; the alternatives keep this order, which loaders test.
class PropertyValue
{
public:
    // The type method casts the variant's index straight to this enum, so a new alternative needs
    // the same position in both lists. An enumerator named plainly Gradient, Marker or
    // LayerSelection would hide the type that Variant names below.
    enum Index
    {
        Null = 0,
        Point = 1,
        Vector3D = 2,
        Color = 3,
        Number = 4,
        GradientValue = 5,
        Bezier = 6,
        MarkerValue = 7,
        Text = 8,
        LayerSelectionValue = 9,
    };

    using Variant = std::variant<std::nullptr_t, QPointF, QVector3D, QColor, double, Gradient, BezierData, Marker,
                                 TextDocument, LayerSelection>;

    PropertyValue() : value(nullptr) {}
    // The constraint leaves PropertyValue arguments to the copy and move constructors; otherwise
    // this template would be the better match for a non-const one.
    template<class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, PropertyValue>>>
    PropertyValue(T&& v) : value(std::forward<T>(v)) {}

    Index type() const { return Index(value.index()); }
    bool is_null() const { return value.index() == Null; }
    /// One number for how far apart two values are.
    double magnitude() const;

    Variant value;
};

struct Keyframe
{
    PropertyValue value;
    double time = 0;
    std::vector<double> in_influence;
    std::vector<double> in_speed;
    std::vector<double> out_influence;
    std::vector<double> out_speed;
    QPointF in_tangent;
    QPointF out_tangent;
    int transition_type = 1;
    int attribute_mode = 0;
    bool attribute_flag = false;
    int aux_value = 0;
};

class Property : public PropertyBase
{
public:
    ClassType class_type() const override { return PropertyBase::Property; }

    bool split = false;
    bool animated = false;
    bool in_use = false;
    int components = 0;
    PropertyValue value;
    std::vector<Keyframe> keyframes;
    PropertyType type = PropertyType::Plain;
    // Without a value there is no expression at all, which differs from an empty one.
    std::optional<QString> expression;
};

class Mask : public PropertyBase
{
public:
    ClassType class_type() const override { return PropertyBase::Mask; }
    // Forwards lookup but not begin and end, so iterate over the properties member to visit a
    // mask's children.
    const PropertyPair* get_pair(const QString& match_name) const override { return properties.get_pair(match_name); }

    bool first_flag = false;
    bool second_flag = false;
    int mode = 1;
    aep::PropertyGroup properties;
};

// Lookup is not forwarded here: a subscript on the node itself gives the empty node, and
// parameters has to be searched directly.
class EffectInstance : public PropertyBase
{
public:
    ClassType class_type() const override { return PropertyBase::EffectInstance; }

    QString name;
    aep::PropertyGroup parameters;
};

struct Font
{
    QString name;
};

class TextProperty : public PropertyBase
{
public:
    ClassType class_type() const override { return PropertyBase::TextProperty; }

    std::vector<Font> fonts;
    aep::Property documents;
};

} // namespace orvanth::io::aep
