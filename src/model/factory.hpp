#pragma once

#include <memory>

#include <QHash>
#include <QString>

#include "model/object.hpp"

namespace orvanth::model {

namespace detail {

/// Builds objects of registered classes by their type name.
template<class Base, class... Args>
class InternalFactory
{
public:
    class Builder
    {
    public:
        class Holder
        {
        public:
            virtual ~Holder() = default;
            virtual Base* construct(Args... args) const = 0;
        };

        template<class T>
        class ConcreteHolder : public Holder
        {
        public:
            Base* construct(Args... args) const override { return new T(args...); }
        };

        explicit Builder(std::unique_ptr<Holder> holder) : holder(std::move(holder)) {}

        Base* construct(Args... args) const { return holder->construct(args...); }

    private:
        std::unique_ptr<Holder> holder;
    };

    InternalFactory() = default;
    InternalFactory(const InternalFactory&) = delete;
    InternalFactory& operator=(const InternalFactory&) = delete;

    /// The first registration of a name wins; later ones are discarded.
    template<class T>
    bool register_type()
    {
        const QString key = naked_type_name(&T::staticMetaObject);
        if ( !builders.contains(key) )
            builders.emplace(key, std::make_shared<Builder>(std::make_unique<typename Builder::template ConcreteHolder<T>>()));
        return true;
    }

    /// A new object owned by the caller; null for a name that is not registered.
    Base* build(const QString& type_name, Args... args) const
    {
        auto it = builders.find(type_name);
        if ( it == builders.end() )
            return nullptr;
        return (*it)->construct(args...);
    }

    bool has(const QString& type_name) const { return builders.contains(type_name); }

private:
    QHash<QString, std::shared_ptr<Builder>> builders;
};

} // namespace detail

/**
 * The model factory.
 *
 * The model classes are registered explicitly when the factory is first used, so
 * that the registry is complete even when the linker drops object files of the
 * static library that nothing else references.
 */
class Factory : public detail::InternalFactory<Object, Document*>
{
public:
    static Factory& instance();

    static Object* static_build(const QString& type_name, Document* document)
    {
        return instance().build(type_name, document);
    }

private:
    Factory();
};

} // namespace orvanth::model

/// Defines the registration flag of a class declared with ORVANTH_OBJECT, in its own source file.
#define ORVANTH_REGISTER(cls) \
    bool cls::_reg = ::orvanth::model::Factory::instance().register_type<cls>();
