#pragma once
// Component and data-asset types by name, so that templates, scenes and data files can say what they hold
// and clones can make an object of the same type. Each library fills it in one explicit function
// (Platform::RegisterTypes and its peers); nothing registers itself from a static initialiser.

#include "platform/Console.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Platform {

class Component;
class DataAsset;

class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using DataAssetFactory = std::function<std::shared_ptr<DataAsset>()>;

    // Registering a name again for the same type does nothing; for another type it is an error line and the
    // first registration stays.
    template <class T> static void RegisterComponent(std::string name = SimpleTypeName<T>()) {
        static_assert(std::derived_from<T, Component>);
        AddComponent(std::move(name), typeid(T),
                     [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    template <class T> static void RegisterDataAsset(std::string name = SimpleTypeName<T>()) {
        static_assert(std::derived_from<T, DataAsset>);
        AddDataAsset(std::move(name), typeid(T),
                     [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); });
    }

    // A new component or data asset of the named type, or null when no such type is registered.
    [[nodiscard]] static std::unique_ptr<Component> CreateComponent(std::string_view name);
    [[nodiscard]] static std::shared_ptr<DataAsset> CreateDataAsset(std::string_view name);
    // A new component of the same registered type as the given one, or null.
    [[nodiscard]] static std::unique_ptr<Component> CreateComponentLike(const Component& component);

    // The registered name of a type, or null.
    [[nodiscard]] static const std::string* ComponentName(const std::type_info& type);
    [[nodiscard]] static const std::string* DataAssetName(const std::type_info& type);
    [[nodiscard]] static bool HasComponent(std::string_view name);
    [[nodiscard]] static bool HasDataAsset(std::string_view name);

    static void AddComponent(std::string name, const std::type_info& type, ComponentFactory factory);
    static void AddDataAsset(std::string name, const std::type_info& type, DataAssetFactory factory);
};

} // namespace Platform
