#pragma once
// A callable with identity: two delegates are equal when they call the same method on the same target, so
// that a handler can be removed from an event by building it again. Member and free functions are bound
// without allocation; lambdas are stored once and shared by every copy.

#include <cassert>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform {

namespace Detail {

// The name of the bound method, read from the compiler's signature of a function specialised on it.
template <auto Method> constexpr std::string_view MethodNameOf() {
    std::string_view s = __PRETTY_FUNCTION__;
    auto start = s.find("Method = ");
    if (start == std::string_view::npos) {
        return "handler";
    }
    s.remove_prefix(start + 9);
    auto end = s.find_first_of(";]");
    s = s.substr(0, end);
    auto paren = s.find('(');
    if (paren != std::string_view::npos) {
        s = s.substr(0, paren);
    }
    auto colon = s.rfind("::");
    if (colon != std::string_view::npos) {
        s.remove_prefix(colon + 2);
    }
    if (!s.empty() && s.front() == '&') {
        s.remove_prefix(1);
    }
    return s;
}

} // namespace Detail

template <class Signature> class Delegate;

template <class R, class... A> class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A lambda or functor. Copies of this delegate compare equal; a second delegate made from the same
    // lambda expression compares equal only when it is given the same target.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F&& f) : Delegate(nullptr, std::forward<F>(f)) {}

    template <class F> Delegate(const void* target, F&& f) {
        using Fn = std::decay_t<F>;
        auto stored = std::make_shared<Fn>(std::forward<F>(f));
        _object = stored.get();
        _storage = std::move(stored);
        _target = target != nullptr ? target : _object;
        _thunk = &InvokeFunctor<Fn>;
        _method = reinterpret_cast<const void*>(&InvokeFunctor<Fn>);
        _name = "lambda";
    }

    // A member function bound to an object: Delegate<void()>::Bind<&Foo::Bar>(foo).
    template <auto Method, class C> [[nodiscard]] static Delegate Bind(C* object) {
        Delegate d;
        d._object = const_cast<void*>(static_cast<const void*>(object));
        d._target = d._object;
        d._thunk = &InvokeMember<Method, C>;
        d._method = reinterpret_cast<const void*>(&InvokeMember<Method, C>);
        d._name = Detail::MethodNameOf<Method>();
        return d;
    }

    // A free or static function.
    template <auto Function> [[nodiscard]] static Delegate Bind() {
        Delegate d;
        d._thunk = &InvokeFree<Function>;
        d._method = reinterpret_cast<const void*>(&InvokeFree<Function>);
        d._name = Detail::MethodNameOf<Function>();
        return d;
    }

    R operator()(A... args) const {
        assert(_thunk != nullptr && "calling an empty delegate");
        return _thunk(_object, std::forward<A>(args)...);
    }

    explicit operator bool() const noexcept { return _thunk != nullptr; }
    [[nodiscard]] bool operator==(const Delegate& other) const noexcept {
        return _method == other._method && _target == other._target;
    }
    [[nodiscard]] const void* Target() const noexcept { return _target; }
    // The bound method's simple name, for diagnostics.
    [[nodiscard]] std::string_view MethodName() const noexcept { return _name; }

private:
    using Thunk = R (*)(void*, A&&...);

    template <class Fn> static R InvokeFunctor(void* object, A&&... args) {
        return (*static_cast<Fn*>(object))(std::forward<A>(args)...);
    }
    template <auto Method, class C> static R InvokeMember(void* object, A&&... args) {
        return (static_cast<C*>(object)->*Method)(std::forward<A>(args)...);
    }
    template <auto Function> static R InvokeFree(void*, A&&... args) {
        return Function(std::forward<A>(args)...);
    }

    void* _object = nullptr;
    const void* _target = nullptr;
    const void* _method = nullptr;
    Thunk _thunk = nullptr;
    std::shared_ptr<void> _storage;
    std::string_view _name;
};

} // namespace Platform
