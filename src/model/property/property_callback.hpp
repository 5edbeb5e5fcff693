#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "model/property/lasting_set.hpp"

namespace orvanth::model {

class Object;

namespace detail {

template<class Func, class Tuple, std::size_t... I>
decltype(auto) invoke_prefix(const Func& func, Tuple&& args, std::index_sequence<I...>)
{
    return func(std::get<I>(std::forward<Tuple>(args))...);
}

/// Calls @p func with the first N of @p args and drops the rest.
template<std::size_t N, class Func, class... Args>
decltype(auto) invoke(const Func& func, const Args&... args)
{
    static_assert(N <= sizeof...(Args), "more parameters than arguments");
    return invoke_prefix(func, std::forward_as_tuple(args...), std::make_index_sequence<N>());
}

} // namespace detail

/**
 * A callback bound to a member function of the owner class.
 *
 * It is invoked with the owner and ArgType...; the bound member may take fewer
 * parameters (the trailing ones are dropped) and of other types (ordinary
 * implicit conversions apply, so a float reaches an int parameter truncated).
 *
 * Every property of every object carries its callbacks, and a large drawing holds
 * hundreds of thousands of them, all bound to a few dozen member functions: the
 * callable of each member function is made once and shared by every callback bound
 * to it, so a callback costs one pointer and no allocation.
 */
template<class Return, class... ArgType>
class PropertyCallback
{
public:
    class HolderBase
    {
    public:
        virtual ~HolderBase() = default;
        virtual Return invoke(Object* owner, const ArgType&... args) const = 0;
    };

    template<class ObjT, class Method, class... Args>
    class Holder : public HolderBase
    {
    public:
        explicit Holder(Method method) : method(method), func(method) {}

        Return invoke(Object* owner, const ArgType&... args) const override
        {
            return detail::invoke<sizeof...(Args) + 1>(func, static_cast<ObjT*>(owner), args...);
        }

        const Method method;

    private:
        std::function<Return (ObjT*, Args...)> func;
    };

    PropertyCallback(std::nullptr_t = nullptr) {}

    template<class ObjT, class RetT, class... Args>
    PropertyCallback(RetT (ObjT::*method)(Args...))
        : holder(shared_holder<ObjT, RetT (ObjT::*)(Args...), Args...>(method))
    {}

    template<class ObjT, class RetT, class... Args>
    PropertyCallback(RetT (ObjT::*method)(Args...) const)
        : holder(shared_holder<ObjT, RetT (ObjT::*)(Args...) const, Args...>(method))
    {}

    explicit operator bool() const { return holder != nullptr; }
    /// Callbacks bound to the same member share their holder.
    bool operator==(const PropertyCallback& other) const { return holder == other.holder; }

    Return operator()(Object* owner, const ArgType&... args) const
    {
        return holder->invoke(owner, args...);
    }

private:
    /// The one holder of @p method, made on first use and kept for the whole run.
    template<class ObjT, class Method, class... Args>
    static const HolderBase* shared_holder(Method method)
    {
        using Shared = Holder<ObjT, Method, Args...>;
        static auto* holders = new detail::LastingSet<Shared>();
        return holders->find(
            detail::key_of_bytes(method),
            [method](const Shared& shared) { return shared.method == method; },
            [method] { return std::make_unique<Shared>(method); }
        );
    }

    const HolderBase* holder = nullptr;
};

namespace detail {

/**
 * The one lasting copy of @p hooks, a set of callbacks a property is made with (equality
 * compared, equal exactly when their bytes are; `bool(hooks)` false when none is set): every
 * object of a class binds its properties to the same members, so each property keeps one
 * pointer to a shared set instead of the set itself. Null for a set without callbacks.
 */
template<class Hooks>
const Hooks* shared_hooks(const Hooks& hooks)
{
    if ( !hooks )
        return nullptr;
    static auto* all = new LastingSet<Hooks>();
    return all->find(
        key_of_bytes(hooks),
        [&hooks](const Hooks& shared) { return shared == hooks; },
        [&hooks] { return std::make_unique<Hooks>(hooks); }
    );
}

} // namespace detail

} // namespace orvanth::model
