/*
 * Holds a typed, non-animated value inside its owner object and exposes it through the QVariant
 * interface of the base property. A write that arrives as a QVariant is converted first, then
 * takes the same path as a typed one: validator, swap, base notification, change callback. The
 * option-list variant adds suggestions computed on demand from the owner; writes are not checked
 * against them. The macros at the end declare a member together with its accessors and meta-object
 * entries, and the setters they generate go through set_undoable() instead of calling set()
 * directly.
 */
#pragma once

#include <utility>

#include <QList>
#include <QVariantList>

#include "model/property/base_property.hpp"
#include "model/property/property_callback.hpp"
#include "model/property/variant_cast.hpp"

namespace orvanth::model {

namespace detail {

/// A static (not animated) value of type T with optional change callback and validator.
template<class Base, class T>
class PropertyTemplate : public Base
{
public:
    using value_type = T;
    using Base::Base;

    // The default value is stored as given: neither the validator nor the change callback runs for
    // it. Arguments after the flags are forwarded to Base behind the traits, which lets a base
    // with a longer constructor reuse this template.
    template<class... BaseArgs>
    PropertyTemplate(Object* object, const QString& name, T default_value,
                     PropertyCallback<void, T, T> change_callback, PropertyCallback<bool, T> validator,
                     quint32 flags, BaseArgs&&... base_args)
        : Base(object, name, PropertyTraits::from_scalar<T>(flags), std::forward<BaseArgs>(base_args)...),
          value_(std::move(default_value)),
          hooks_(shared_hooks(Hooks{std::move(change_callback), std::move(validator)}))
    {}

    QVariant value() const override
    {
        return QVariant::fromValue(value_);
    }

    bool set_value(const QVariant& value) override
    {
        // A failed conversion leaves the value untouched and notifies nobody. The result is false
        // both for that and for a refusal by the validator, so callers cannot tell the two apart.
        if ( auto converted = variant_cast<T>(value) )
            return set(std::move(*converted));
        return false;
    }

    bool valid_value(const QVariant& value) const override
    {
        auto converted = variant_cast<T>(value);
        if ( !converted )
            return false;
        // Same test as in set(), but nothing is stored. Without a validator, being convertible to
        // T is enough.
        return !hooks_ || !hooks_->validator || hooks_->validator(this->object(), *converted);
    }

    // The value is the same at every time, so there is nothing to update.
    void set_time(FrameTime) override {}

    // Refers to the stored member itself: a later set() shows through the reference, so copy it to
    // keep the old value.
    const T& get() const { return value_; }

    /// Sets without conversion. An equal value is still reported as a change.
    bool set(T value)
    {
        // Checked before anything changes, so a refused value causes no notification.
        if ( hooks_ && hooks_->validator && !hooks_->validator(this->object(), value) )
            return false;
        // After the swap the parameter holds the previous value, ready for the callback. With 3
        // stored, set(5) leaves 5 in value_ and 3 in value, and the callback receives 5, then 3.
        std::swap(value_, value);
        this->value_changed();
        // Runs last, so the bound member already sees the new value when it reads the property.
        if ( hooks_ && hooks_->changed )
            hooks_->changed(this->object(), value_, value);
        return true;
    }

private:
    // Looked up by its bytes in shared_hooks(), so equal hooks must have equal bytes. Two
    // callbacks of one pointer each meet that; a field that brings padding would not.
    struct Hooks
    {
        PropertyCallback<void, T, T> changed;
        PropertyCallback<bool, T> validator;

        // False only when both are unset; shared_hooks() then returns null, which is why hooks_ is
        // tested before each use.
        explicit operator bool() const { return bool(changed) || bool(validator); }
        bool operator==(const Hooks& other) const { return changed == other.changed && validator == other.validator; }
    };

    T value_;
    /// Shared by the properties bound to the same callbacks; null without callbacks.
    const Hooks* hooks_;
};

} // namespace detail

/// The plain property model classes declare.
template<class T>
class Property : public detail::PropertyTemplate<BaseProperty, T>
{
public:
    // To give a validator without a change callback, pass {} in the callback's place.
    Property(Object* object, const QString& name, T default_value = T(),
             PropertyCallback<void, T, T> change_callback = {}, PropertyCallback<bool, T> validator = {},
             quint32 flags = PropertyTraits::NoFlags)
        : detail::PropertyTemplate<BaseProperty, T>(
            object, name, std::move(default_value), std::move(change_callback), std::move(validator), flags
        )
    {}
};

/// A property that also offers a list of suggested values.
class OptionListPropertyBase : public BaseProperty
{
    Q_GADGET

public:
    // Separate bits, so they can be combined: 1 | 2 gives 3 for both. They are kept apart from the
    // PropertyTraits flags and passed separately.
    enum OptionFlags : quint32
    {
        NoOptionFlags = 0,
        /// The editor lets the user type a value that is not among the options.
        AcceptsOtherValues = 1,
        /// The editor is a font-family combo box.
        FontFamilies = 2,
    };

