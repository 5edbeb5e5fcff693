/*
 * Turns parsed shape properties into model objects through lookup tables. An ObjectConverter maps
 * a property's match name to a row that writes one member of the target; its load creates the
 * target, applies the rows' defaults and then walks the children of the pair, so that values from
 * the file win. A child without a row goes down a chain of fallback converters, each bound to an
 * object of its own, and is reported through unknown_mn if no link knows it. ShapeFactory keeps
 * such converters, or wrapped functions, by item match name for load_shape_list.
 */
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>

#include <QString>

#include "io/aep/ae_values.hpp"
#include "io/aep/property.hpp"
#include "model/document.hpp"
#include "model/property/object_list_property.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::io::aep {

/// Reports a property that an item's converter has no row for.
void unknown_mn(ImportExport* ie, const QString& object, const QString& property);

// Hides the member and value types of a row, so that one map can hold the rows of a T whatever
// member each of them writes.
template<class T>
class PropertyConverterBase
{
public:
    virtual ~PropertyConverterBase() = default;
    virtual void load(ImportExport* ie, T* target, const PropertyBase& source) const = 0;
    virtual void set_default(T* target) const = 0;
};

template<class T, class Owner, class PropT, class ValueT, class Converter>
class PropertyConverter : public PropertyConverterBase<T>
{
public:
    // The converter is for values from the file only. default_value is written as given, so it has
    // to be in the model's unit already.
    PropertyConverter(PropT Owner::*property, QString match_name, Converter converter, std::optional<ValueT> default_value)
        : property(property), match_name(std::move(match_name)), converter(converter), default_value(std::move(default_value))
    {}

    void load(ImportExport* ie, T* target, const PropertyBase& source) const override
    {
        load_property_check(ie, target->*property, source, match_name, converter);
    }

    // Without a default the member stays as it is, so a value set on the target before the rows
    // run survives.
    void set_default(T* target) const override
    {
        if ( default_value )
            (target->*property).set_value(QVariant::fromValue(*default_value));
    }

private:
    PropT Owner::*property;
    QString match_name;
    Converter converter;
    std::optional<ValueT> default_value;
};

// Hides the type of the second object, so a Fill's converter can pass children on to a gradient
// without knowing of it.
class FallbackConverterBase
{
public:
    virtual ~FallbackConverterBase() = default;
    virtual void set_default() const = 0;
    virtual void load_property(ImportExport* ie, model::Document* document, const PropertyPair& parent,
                               const PropertyPair& child) const = 0;
};

// The common type of the factory's rows: callers get a Base and need not know which T was built.
template<class Base>
class ObjectConverterBase
{
public:
    virtual ~ObjectConverterBase() = default;
    virtual std::unique_ptr<Base> load(ImportExport* ie, model::Document* document, const PropertyPair& pair) const = 0;
};

/// Converts an item into a new T through one row per property match name.
template<class T, class Base>
class ObjectConverter : public ObjectConverterBase<Base>
{
public:
    std::unique_ptr<Base> load(ImportExport* ie, model::Document* document, const PropertyPair& pair) const override
    {
        auto object = std::make_unique<T>(document);
        load_properties(object.get(), ie, document, pair, nullptr);
        return object;
    }

    void load_properties(T* object, ImportExport* ie, model::Document* document, const PropertyPair& pair,
                         const FallbackConverterBase* fallback) const
    {
        // Defaults come before the null check and before the children: an item without a value
        // still gets them, and a child from the file overwrites them. The fallback's targets are
        // treated alike.
        set_defaults(object);
        if ( fallback )
            fallback->set_default();
        if ( !pair.value )
            return;
        for ( const PropertyPair* child = pair.value->begin(); child != pair.value->end(); ++child )
            load_property(object, ie, document, pair, *child, fallback);
    }

    void set_defaults(T* object) const
    {
        // The map has no fixed order, so no row's default may depend on another's.
        for ( const auto& row : properties )
            if ( row.second )
                row.second->set_default(object);
    }

    void load_property(T* object, ImportExport* ie, model::Document* document, const PropertyPair& parent,
                       const PropertyPair& child, const FallbackConverterBase* fallback) const
    {
        auto it = properties.find(child.match_name);
        if ( it != properties.end() )
        {
            // A null row counts as found: an ignored name ends here, with no message and without
            // reaching the fallback. A child without a value still runs its row, on the null
            // property.
            if ( it->second )
                it->second->load(ie, object, child.value ? *child.value : PropertyBase::null_property());
        }
        else if ( fallback )
        {
            fallback->load_property(ie, document, parent, child);
        }
        else
        {
            unknown_mn(ie, parent.match_name, child.match_name);
        }
    }

