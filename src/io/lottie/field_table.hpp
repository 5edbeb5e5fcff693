#pragma once

#include <memory>

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

struct QMetaObject;

namespace orvanth::io::lottie::detail {

/// Converts a property value between the model's form and Lottie's.
class ValueTransform
{
public:
    virtual ~ValueTransform() = default;
    /// @p time is the time of the keyframe being converted, 0 for a static value.
    virtual QVariant to_lottie(const QVariant& value, double time) const = 0;
    virtual QVariant from_lottie(const QVariant& value, double time) const = 0;
};

/// Model bool to Lottie 0 / 1.
class IntBool : public ValueTransform
{
public:
    QVariant to_lottie(const QVariant& value, double time) const override;
    QVariant from_lottie(const QVariant& value, double time) const override;
};

/// Model enumerator to Lottie number; unmatched values read as 0 either way.
class EnumMap : public ValueTransform
{
public:
    explicit EnumMap(QMap<int, int> values) : values(std::move(values)) {}
    QVariant to_lottie(const QVariant& value, double time) const override;
    QVariant from_lottie(const QVariant& value, double time) const override;

    /// Model value to Lottie value.
    QMap<int, int> values;
};

/// Scales a float (fractions to percentages, turns to degrees), in single precision.
class FloatMult : public ValueTransform
{
public:
    explicit FloatMult(float factor) : factor(factor) {}
    QVariant to_lottie(const QVariant& value, double time) const override;
    QVariant from_lottie(const QVariant& value, double time) const override;

    float factor;
};

/**
 * Reads a Lottie gradient colour array of @p count stops ([offset, r, g, b]... then
 * optionally [offset, alpha]...) into QGradientStops; writing is not supported.
 */
class GradientLoad : public ValueTransform
{
public:
    explicit GradientLoad(int count) : count(count) {}
    QVariant to_lottie(const QVariant& value, double time) const override;
    QVariant from_lottie(const QVariant& value, double time) const override;

    int count;
};

/// Shared handle to a converter; an empty handle passes values through unchanged.
class TransformFunc
{
public:
    TransformFunc() = default;
    template<class T, class = std::enable_if_t<std::is_base_of_v<ValueTransform, T>>>
    TransformFunc(T transform) : transform(std::make_shared<T>(std::move(transform)))
    {}

    QVariant to_lottie(const QVariant& value, double time) const
    {
        return transform ? transform->to_lottie(value, time) : value;
    }
    QVariant from_lottie(const QVariant& value, double time) const
    {
        return transform ? transform->from_lottie(value, time) : value;
    }
    explicit operator bool() const { return bool(transform); }
    const ValueTransform* get() const { return transform.get(); }

private:
    std::shared_ptr<const ValueTransform> transform;
};

enum FieldMode
{
    /// Exported (unless stripped and not essential) and imported by the generic code.
    Auto = 0,
    /// Imported only: an animated value for animatables, else the value (or its "k").
    ReadStatic = 1,
    /// Known key that nothing reads or writes.
    Ignored = 2,
    /// Known key handled by dedicated exporter / importer code.
    Custom = 3,
};

/// One row of the field table: which Lottie key holds which model property.
struct FieldInfo
{
    /// Model property name; empty when the key has no model property.
    QString name;
    QString lottie;
    /// Still written when the output is stripped.
    bool essential = true;
    int mode = Auto;
    TransformFunc transform;

    /// Custom or ignored key.
    FieldInfo(const char* lottie, FieldMode mode = Ignored);
    FieldInfo(const char* lottie, const char* name, bool essential = true, TransformFunc transform = {});
    FieldInfo(const char* lottie, const char* name, FieldMode mode);
};

using FieldList = QList<FieldInfo>;

/// Rows keyed by naked model class name, plus "__Layer__" for layer-only keys.
extern const QMap<QString, FieldList> fields;
/// Model shape class name to Lottie "ty".
extern const QMap<QString, QString> shape_types;
/// Lottie "ty" codes for classes that already have a code in shape_types.
extern const QMap<QString, QString> shape_types_repeat;
/// Lottie layer "ty" numbers the system does not handle, with their names.
extern const QMap<int, QString> unsupported_layers;

/**
 * The field lists that apply to an object of class @p meta, one per class of its meta-object
 * chain that has an entry, from the root class to @p meta itself (export order; importers walk
 * it backwards). "__Layer__" is never part of it.
 */
QList<const FieldList*> field_chain(const QMetaObject* meta);

/// Model class for the Lottie shape type @p ty ("gr" gives "Group"); empty when unknown.
QString shape_class_for_type(const QString& ty);

} // namespace orvanth::io::lottie::detail