    OptionListPropertyBase(Object* object, const QString& name, PropertyTraits traits, quint32 option_flags)
        : BaseProperty(object, name, traits), option_flags_(option_flags)
    {}

    // Returned as variants so that a caller holding only this base can list the options without
    // knowing their type.
    virtual QVariantList value_options() const = 0;

    quint32 option_flags() const { return option_flags_; }

private:
    quint32 option_flags_;
};

// T is the stored type and OptionListType the container the options callback returns. The
// container needs size() and iteration, and its elements need not be of type T.
template<class T, class OptionListType>
class OptionListProperty : public detail::PropertyTemplate<OptionListPropertyBase, T>
{
public:
    // The order differs from Property: the options callback and option flags come before the
    // validator. OptionList is added to whatever flags the caller gives, and option_flags reaches
    // OptionListPropertyBase as the extra base argument.
    OptionListProperty(Object* object, const QString& name, T default_value = T(),
                       PropertyCallback<void, T, T> change_callback = {},
                       PropertyCallback<OptionListType> options_callback = {},
                       quint32 option_flags = OptionListPropertyBase::NoOptionFlags,
                       PropertyCallback<bool, T> validator = {},
                       quint32 flags = PropertyTraits::NoFlags)
        : detail::PropertyTemplate<OptionListPropertyBase, T>(
            object, name, std::move(default_value), std::move(change_callback), std::move(validator),
            flags | PropertyTraits::OptionList, option_flags
        ),
          options_callback(std::move(options_callback))
    {}

    // Built anew on each call, so the options can follow the owner's current state. Empty without
    // a callback.
    QVariantList value_options() const override
    {
        QVariantList options;
        if ( options_callback )
        {
            const auto values = options_callback(this->object());
            options.reserve(values.size());
            for ( const auto& value : values )
                options.push_back(QVariant::fromValue(value));
        }
        return options;
    }

private:
    PropertyCallback<OptionListType> options_callback;
};

} // namespace orvanth::model

/**
 * Declares a plain property member together with its meta-object entries:
 * a class-info "property <type>" and a meta property whose write is an undoable edit.
 * Arguments after the name go to the property's constructor after owner and name.
 */
#define ORVANTH_PROPERTY_META(type, name)                                            \
public:                                                                             \
    type get_##name() const { return name.get(); }                                  \
    bool set_##name(const type& value) { return name.set_undoable(QVariant::fromValue(value), true); } \
private:                                                                            \
    Q_PROPERTY(type name READ get_##name WRITE set_##name)                          \
    Q_CLASSINFO(#name, "property " #type)                                           \
public:

// The type must not contain a bare comma, since the preprocessor would split it into two
// arguments; use an alias for such types. With nothing after the name, the trailing comma is still
// valid in the braced list and the constructor's defaults apply.
#define ORVANTH_PROPERTY(type, name, ...)                                            \
    ORVANTH_PROPERTY_META(type, name)                                               \
    ::orvanth::model::Property<type> name{this, QStringLiteral(#name), __VA_ARGS__};

/// A plain property with the ReadOnly flag: its meta property has no write accessor.
#define ORVANTH_PROPERTY_RO(type, name, default_value)                               \
public:                                                                             \
    type get_##name() const { return name.get(); }                                  \
private:                                                                            \
    Q_PROPERTY(type name READ get_##name)                                           \
    Q_CLASSINFO(#name, "property " #type)                                           \
public:                                                                             \
    ::orvanth::model::Property<type> name{this, QStringLiteral(#name), default_value, {}, {}, \
        ::orvanth::model::PropertyTraits::ReadOnly};

/// An option-list property: also publishes "<name>_options".
#define ORVANTH_OPTION_PROPERTY(type, option_list_type, name, ...)                   \
    ORVANTH_PROPERTY_META(type, name)                                               \
    QVariantList get_##name##_options() const { return name.value_options(); }      \
private:                                                                            \
    Q_PROPERTY(QVariantList name##_options READ get_##name##_options)               \
public:                                                                             \
    ::orvanth::model::OptionListProperty<type, option_list_type> name{this, QStringLiteral(#name), __VA_ARGS__};