    // Owner is deduced from the member pointer and may be a base of T, as with Shape::reversed in
    // a Rect's rows. ValueT is what the converter returns; with no default it only gives the empty
    // optional its type.
    template<class Owner, class PropT, class Converter = DefaultConverter<typename PropT::value_type>>
    ObjectConverter& prop(PropT Owner::*property, const char* match_name, Converter converter = {})
    {
        using ValueT = decltype(converter(std::declval<const PropertyValue&>()));
        add(match_name, std::make_unique<PropertyConverter<T, Owner, PropT, ValueT, Converter>>(
            property, QString::fromUtf8(match_name), converter, std::nullopt));
        return *this;
    }

    // Here ValueT is the type of the default itself: 2.f is kept as a float, Stroke::ButtCap as
    // its enum.
    template<class Owner, class PropT, class Converter, class ValueT>
    ObjectConverter& prop(PropT Owner::*property, const char* match_name, Converter converter, ValueT default_value)
    {
        add(match_name, std::make_unique<PropertyConverter<T, Owner, PropT, ValueT, Converter>>(
            property, QString::fromUtf8(match_name), converter, default_value));
        return *this;
    }

    ObjectConverter& ignore(const char* match_name)
    {
        add(match_name, nullptr);
        return *this;
    }

private:
    void add(const char* match_name, std::unique_ptr<PropertyConverterBase<T>> row)
    {
        // The first row for a name stays; a later one for the same name is dropped.
        properties.try_emplace(QString::fromUtf8(match_name), std::move(row));
    }

    std::unordered_map<QString, std::unique_ptr<PropertyConverterBase<T>>, QStringStdHash> properties;
};

/// Hands the children an item's own converter has no row for to a second object.
template<class T, class Base>
class FallbackConverter : public FallbackConverterBase
{
public:
    // All three pointers are borrowed and must outlive this object; a null next ends the chain.
    FallbackConverter(T* target, const ObjectConverter<T, Base>* converter, const FallbackConverterBase* next)
        : target(target), converter(converter), next(next)
    {}

    void set_default() const override
    {
        converter->set_defaults(target);
        if ( next )
            next->set_default();
    }

    void load_property(ImportExport* ie, model::Document* document, const PropertyPair& parent,
                       const PropertyPair& child) const override
    {
        // Hands over next, not this: a child unknown here moves one link on instead of coming back
        // to the same converter.
        converter->load_property(target, ie, document, parent, child, next);
    }

private:
    T* target;
    const ObjectConverter<T, Base>* converter;
    const FallbackConverterBase* next;
};

/// A row whose whole conversion is one function.
template<class Base, class F>
class ObjectConverterFunctor : public ObjectConverterBase<Base>
{
public:
    explicit ObjectConverterFunctor(F functor) : functor(std::move(functor)) {}

    // No defaults or rows are applied around the functor, so it has to handle a pair without a
    // value by itself.
    std::unique_ptr<Base> load(ImportExport* ie, model::Document* document, const PropertyPair& pair) const override
    {
        return functor(ie, document, pair);
    }

private:
    F functor;
};

using ShapeFactory = std::unordered_map<QString, std::unique_ptr<ObjectConverterBase<model::ShapeElement>>, QStringStdHash>;

/// The converters of shape items by match name, built once.
const ShapeFactory& shape_factory();

/// Converts a group of shape items into @p list, last item first.
void load_shape_list(ImportExport* ie, model::Document* document, const PropertyBase& shapes,
                     model::ObjectListProperty<model::ShapeElement>& list);

/// The rows converted by functions of their own.
std::unique_ptr<model::ShapeElement> load_group(ImportExport* ie, model::Document* document, const PropertyPair& pair);
std::unique_ptr<model::ShapeElement> load_repeater(ImportExport* ie, model::Document* document, const PropertyPair& pair);
// Defined in shape_special.cpp, so only the stylers instantiated there can be linked.
template<class Styler>
std::unique_ptr<model::ShapeElement> load_gradient_styler(const ObjectConverter<Styler, model::ShapeElement>* converter,
                                                          ImportExport* ie, model::Document* document,
                                                          const PropertyPair& pair);

} // namespace orvanth::io::aep
