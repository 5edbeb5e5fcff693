#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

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
 * An owned callback bound to a member function of the owner class.
 *
 * It is invoked with the owner and ArgType...; the bound member may take fewer
 * parameters (the trailing ones are dropped) and of other types (ordinary
 * implicit conversions apply, so a float reaches an int parameter truncated).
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

    template<class ObjT, class... Args>
    class Holder : public HolderBase
    {
    public:
        template<class Func>
        explicit Holder(Func func) : func(std::move(func)) {}

        Return invoke(Object* owner, const ArgType&... args) const override
        {
            return detail::invoke<sizeof...(Args) + 1>(func, static_cast<ObjT*>(owner), args...);
        }

    private:
        std::function<Return (ObjT*, Args...)> func;
    };

    PropertyCallback(std::nullptr_t = nullptr) {}

    template<class ObjT, class RetT, class... Args>
    PropertyCallback(RetT (ObjT::*method)(Args...))
        : holder(std::make_unique<Holder<ObjT, Args...>>(method))
    {}

    template<class ObjT, class RetT, class... Args>
    PropertyCallback(RetT (ObjT::*method)(Args...) const)
        : holder(std::make_unique<Holder<ObjT, Args...>>(method))
    {}

    PropertyCallback(PropertyCallback&&) noexcept = default;
    PropertyCallback& operator=(PropertyCallback&&) noexcept = default;

    explicit operator bool() const { return bool(holder); }

    Return operator()(Object* owner, const ArgType&... args) const
    {
        return holder->invoke(owner, args...);
    }

private:
    std::unique_ptr<HolderBase> holder;
};

} // namespace orvanth::model
