#pragma once
// One lazily created instance per service type. A type may be bound in advance to a ready instance, to a
// factory, or to another service type that implements it; an unbound concrete class with an argument-less
// construction is simply constructed.
//
//     Service<IAdsMediator>::Bind<AdsMediator>();
//     IAdsMediator& mediator = Service<IAdsMediator>::Instance();
//
// Misuse fails with InvalidOperationError (binding or creating a service that already exists) or
// NotImplementedError (an interface or abstract type, or one without an argument-less construction, that has
// no binding). An instantiated service stays for the rest of the run.

#include "framework/core/Exceptions.h"
#include "platform/Console.h"
#include "platform/Event.h"
#include "platform/Statics.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Tarvo {

template <class T> class Service {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    Service() = delete;

    // The instance, created first if there is none.
    [[nodiscard]] static T& Instance() { return *Shared(); }
    [[nodiscard]] static std::shared_ptr<T> Shared() {
        auto& s = S();
        if (!s.instance) {
            Instantiate();
        }
        return s.instance;
    }

    // Makes the instance the service at once.
    static void Bind(std::shared_ptr<T> instance) {
        ThrowIfInstantiated();
        S().instance = std::move(instance);
    }

    // Registers a factory that Instantiate will call; a later factory replaces an earlier one.
    static void Bind(Factory factory) {
        ThrowIfInstantiated();
        auto& s = S();
        s.resolve = std::move(factory);
        if (s.eventInstantiated.HasHandlers()) {
            s.eventInstantiated.Raise();
        }
    }

    // T and TDerived share one instance, made by Service<TDerived>'s own rules.
    template <class TDerived> static void Bind() {
        static_assert(std::is_convertible_v<TDerived*, T*>,
                      "the implementation must derive from the service");
        Bind(Factory(&ResolveFrom<TDerived>));
    }

    [[nodiscard]] static bool IsRegistered() {
        return S().instance != nullptr || static_cast<bool>(S().resolve);
    }
    [[nodiscard]] static bool IsInstantiated() { return S().instance != nullptr; }

    static void Instantiate() {
        auto& s = S();
        if (s.instance) {
            throw InvalidOperationError("The " + Name() + " service is already instantiated.");
        }
        if (s.resolve) {
            std::shared_ptr<T> made = s.resolve();
            if (!made) {
                throw InvalidOperationError("The " + Name() + " service factory returned no instance.");
            }
            s.instance = std::move(made);
        } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            s.instance = std::make_shared<T>();
        } else {
            throw NotImplementedError("Service " + Name() + " not implemented");
        }
        if (s.eventInstantiated.HasHandlers()) {
            s.eventInstantiated.Raise();
        }
    }

    // Starts empty; raised when the instance has been created (and when a factory is bound).
    [[nodiscard]] static Platform::Event<>& EventInstantiated() { return S().eventInstantiated; }

private:
    struct State {
        Factory resolve;
        std::shared_ptr<T> instance;
        Platform::Event<> eventInstantiated;
    };

    static State& S() {
        static Platform::ProcessWide<State> state;
        return state.Get();
    }

    template <class TDerived> static std::shared_ptr<T> ResolveFrom() { return Service<TDerived>::Shared(); }

    [[nodiscard]] static std::string Name() { return Platform::SimpleTypeName<T>(); }

    static void ThrowIfInstantiated() {
        if (S().instance) {
            throw InvalidOperationError("Binding not possible. The " + Name() +
                                        " service is already instantiated.");
        }
    }
};

} // namespace Tarvo
